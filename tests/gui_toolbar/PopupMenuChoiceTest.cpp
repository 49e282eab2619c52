// Which popup menu a tree node and a list selection get, for every kind of item.

#include "gui/main/PopupMenuChoice.h"
#include "QtGTestPrinters.h"
#include "core/TopItemFixtures.h"
#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/items/FreedItems.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>

namespace qm {

// Google Test finds this overload in qm, so a failed comparison prints the menu's name, or "no
// menu", with " +system" when the system entries are merged in.
void PrintTo(const PopupChoice& choice, std::ostream* out) {
    *out << (choice.Shown ? MainPopupSpecOf(choice.Menu).Name : "no menu")
         << (choice.UseShellMenu ? " +system" : "");
}

namespace {

// Items are released through FreeItem, not delete.
struct ItemDeleter {
    void operator()(TItem* item) const { FreeItem(item); }
};

// Every kind of node under one exploration root, named for the tables below.
class PopupMenuChoiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Root.reset(TItem::Create<TRootItem>(std::string_view("Root")));
        Kinds = std::make_unique<TopItemKinds>(Root.get());
        // The fixture's own kinds are copied first; they are copied again at the end so that the
        // kinds named in the Make calls below also reach Items.
        for (const auto& [kind, item] : Kinds->items)
            Items[kind] = item;
        Items["root"] = Root.get();

        auto* manualRoot = Kinds->Make<TManualRootItem>(Root.get(), "manualroot", "Manual");
        auto* manual = Kinds->Make<TManualItem>(manualRoot, "manualentry", "/nowhere/m/");
        Kinds->Make<TFileFolderItem>(manual, "manualfolder", "sub");
        auto* loadedRoot = Kinds->Make<TLoadedRootItem>(Root.get(), "loadedroot", "Loaded");
        auto* fileRoot =
            Kinds->Make<TFileRootItem>(loadedRoot, "fileroot", "scan.qmf", QStringLiteral("/tmp/scan.qmf"));
        auto* loadedFolder = Kinds->Make<TFileFolderItem>(fileRoot, "loadedfolder", "docs");
        Add(loadedFolder, "loadedfile", "a.txt");
        // The local drive is stored as const, so it is cast back to add a folder under it.
        auto* drive = const_cast<TFolderItem*>(static_cast<const TFolderItem*>(Items.at("localdrive")));
        auto* folder = Kinds->Make<TFileFolderItem>(drive, "folder", "docs");
        Add(folder, "file", "b.txt");
        Add(Root.get(), "toplevelfile", "c.txt");
        for (const auto& [kind, item] : Kinds->items)
            Items[kind] = item;
    }

    void Add(TFolderItem* parent, const char* kind, const char* name) {
        // Files are entered in Items here directly, under the kind given.
        TFileItem* file = NewFileItem(parent, name, 10, false, 0);
        parent->AddChild(file);
        Items[kind] = file;
    }

    const TItem* Item(const std::string& kind) const {
        // "placeholder" stands for a row with no item and maps to null; an unknown kind fails the
        // test and also gives null.
        if (kind == "placeholder") return nullptr;
        const auto found = Items.find(kind);
        if (found == Items.end()) ADD_FAILURE() << "no kind " << kind;
        return found == Items.end() ? nullptr : found->second;
    }

    std::unique_ptr<TRootItem, ItemDeleter> Root;
    std::unique_ptr<TopItemKinds> Kinds;
    std::map<std::string, const TItem*> Items;
};

// Value-initialised, so Shown is false: no menu at all.
constexpr PopupChoice None{};

PopupChoice Plain(MainPopupId menu) {
    // The third field is UseShellMenu; Merged sets it, Plain does not.
    return {true, menu, false};
}
PopupChoice Merged(MainPopupId menu) {
    return {true, menu, true};
}

struct ChoiceCase {
    const char* Kind;
    PopupChoice Expected;
};

// Only disk-backed folders (local drive, network drive, folder) get the system entries; a null
// node gets no menu.
TEST_F(PopupMenuChoiceTest, TreeNodes) {
    using M = MainPopupId;
    const ChoiceCase cases[] = {
        {"placeholder", None},
        {"preferreditem", Plain(M::Pref)},
        {"preferreddrive", Plain(M::Pref)},
        {"manualroot", Plain(M::Manual)},
        {"preferredroot", Plain(M::Manual)},
        {"root", Plain(M::Folder)},
        {"computer", Plain(M::Folder)},
        {"loadedroot", Plain(M::Manual)},
        {"fileroot", Plain(M::LoadFolder)},
        {"networkroot", Plain(M::Folder)},
        {"netserver", Plain(M::Folder)},
        {"loadedfolder", Plain(M::LoadFolder)},
        {"manualentry", Plain(M::Folder)},
        {"manualfolder", Plain(M::Folder)},
        {"localdrive", Merged(M::Folder)},
        {"networkdrive", Merged(M::Folder)},
        {"folder", Merged(M::Folder)},
    };
    for (const ChoiceCase& c : cases)
        EXPECT_EQ(TreeNodePopup(Item(c.Kind)), c.Expected) << c.Kind;
}

TEST_F(PopupMenuChoiceTest, OneListRow) {
    using M = MainPopupId;
    const ChoiceCase cases[] = {
        {"placeholder", Plain(M::Explore)},
        {"preferreditem", Plain(M::Pref)},
        {"preferreddrive", Plain(M::Pref)},
        {"manualroot", Plain(M::Manual)},
        {"computer", Plain(M::Folder)},
        {"loadedroot", Plain(M::Manual)},
        {"fileroot", Plain(M::LoadFolder)},
        {"netserver", Plain(M::Folder)},
        {"loadedfolder", Plain(M::LoadFolder)},
        // Unlike the tree, a manual exploration's folder row offers the system entries.
        {"manualfolder", Merged(M::Folder)},
        {"folder", Merged(M::Folder)},
        {"localdrive", Merged(M::Folder)},
        {"loadedfile", Plain(M::LoadFile)},
        {"file", Merged(M::File)},
    };
    for (const ChoiceCase& c : cases) {
        // A count of 0 covers a focused row with nothing selected; it must choose as a count of 1
        // does.
        EXPECT_EQ(ListRowPopup(Item(c.Kind), 0), c.Expected) << c.Kind << " (focused, none selected)";
        EXPECT_EQ(ListRowPopup(Item(c.Kind), 1), c.Expected) << c.Kind;
    }
}

// With three rows selected, loaded items take LoadFile even for folders, and disk items take File
// with the system entries.
TEST_F(PopupMenuChoiceTest, SeveralListRows) {
    using M = MainPopupId;
    const ChoiceCase cases[] = {
        {"loadedfile", Plain(M::LoadFile)},
        {"loadedfolder", Plain(M::LoadFile)},
        {"file", Merged(M::File)},
        {"folder", Merged(M::File)},
        // The top items of the root's list have nothing on disk to offer as a group.
        {"computer", Plain(M::File)},
        {"toplevelfile", Plain(M::File)},
    };
    for (const ChoiceCase& c : cases)
        EXPECT_EQ(ListRowPopup(Item(c.Kind), 3), c.Expected) << c.Kind;
}

} // namespace
} // namespace qm
