// qmreport: the console report generator. Sets up the process, then hands the command line
// to the main routine, whose result is the exit code.
#include "core/Edition.h"
#include "core/OwnerList.h"
#include "core/TypeList.h"
#include "engine/Column.h"
#include "report/Console.h"
#include "report/Param.h"

#include <QStringList>

#include <clocale>
#include <memory>

namespace {

// Start-up of the translation tables: the language file named by LangFile under the report
// generator's settings key, or the file given after /TESTLANG, is loaded here once the
// language loader is part of the build. The parameter parser itself knows no /TESTLANG and
// refuses it as an invalid parameter after the help pass.
void StartLanguage(const QStringList& /*arguments*/) {}

QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    qm::SetProductName(QString::fromLatin1(qm::kProductReport));
    const QStringList arguments = Arguments(argc, argv);
    StartLanguage(arguments);
    // The process-wide tables the items, the reports and the columns read.
    auto types = std::make_unique<qm::TTypeList>();
    auto owners = std::make_unique<qm::TOwnerList>();
    qm::TypeList = types.get();
    qm::OwnerList = owners.get();
    qm::CreateColumnList({});
    qm::TStdConsole console;
    const int exitCode = qm::RunCommandLine(arguments, console);
    qm::FreeColumnList();
    qm::OwnerList = nullptr;
    qm::TypeList = nullptr;
    std::fflush(stdout);
    return exitCode;
}
