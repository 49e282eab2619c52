// The extension's menu: which menus get it, which ids it takes, and its verb and help texts.
#include "ExtensionFixture.h"

#include <cstring>
#include <limits>
#include <tuple>

namespace qm::test {
namespace {

using MenuTest = ExtensionFixture;

TEST_F(MenuTest, AddsTheSubmenuWithFiveCommandsInsideTheIdRange) {
    IContextMenu* menu = library.NewMenu();
    RecordingMenu shell;
    // Ids 100 to 105 hold exactly six; the result encodes the six ids used.
    ASSERT_EQ(menu->QueryContextMenu(&shell, 3, 100, 105, CMF_NORMAL), SuccessCount(6));
    ASSERT_EQ(shell.Entries.size(), 1u);
    // The submenu takes the first id of the range, and the five commands follow at 101 to 105.
    EXPECT_EQ(shell.Entries[0].Id, 100u);
    EXPECT_EQ(shell.Entries[0].Text, "Quarrymapper Pro");
    EXPECT_TRUE(shell.Entries[0].IsSubmenu);
    ASSERT_EQ(shell.Children.size(), 1u);
    const std::vector<MenuEntry>& items = shell.Children[0]->Entries;
    const char* const captions[] = {"Explore...", "Analyzer...", "File Lister...", "Export...", "Print..."};
    ASSERT_EQ(items.size(), 5u);
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i].Id, 101 + i);
        EXPECT_EQ(items[i].Text, captions[i]);
        EXPECT_EQ(items[i].Icon, "quarrymapperpro");
    }
    menu->Release();
}

TEST_F(MenuTest, ClaimsIdsOnlyWhenTheWholeMenuFitsTheRange) {
    constexpr uint32_t top = std::numeric_limits<uint32_t>::max();
    // Six ids are needed. 100..104 and top-4..top hold five and get nothing, while top-5..top fits
    // exactly without going past the maximum. 100..99 is empty. CMF_DEFAULTONLY and CMF_NOVERBS
    // get no menu, while an unknown bit 0x20 beside CMF_EXPLORE does not stop it.
    const struct {
        uint32_t first, last, flags;
        HRESULT result;
    } cases[] = {
        {100, 105, CMF_NORMAL, 6},      {100, 400, CMF_EXPLORE, 6}, {100, 400, CMF_VERBSONLY, 6},
        {100, 400, CMF_DEFAULTONLY, 0}, {100, 400, CMF_NOVERBS, 0}, {100, 104, CMF_NORMAL, 0},
        {100, 100, CMF_NORMAL, 0},      {100, 99, CMF_NORMAL, 0},   {top - 5, top, CMF_NORMAL, 6},
        {top - 4, top, CMF_NORMAL, 0},  {top, top, CMF_NORMAL, 0},  {0, 5, CMF_EXPLORE | 0x20, 6},
    };
    for (const auto& c : cases) {
        IContextMenu* menu = library.NewMenu();
        RecordingMenu shell;
        EXPECT_EQ(menu->QueryContextMenu(&shell, 0, c.first, c.last, c.flags), c.result)
            << c.first << ".." << c.last << " flags " << c.flags;
        const std::vector<uint32_t> ids = shell.AllIds();
        // A zero result means nothing at all was inserted, not even the submenu.
        EXPECT_EQ(ids.size(), c.result == 0 ? 0u : 6u) << c.first << ".." << c.last;
        for (uint32_t id : ids) {
            EXPECT_GE(id, c.first);
            EXPECT_LE(id, c.last);
        }
        menu->Release();
    }
}

// Four '#' bytes past the stated size show any write beyond it; the result code is not checked
// here.
std::string HelpA(IContextMenu* menu, uintptr_t offset, uint32_t size, uint32_t type = GCS_HELPTEXTA) {
    std::string buffer(size + 4, '#');
    menu->GetCommandString(offset, type, nullptr, buffer.data(), size);
    return buffer;
}

// Sizes count 16-bit units, and the buffer is passed as char* as the interface takes it.
std::u16string HelpW(IContextMenu* menu, uintptr_t offset, uint32_t size, uint32_t type = GCS_HELPTEXTW) {
    std::u16string buffer(size + 4, u'#');
    EXPECT_EQ(menu->GetCommandString(offset, type, nullptr, reinterpret_cast<char*>(buffer.data()), size),
              S_OK);
    return buffer;
}

TEST_F(MenuTest, VerbAndHelpTextsFitTheCallersBuffer) {
    IContextMenu* menu = library.NewMenu();
    // The verb is the same for every offset, 0 and 5 alike.
    EXPECT_EQ(HelpA(menu, 0, 64, GCS_VERBA).substr(0, 16), std::string("QuarrymapperPro\0", 16));
    EXPECT_EQ(HelpW(menu, 5, 64, GCS_VERBW).substr(0, 16), std::u16string(u"QuarrymapperPro\0", 16));
    EXPECT_EQ(HelpA(menu, 3, 64).substr(0, 48),
              std::string("Explore the selected folder and run File Lister\0", 48));
    EXPECT_EQ(HelpW(menu, 7, 32).substr(0, 12), std::u16string(u"Index error\0", 12));
    // Five units of room: four characters and the null, nothing written beyond.
    EXPECT_EQ(HelpW(menu, 7, 5), std::u16string(u"Inde\0####", 9));
    // Five bytes hold four characters and the null; the rest stays '#'.
    EXPECT_EQ(HelpA(menu, 0, 5), std::string("Quar\0####", 9));
    EXPECT_EQ(HelpW(menu, 0, 4, GCS_VERBW), std::u16string(u"Qua\0####", 8));
    // No room at all, or a type without a text: the buffer stays as it was.
    EXPECT_EQ(HelpA(menu, 0, 0), std::string("####"));
    // Type 2 names no text, so the buffer is not touched.
    EXPECT_EQ(HelpA(menu, 0, 8, 2), std::string(12, '#'));
    menu->Release();
}

// A caller's buffer for UTF-16 texts may start at an odd address; the text arrives byte for byte.
TEST_F(MenuTest, WideTextsGoIntoBuffersAtAnyAddress) {
    IContextMenu* menu = library.NewMenu();
    for (const auto& [type, offset, text] :
         {std::tuple{GCS_VERBW, uintptr_t{0}, std::u16string(u"QuarrymapperPro")},
          {GCS_HELPTEXTW, uintptr_t{7}, std::u16string(u"Index error")}}) {
        // One extra byte lets the text start at an odd address, with 64 units of room after it.
        std::vector<char> buffer(2 * 64 + 1, '#');
        EXPECT_EQ(menu->GetCommandString(offset, type, nullptr, buffer.data() + 1, 64), S_OK);
        std::u16string written(text.size() + 1, u'#');
        // memcpy reads the units byte by byte, so their alignment in the buffer does not matter.
        std::memcpy(written.data(), buffer.data() + 1, written.size() * sizeof(char16_t));
        EXPECT_EQ(written, text + u'\0');
    }
    menu->Release();
}

TEST_F(MenuTest, ACutNeverSplitsACharacter) {
    // "Explore..." translated to a text of two-byte and four-byte UTF-8 characters.
    ChooseLanguage(
        "cut.klf",
        QStringLiteral("Explore the selected folder in Quarrymappe Pro=\u00E9\u00E9\U0001F4C1x\r\n"));
    IContextMenu* menu = library.NewMenu();
    // In UTF-8 each é is two bytes and the folder sign four, so nine bytes hold 2 + 2 + 4 and the
    // null; eight bytes stop after both é. Every expected value fills all size + 4 bytes, so
    // nothing after the null is written.
    const struct {
        uint32_t size;
        std::string expected;
    } utf8[] = {{1, ""},
                {2, ""},
                {3, "\u00E9"},
                {4, "\u00E9"},
                {5, "\u00E9\u00E9"},
                {8, "\u00E9\u00E9"},
                {9, "\u00E9\u00E9\U0001F4C1"},
                {10, "\u00E9\u00E9\U0001F4C1x"}};
    for (const auto& c : utf8)
        EXPECT_EQ(HelpA(menu, 1, c.size),
                  c.expected + '\0' + std::string(c.size + 3 - c.expected.size(), '#'))
            << "buffer of " << c.size << " bytes";
    // In UTF-16 each é is one unit and the folder sign a pair of two, so four units hold only "éé"
    // and the null, and five hold the pair too.
    const struct {
        uint32_t size;
        std::u16string expected;
    } utf16[] = {{3, u"\u00E9\u00E9"}, {4, u"\u00E9\u00E9"}, {5, u"\u00E9\u00E9\U0001F4C1"}};
    for (const auto& c : utf16)
        EXPECT_EQ(HelpW(menu, 1, c.size),
                  c.expected + u'\0' + std::u16string(c.size + 3 - c.expected.size(), u'#'))
            << "buffer of " << c.size << " units";
    menu->Release();
}

// One path succeeds, even a 5000-byte one; two paths or none fail with E_FAIL; a data object's own
// failure code is returned as it is.
TEST_F(MenuTest, InitializeTakesExactlyOneFolder) {
    const std::string longPath = "/" + std::string(5000, 'x');
    const struct {
        std::vector<std::string> paths;
        HRESULT failure, result;
    } cases[] = {
        {{"/data"}, S_OK, S_OK},
        {{longPath}, S_OK, S_OK},
        {{"/one", "/two"}, S_OK, E_FAIL},
        {{}, S_OK, E_FAIL},
        {{"/data"}, static_cast<HRESULT>(0x80040064), static_cast<HRESULT>(0x80040064)},
    };
    for (const auto& c : cases) {
        IContextMenu* menu = library.NewMenu();
        DropListData data(c.paths, c.failure);
        EXPECT_EQ(InitializeWith(menu, &data), c.result) << c.paths.size() << " paths";
        // A count back at 1 shows that any medium taken was released, on failure as on success.
        EXPECT_EQ(data.References, 1) << "the medium was not given back";
        menu->Release();
    }
    IContextMenu* menu = library.NewMenu();
    // A null data object is refused with E_INVALIDARG.
    EXPECT_EQ(InitializeWith(menu, nullptr), E_INVALIDARG);
    menu->Release();
}

} // namespace
} // namespace qm::test
