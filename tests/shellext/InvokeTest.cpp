// Invoking a command starts the main program on the selected folder, by its absolute path,
// with the arguments as a vector and no descriptor of the file manager.
#include "ExtensionFixture.h"
#include "standins/RecordedStart.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace qm::test {
namespace {

// Each invocation records to its own numbered file, so a record written by one start is never read
// as that of another.
class InvokeTest : public ExtensionFixture {
  protected:
    int FRecordCount = 0;

    // Invokes a command on `folder` and gives what the started program recorded.
    std::optional<RecordedStart> InvokeOn(const std::string& folder, uint32_t offset) {
        const std::string record = config.Path().toStdString() + "/start-" + std::to_string(++FRecordCount);
        // The started program inherits the record path; it is unset again so nothing after this
        // invocation records.
        setenv("QM_RECORD_ARGV", record.c_str(), 1);
        IContextMenu* menu = library.NewMenu();
        DropListData data({folder});
        EXPECT_EQ(InitializeWith(menu, &data), S_OK);
        RecordingWindow window;
        const HRESULT result = Invoke(menu, offset, &window);
        menu->Release();
        unsetenv("QM_RECORD_ARGV");
        EXPECT_EQ(result, S_OK) << "offset " << offset;
        // A successful start shows no message on the window.
        EXPECT_TRUE(window.Messages.empty());
        if (result != S_OK) return std::nullopt;
        return WaitForRecordedStart(record);
    }
};

TEST_F(InvokeTest, CommandsStartTheMainProgramWithTheirSwitchesAndTheFolder) {
    // Spaces, quotes, shell expansions, control characters, backslashes and placeholders, bytes
    // that are not UTF-8, and a path over 5000 bytes: each must arrive as one argument, byte for
    // byte.
    const std::vector<std::string> folders = {
        "/data/My Folder",
        "/data/\"quoted\" and 'single'",
        "/data/$HOME and $(id) and `id`",
        "/data/line\nbreak\tand tab",
        "/data/back\\slash %1 %F *?",
        "/data/caf\xC3\xA9 and not UTF-8 \xFF\xFE",
        "/" + std::string(3000, 'n') + "/" + std::string(2100, 'm'),
    };
    // Indexed by offset minus one: offset 3 gives the recorder, "/F", "/E" and the folder.
    const std::vector<std::vector<std::string>> switches = {{}, {"/A"}, {"/F"}, {"/X"}, {"/P"}};
    // A descriptor the file manager has open and did not mark close-on-exec.
    const int leaked = open("/dev/null", O_RDONLY);
    // At least 3 means it is not a standard descriptor, so the check on 0, 1 and 2 below would see
    // it.
    ASSERT_GE(leaked, 3);
    for (uint32_t offset = 1; offset <= 5; ++offset) {
        for (const std::string& folder : folders) {
            const std::optional<RecordedStart> start = InvokeOn(folder, offset);
            ASSERT_TRUE(start) << "the main program was not started";
            std::vector<std::string> expected = {QM_ARGV_RECORDER};
            expected.insert(expected.end(), switches[offset - 1].begin(), switches[offset - 1].end());
            expected.push_back("/E");
            expected.push_back(folder);
            EXPECT_EQ(start->Arguments, expected) << "offset " << offset;
            EXPECT_EQ(start->Descriptors, (std::vector<std::string>{"0", "1", "2"}));
        }
    }
    close(leaked);
}

TEST_F(InvokeTest, OtherOffsetsAndVerbTextsStartNothing) {
    IContextMenu* menu = library.NewMenu();
    DropListData data({"/data"});
    ASSERT_EQ(InitializeWith(menu, &data), S_OK);
    const std::string record = config.Path().toStdString() + "/nothing";
    setenv("QM_RECORD_ARGV", record.c_str(), 1);
    // Offset 0 is the submenu itself: the call succeeds but starts nothing, while 6 and 0xFFFF lie
    // past the five commands.
    EXPECT_EQ(Invoke(menu, 0), S_OK);
    EXPECT_EQ(Invoke(menu, 6), E_INVALIDARG);
    EXPECT_EQ(Invoke(menu, 0xFFFF), E_INVALIDARG);
    // A text verb is refused with E_FAIL, even though it equals the verb the menu reports.
    const CMINVOKECOMMANDINFO byVerb{sizeof(CMINVOKECOMMANDINFO), 0, nullptr, "QuarrymapperPro", 1};
    EXPECT_EQ(menu->InvokeCommand(&byVerb), E_FAIL);
    unsetenv("QM_RECORD_ARGV");
    menu->Release();
    // No record file means none of these calls started a program.
    EXPECT_FALSE(std::filesystem::exists(record));
}

// Without a successful Initialize there is no folder to explore: every command is refused and
// nothing starts, also after a later Initialize failed.
TEST_F(InvokeTest, WithoutASuccessfulInitializeNothingStarts) {
    const std::string record = config.Path().toStdString() + "/nothing";
    setenv("QM_RECORD_ARGV", record.c_str(), 1);
    // An empty drop list, two paths and one empty path each fail Initialize.
    const std::vector<std::vector<std::string>> failing = {{}, {"/a", "/b"}, {""}};
    // Setup 0 never initializes; setups 1 to 3 succeed once and then fail, and that failure must
    // drop the folder from the earlier success.
    for (size_t setup = 0; setup <= failing.size(); ++setup) {
        IContextMenu* menu = library.NewMenu();
        if (setup > 0) {
            DropListData good({"/data"});
            ASSERT_EQ(InitializeWith(menu, &good), S_OK);
            DropListData bad(failing[setup - 1]);
            EXPECT_NE(InitializeWith(menu, &bad), S_OK);
        }
        // Unlike after a successful Initialize, offset 0 is refused here too.
        for (uint32_t offset = 0; offset <= 5; ++offset)
            EXPECT_EQ(Invoke(menu, offset), E_FAIL) << "setup " << setup << " offset " << offset;
        menu->Release();
    }
    unsetenv("QM_RECORD_ARGV");
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(InvokeTest, AMainProgramThatCannotStartIsReportedOverTheWindow) {
    ChooseLanguage("german.klf",
                   QStringLiteral("Could not start Quarrymapper Pro.=Start misslungen.\r\nError=Fehler\r\n"));
    for (const QString& program :
         {QString(), QStringLiteral("quarrymapperpro"), QStringLiteral("/no/such/program"), config.Path()}) {
        SetMainProgram(program);
        IContextMenu* menu = library.NewMenu();
        DropListData data({"/data"});
        ASSERT_EQ(InitializeWith(menu, &data), S_OK);
        RecordingWindow window;
        EXPECT_EQ(Invoke(menu, 1, &window), E_FAIL) << program.toStdString();
        // Both the caption and the text come from the chosen language file, shown with an error
        // icon and an OK button.
        EXPECT_EQ(window.Messages, std::vector<std::string>{"Fehler: Start misslungen."});
        EXPECT_EQ(window.Styles, std::vector<uint32_t>{MB_ICONERROR | MB_OK});
        menu->Release();
    }
}

} // namespace
} // namespace qm::test
