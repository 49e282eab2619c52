// The main window's command enabling for every kind of selected node, asked of real items.

#include "gui/main/ActionEnabling.h"
#include "QtGTestPrinters.h"
#include "core/TopItemFixtures.h"
#include "core/items/CanDoRules.h"
#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/items/FreedItems.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace qm {
namespace {

using Id = MainActionId;

// The commands each CanDo code enables, written out independently of the action table.
const std::map<int, std::set<Id>>& CodeActions() {
    // The keys are the kAct codes. The integers in each KindCase's Codes are looked up here with
    // at(), so every number used there must be a key in this map, or at() throws.
    static const std::map<int, std::set<Id>> map = {
        {kActUp, {Id::Up}},
        {kActRefresh, {Id::Refresh}},
        {kActTools,
         {Id::SearchFile, Id::SearchFolder, Id::SearchAnalyzer, Id::FileLister, Id::FolderLister,
          Id::Analyzer, Id::Top100, Id::SizeAtZero, Id::Duplicates}},
        {kActExplorer, {Id::OpenInWindows, Id::Prompt}},
        {kActOpen, {Id::Open}},
        {kActSave, {Id::Save2}},
        {kActAddFavorite, {Id::AddToFav}},
        {kActCut, {Id::Cut}},
        {kActCopy, {Id::Copy}},
        {kActPaste, {Id::Paste2}},
        {kActDelete, {Id::Delete}},
        {kActRename, {Id::Rename}},
        {kActProperties, {Id::Properties}},
        {kActCompressOrHash, {Id::Compress, Id::Calculate}},
    };
    return map;
}

// For a single tree node these are always expected to be allowed, whatever its codes.
const std::set<Id> CopyNames = {Id::CopyFileName, Id::CopyFolderName, Id::CopyCompletePath};

// Gathers every command whose enabling depends on the selection: all mapped ids plus Paste and the
// copy-name commands. Any action outside this set is expected to be allowed for every node.
std::set<Id> CodeBased() {
    std::set<Id> all;
    for (const auto& [code, ids] : CodeActions())
        all.insert(ids.begin(), ids.end());
    all.insert(Id::Paste);
    all.insert(CopyNames.begin(), CopyNames.end());
    return all;
}

struct ItemDeleter {
    // Items are released through FreeItem, so Root's unique_ptr must use this deleter rather than
    // delete.
    void operator()(TItem* item) const { FreeItem(item); }
};

// One of each kind of node, with explored data so that the tools answer.
class ActionEnablingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // No clipboard hook means Paste sees no files. PasteAsksTheTreeNodeAloneAndTheClipboard
        // sets the hook and clears it again.
        ClipboardOffersFiles = nullptr;
        Root.reset(TItem::Create<TRootItem>(std::string_view("Root")));
        LoadedRoot = TItem::Create<TLoadedRootItem>(std::string_view("Loaded"), Root.get());
        Root->AddChild(LoadedRoot);
        Kinds = std::make_unique<TopItemKinds>(Root.get());
        Kinds->SetHasData(true);
        LoadedRoot->SetHasData(true);
        // The drive comes from Kinds as const. The cast lets the fixture hang a folder with data
        // beneath it.
        auto* drive = const_cast<TFolderItem*>(static_cast<const TFolderItem*>(Kind("localdrive")));
        Folder = TItem::Create<TFileFolderItem>(std::string_view("docs"), drive);
        drive->AddChild(Folder);
        Folder->SetHasData(true);
        File = NewFileItem(Folder, "a.txt", 10, false, 0);
        Folder->AddChild(File);
        // Turning on auto-explore here is why only "preferreditem" expects AutoExploreChecked to
        // be true.
        static_cast<TPreferredItem*>(const_cast<TItem*>(Kind("preferreditem")))->SetAutoExplore(true);
    }
    void TearDown() override {
        // Kinds was built from Root.get(), so it is released before the tree it walks.
        Kinds.reset();
        Root.reset();
    }

    // A linear search by kind name. An unknown name records a test failure and returns nullptr.
    const TItem* Kind(const std::string& name) const {
        for (const auto& [kind, item] : Kinds->items)
            if (kind == name) return item;
        ADD_FAILURE() << "no kind " << name;
        return nullptr;
    }

    // The tree's selection of one node that has child nodes and is not expanded.
    static MainSelection TreeNode(const TItem* item) {
        MainSelection selection;
        selection.Items = {item};
        selection.NodeItem = item;
        // Children and not expanded: this is the state whose open caption is "&Expand".
        selection.NodeHasChildren = true;
        return selection;
    }

    std::unique_ptr<TRootItem, ItemDeleter> Root;
    TLoadedRootItem* LoadedRoot = nullptr;
    std::unique_ptr<TopItemKinds> Kinds;
    TFileFolderItem* Folder = nullptr;
    TFileItem* File = nullptr;
};

struct KindCase {
    const char* Kind;
    std::set<int> Codes; // the codes the node allows when selected alone in the tree
    const char* Refresh;
    const char* Delete;
    const char* DeleteButton;
    const char* New;
    bool AutoChecked;
};

// One row per kind of node. Codes are the CanDo codes the node should allow; the strings are the
// captions UpdateActions must produce for it.
const KindCase Cases[] = {
    {"computer", {1, 2, 3, 5, 6, 16}, "R&efresh", "&Delete", "Delete", "&New Manual Exploration...", false},
    {"localdrive",
     {1, 2, 3, 4, 5, 6, 7, 13, 16},
     "E&xplore",
     "&Delete",
     "Delete",
     "&New Manual Exploration...",
     false},
    {"networkroot",
     {1, 2, 3, 5, 6, 16},
     "R&efresh",
     "&Delete",
     "Delete",
     "&New Manual Exploration...",
     false},
    {"networkdrive",
     {1, 2, 3, 4, 5, 6, 7, 13, 16},
     "E&xplore",
     "&Delete",
     "Delete",
     "&New Manual Exploration...",
     false},
    {"manualitem",
     {1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 16},
     "E&xplore",
     "R&emove from My Manual Explorations",
     "Remove",
     "&New Manual Exploration...",
     false},
    {"manualdrive",
     {1, 2, 3, 4, 5, 6, 7, 11, 13, 16},
     "E&xplore",
     "R&emove from My Manual Explorations",
     "Remove",
     "&New Manual Exploration...",
     false},
    {"preferreditem",
     {1, 2, 3, 4, 5, 6, 9, 11, 13, 16},
     "E&xplore",
     "R&emove from My Favorite Explorations",
     "Remove",
     "&New Favorite Exploration...",
     true},
    {"preferredroot",
     {1, 3, 5, 6, 16},
     "R&efresh",
     "&Delete",
     "Delete",
     "&New Favorite Exploration...",
     false},
    {"loadedroot", {1, 3, 5, 6}, "R&efresh", "&Delete", "Delete", "&Load Exploration...", false},
    {"loadeddrive", {1, 3, 4, 5, 6}, "R&efresh", "&Delete", "Delete", "&New Manual Exploration...", false},
    {"folder",
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 16},
     "E&xplore",
     "&Delete",
     "Delete",
     "&New Manual Exploration...",
     false},
    {"file",
     {1, 2, 4, 5, 6, 8, 9, 11, 12, 13, 16},
     "R&efresh",
     "&Delete",
     "Delete",
     "&New Manual Exploration...",
     false},
};

// Every action, for a node selected alone in the tree.
TEST_F(ActionEnablingTest, EveryActionForEveryKindOfNode) {
    for (const KindCase& c : Cases) {
        SCOPED_TRACE(c.Kind);
        const std::string kind = c.Kind;
        // These three kinds are the fixture's own items with data, not entries taken from Kinds.
        const TItem* item = kind == "folder"       ? Folder
                            : kind == "file"       ? File
                            : kind == "loadedroot" ? LoadedRoot
                                                   : Kind(kind);
        const MainActionState state = UpdateActions(TreeNode(item));
        std::set<Id> expected;
        for (int code : c.Codes)
            expected.insert(CodeActions().at(code).begin(), CodeActions().at(code).end());
        expected.insert(CopyNames.begin(), CopyNames.end());
        const std::set<Id> codeBased = CodeBased();
        for (const MainActionSpec& spec : MainActionTable()) {
            // A selection-dependent command is wanted only if one of the case's codes maps to it;
            // every other command is always wanted. For example, Id::Delete is expected only when
            // the case lists kActDelete.
            const bool want = codeBased.count(spec.Id) ? expected.count(spec.Id) > 0 : true;
            EXPECT_EQ(state.IsAllowed(spec.Id), want) << spec.Name;
            // Being allowed is not enough for enabling: a command whose spec is not Available
            // stays disabled even when it is allowed.
            EXPECT_EQ(state.IsEnabled(spec.Id), want && spec.Available) << spec.Name;
        }
        EXPECT_EQ(state.RefreshCaption, QString::fromUtf8(c.Refresh));
        EXPECT_EQ(state.OpenCaption, QStringLiteral("&Expand"));
        EXPECT_EQ(state.DeleteCaption, QString::fromUtf8(c.Delete));
        EXPECT_EQ(state.DeleteButtonCaption, QString::fromUtf8(c.DeleteButton));
        EXPECT_EQ(state.NewCaption, QString::fromUtf8(c.New));
        EXPECT_EQ(state.AutoExploreChecked, c.AutoChecked);
    }
}

TEST_F(ActionEnablingTest, NothingSelectedAllowsOnlyTheCommandsThatNeedNoSelection) {
    // With no selection, every selection-dependent command is refused and every other one is
    // allowed.
    const MainActionState state = UpdateActions(MainSelection{});
    const std::set<Id> codeBased = CodeBased();
    for (const MainActionSpec& spec : MainActionTable())
        EXPECT_EQ(state.IsAllowed(spec.Id), codeBased.count(spec.Id) == 0) << spec.Name;
    EXPECT_EQ(state.RefreshCaption, QStringLiteral("R&efresh"));
    EXPECT_EQ(state.OpenCaption, QStringLiteral("S&elect"));
    EXPECT_EQ(state.DeleteCaption, QStringLiteral("&Delete"));
}

TEST_F(ActionEnablingTest, ThePlaceholderRowCanOnlyBeExplored) {
    MainSelection selection;
    // A null item stands for the placeholder row.
    selection.Items = {nullptr};
    MainActionState state = UpdateActions(selection);
    EXPECT_EQ(state.OpenCaption, QStringLiteral("E&xplore"));
    EXPECT_EQ(state.RefreshCaption, QStringLiteral("E&xplore"));
    const std::set<Id> stay = {Id::Open, Id::Up, Id::Refresh};
    // Of the selection-dependent commands, only Open, Up and Refresh stay allowed for the
    // placeholder.
    for (Id id : CodeBased())
        EXPECT_EQ(state.IsAllowed(id), stay.count(id) > 0) << MainActionSpecOf(id).Name;

    // Beside other rows Open is no longer allowed; Up and Refresh follow the other rows.
    selection.Items = {nullptr, File};
    // List rows are asked as many. Next to a real file, the copy-name and clipboard commands are
    // refused.
    selection.FromList = true;
    state = UpdateActions(selection);
    EXPECT_FALSE(state.IsAllowed(Id::Open));
    EXPECT_TRUE(state.IsAllowed(Id::Up));
    EXPECT_TRUE(state.IsAllowed(Id::Refresh));
    EXPECT_FALSE(state.IsAllowed(Id::Cut));
    EXPECT_FALSE(state.IsAllowed(Id::CopyFileName));
}

TEST_F(ActionEnablingTest, SeveralRowsAllowWhatEveryRowAllowsAskedAsMany) {
    TFileItem* other = NewFileItem(Folder, "b.txt", 5, false, 0);
    Folder->AddChild(other);
    MainSelection selection;
    selection.Items = {File, other};
    selection.FromList = true;
    MainActionState state = UpdateActions(selection);
    EXPECT_TRUE(state.IsAllowed(Id::Cut));
    // Open and Rename need exactly one row, so two files refuse them while Cut is still allowed.
    EXPECT_FALSE(state.IsAllowed(Id::Open));   // one file only
    EXPECT_FALSE(state.IsAllowed(Id::Rename)); // one file only
    EXPECT_EQ(state.OpenCaption, QStringLiteral("&Open"));

    // A folder beside a file: the tools need every row to be a folder with data.
    selection.Items = {Folder, File};
    state = UpdateActions(selection);
    EXPECT_FALSE(state.IsAllowed(Id::FileLister));
    EXPECT_TRUE(state.IsAllowed(Id::Copy));
    // The refresh caption comes from the first row: folder first gives "E&xplore", file first
    // gives "R&efresh".
    EXPECT_EQ(state.RefreshCaption, QStringLiteral("E&xplore")); // the folder comes first
    selection.Items = {File, Folder};
    EXPECT_EQ(UpdateActions(selection).RefreshCaption, QStringLiteral("R&efresh"));
}

TEST_F(ActionEnablingTest, OpenCaptionFollowsTheNode) {
    MainSelection selection = TreeNode(Folder);
    selection.NodeExpanded = true;
    EXPECT_EQ(UpdateActions(selection).OpenCaption, QStringLiteral("C&ollapse"));
    selection.NodeHasChildren = false;
    EXPECT_EQ(UpdateActions(selection).OpenCaption, QStringLiteral("S&elect"));
    selection.NodeExpanded = false;
    EXPECT_EQ(UpdateActions(selection).OpenCaption, QStringLiteral("S&elect"));
}

TEST_F(ActionEnablingTest, PasteAsksTheTreeNodeAloneAndTheClipboard) {
    MainSelection selection;
    selection.Items = {File};
    selection.FromList = true;
    // The list holds a file while the tree node is a folder. Paste goes by the node and the
    // clipboard hook; Paste2 goes by the file, which takes no paste.
    selection.NodeItem = Folder;
    EXPECT_FALSE(UpdateActions(selection).IsAllowed(Id::Paste));
    ClipboardOffersFiles = [] { return true; };
    EXPECT_TRUE(UpdateActions(selection).IsAllowed(Id::Paste));
    EXPECT_FALSE(UpdateActions(selection).IsAllowed(Id::Paste2)); // a file takes no paste
    // Cleared so the hook does not reach later tests.
    ClipboardOffersFiles = nullptr;
}

TEST_F(ActionEnablingTest, ToolbarOptionsNeedTheToolbar) {
    MainSelection selection = TreeNode(File);
    // With the toolbar hidden, the toolbar-only options are refused, but ToolBar itself stays
    // allowed.
    selection.ToolbarShown = false;
    const MainActionState state = UpdateActions(selection);
    EXPECT_FALSE(state.IsAllowed(Id::Button));
    EXPECT_FALSE(state.IsAllowed(Id::ViewMap));
    EXPECT_TRUE(state.IsAllowed(Id::ToolBar));
}

} // namespace
} // namespace qm
