// qmreport: the console report generator. Sets up the process, then hands the command line
// to the main routine, whose result is the exit code.
#include "core/settings/Edition.h"
#include "core/language/KZRWLang.h"
#include "core/language/Language.h"
#include "core/items/OwnerList.h"
#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"
#include "core/items/TypeList.h"
#include "engine/Column.h"
#include "report/Console.h"
#include "platform/LosslessText.h"
#include "report/Param.h"

#include <QStringList>

#include <clocale>
#include <memory>

namespace {

// The translation tables, filled from the language file named by LangFile under the report
// generator's own settings key, or from the file given after /TESTLANG. The parameter parser
// itself knows no /TESTLANG and refuses it as an invalid parameter after the help pass.
struct TLanguageTables {
    std::unique_ptr<qm::TKZRWMainLang> mainLang;
    std::unique_ptr<qm::TLanguage> language;
    ~TLanguageTables() {
        qm::Language = nullptr;
        language.reset();
        qm::MainLang = nullptr;
    }
};

void StartLanguage(const QStringList& arguments, TLanguageTables& tables) {
    tables.mainLang = std::make_unique<qm::TKZRWMainLang>();
    qm::MainLang = tables.mainLang.get();
    tables.language = std::make_unique<qm::TLanguage>(arguments.mid(1), [] {
        QString path;
        qm::WithRegistryKey(qm::RegistryRoot::CurrentUser, qm::ReportProgramKey, qm::KeyAccess::Read,
                            [&](qm::TRegistry& registry) { path = registry.ReadString(QStringLiteral("LangFile")); });
        return path;
    });
    qm::Language = tables.language.get();
}

// Arguments keep every byte, so a path that is not UTF-8 reaches the file system as given.
QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << qm::LosslessDecode(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    qm::SetProductName(QString::fromLatin1(qm::kProductReport));
    const QStringList arguments = Arguments(argc, argv);
    TLanguageTables languageTables;
    StartLanguage(arguments, languageTables);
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
