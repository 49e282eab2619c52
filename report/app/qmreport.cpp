// qmreport: the console report generator. Sets up the process, then hands the command line
// to the main routine, whose result is the exit code.
#include "core/items/OwnerList.h"
#include "core/items/TypeList.h"
#include "core/language/KZRWLang.h"
#include "core/language/Language.h"
#include "core/settings/Edition.h"
#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"
#include "core/startup/ProgramArguments.h"
#include "core/startup/SingletonStack.h"
#include "engine/columns/Column.h"
#include "platform/writes/InterruptCleanup.h"
#include "report/Console.h"
#include "report/Param.h"

#include <QStringList>

#include <clocale>

namespace {

// The translation tables come from the language file named by LangFile under the report
// generator's own settings key, or from the file given after /TESTLANG. The parameter parser
// itself knows no /TESTLANG and refuses it as an invalid parameter after the help pass.
QString ReportLangFile() {
    QString path;
    qm::WithRegistryKey(
        qm::RegistryRoot::CurrentUser, qm::ReportProgramKey, qm::KeyAccess::Read,
        [&](qm::TRegistry& registry) { path = registry.ReadString(QStringLiteral("LangFile")); });
    return path;
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    // Ctrl+C, a closed terminal or a kill during a save leaves no temporary file behind.
    qm::InstallInterruptCleanup();
    qm::SetProductName(QString::fromLatin1(qm::kProductReport));
    const QStringList arguments = qm::ProgramArguments(argc, argv);
    // The process-wide tables the items, the reports and the columns read, freed in reverse.
    qm::TSingletonStack singletons;
    singletons.Create(QStringLiteral("MainLang"), qm::MainLang);
    singletons.Create(QStringLiteral("Language"), qm::Language, arguments.mid(1),
                      qm::TLanguage::LangFileSource(ReportLangFile));
    singletons.Create(QStringLiteral("TypeList"), qm::TypeList);
    singletons.Create(QStringLiteral("OwnerList"), qm::OwnerList);
    qm::CreateColumnList({});
    singletons.Push(QStringLiteral("ColumnList"), [] { qm::FreeColumnList(); });
    qm::TStdConsole console;
    const int exitCode = qm::RunCommandLine(arguments, console);
    singletons.FreeAll();
    std::fflush(stdout);
    return exitCode;
}
