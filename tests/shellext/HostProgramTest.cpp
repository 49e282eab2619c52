// The extension in a separate host program that loads it as a file manager would: the
// submenu in the user's language, and a command that starts the main program on a folder.
#include "ExtensionFixture.h"
#include "standins/RecordedStart.h"

#include <QProcess>

#include "Patience.h"
#include "QtGTestPrinters.h"

namespace qm::test {
namespace {

using HostProgramTest = ExtensionFixture;

// The library path always comes first, then the given arguments. The wait is ten minutes stretched
// by PatientMs, a nonzero exit prints the host's error output, and the standard output comes back
// as its non-empty lines.
QStringList HostOutput(const QStringList& arguments) {
    QProcess host;
    host.start(QStringLiteral(QM_QMPCM_HOST), QStringList{QStringLiteral(QM_QMPCM_LIBRARY)} + arguments);
    EXPECT_TRUE(host.waitForFinished(PatientMs(10 * 60 * 1000))) << "the host did not end";
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    return QString::fromUtf8(host.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST_F(HostProgramTest, ShowsTheTranslatedSubmenuAndStartsTheMainProgram) {
    // Only two captions and one help text are translated; every other text stays English below.
    ChooseLanguage("german.klf",
                   QStringLiteral("Explore...=Erkunden...\r\nAnalyzer...=Analyse...\r\n"
                                  "Explore the selected folder and run Analyzer=Analysieren\r\n"));
    const std::string record = config.Path().toStdString() + "/started";
    // Set before the host starts, so the host and the main program it starts inherit the record
    // path; removed afterwards so later tests record nothing.
    qputenv("QM_RECORD_ARGV", QByteArray::fromStdString(record));
    // Quotes, non-ASCII UTF-8, a variable, backquotes and a line break must all reach the main
    // program unchanged, as one argument.
    const QByteArray folder("/tmp/Ordner mit \"Anf\xC3\xBChrung\", $PATH, `date` und\nZeilenumbruch");
    // Ids 200 to 205 are exactly the six the menu needs: the submenu takes 200 and the commands
    // 201 to 205. "--invoke 2" runs the second command on the folder.
    const QStringList output = HostOutput(
        {QStringLiteral("--first"), QStringLiteral("200"), QStringLiteral("--last"), QStringLiteral("205"),
         QStringLiteral("--invoke"), QStringLiteral("2"), QFile::decodeName(folder)});
    qunsetenv("QM_RECORD_ARGV");
    // "query 6" is the number of ids used. Help for offset 6, past the five commands, is "Index
    // error". The last line is the library's own answer that it may be unloaded.
    const QStringList expected = {
        QStringLiteral("init 0"),
        QStringLiteral("submenu 200 Quarrymapper Pro"),
        QStringLiteral("  item 201 quarrymapperpro Erkunden..."),
        QStringLiteral("  item 202 quarrymapperpro Analyse..."),
        QStringLiteral("  item 203 quarrymapperpro File Lister..."),
        QStringLiteral("  item 204 quarrymapperpro Export..."),
        QStringLiteral("  item 205 quarrymapperpro Print..."),
        QStringLiteral("query 6"),
        QStringLiteral("help 0 Quarrymapper Pro Shell Menu"),
        QStringLiteral("help 1 Explore the selected folder in Quarrymappe Pro"),
        QStringLiteral("help 2 Analysieren"),
        QStringLiteral("help 3 Explore the selected folder and run File Lister"),
        QStringLiteral("help 4 Explore the selected folder and export result"),
        QStringLiteral("help 5 Explore the selected folder and print result"),
        QStringLiteral("help 6 Index error"),
        QStringLiteral("verb QuarrymapperPro"),
        QStringLiteral("invoke 2 0"),
        QStringLiteral("unload yes"),
    };
    EXPECT_EQ(output, expected);
    const std::optional<RecordedStart> start = WaitForRecordedStart(record);
    ASSERT_TRUE(start) << "the main program was not started";
    // The second command adds /A before /E and the folder.
    EXPECT_EQ(start->Arguments,
              (std::vector<std::string>{QM_ARGV_RECORDER, "/A", "/E", folder.toStdString()}));
}

TEST_F(HostProgramTest, ARangeTooSmallGetsNoMenu) {
    // Ids 10 to 14 are five, one fewer than the six needed.
    const QStringList output =
        HostOutput({QStringLiteral("--first"), QStringLiteral("10"), QStringLiteral("--last"),
                    QStringLiteral("14"), QStringLiteral("/tmp")});
    EXPECT_TRUE(output.contains(QStringLiteral("query 0")));
    // The sum is zero, and passes, only when no line has an item or a submenu.
    EXPECT_FALSE(output.filter(QStringLiteral("item")).size() +
                 output.filter(QStringLiteral("submenu")).size());
}

} // namespace
} // namespace qm::test
