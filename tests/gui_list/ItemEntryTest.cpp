// What the file operations are told about an item: its path, the folder of its exploration
// (trusted as the user spelled it) and the kind it was listed as.
#include "ListTestSupport.h"

#include "core/topitems/ManualItems.h"
#include "gui/list/ItemFileSteps.h"

#include <QTest>

using namespace qm;
using namespace qm::test;

// Each test builds its own items under a manual exploration with no parent and reads back what
// ItemEntry makes of them, so only the attributes and the place in the tree decide the result.
class ItemEntryTest : public QObject {
    Q_OBJECT

    static TFileItem* AddFile(TFolderItem* folder, const char* name, uint32_t attributes) {
        // Attributes are set before the file joins its folder; a plain file is expected to be
        // listed as File, a reparse point alone as Link.
        TFileItem* file = NewFileItem(folder, name, 1, false, 0);
        file->SetAttributes(attributes);
        folder->AddChild(file);
        return file;
    }
    static TFileFolderItem* AddFolder(TFolderItem* folder, const char* name, uint32_t attributes) {
        // A folder is expected to be Folder with only the directory bit, and MountPoint when the
        // reparse point bit is added.
        auto* sub = TItem::Create<TFileFolderItem>(name, folder);
        sub->SetAttributes(attributes);
        folder->AddChild(sub);
        return sub;
    }

  private slots:
    void itemsCarryTheirExplorationsFolderAndTheirKind() {
        ListEnvironment environment;
        TManualItem* top = TManualItem::Add(nullptr, std::string_view("/tmp/chosen"));
        TFileFolderItem* folder = AddFolder(top, "folder", kAttrDirectory);
        const struct {
            const TItem* item;
            QByteArray path;
            EntryKind kind;
        } cases[] = {
            {folder, "/tmp/chosen/folder", EntryKind::Folder},
            {AddFolder(top, "mounted", kAttrDirectory | kAttrReparsePoint), "/tmp/chosen/mounted",
             EntryKind::MountPoint},
            {AddFile(folder, "file", kAttrNormal), "/tmp/chosen/folder/file", EntryKind::File},
            {AddFile(folder, "link", kAttrReparsePoint), "/tmp/chosen/folder/link", EntryKind::Link},
        };
        for (const auto& c : cases) {
            const ListedEntry entry = ItemEntry(c.item);
            QCOMPARE(entry.path, c.path);
            // rootLength counts the bytes of the exploration's folder: "/tmp/chosen" has 11, so
            // the first 11 bytes of every path must spell it.
            QCOMPARE(entry.path.left(entry.rootLength), QByteArray("/tmp/chosen"));
            QCOMPARE(entry.kind, c.kind);
        }
        // The chosen folder itself is trusted as spelled.
        const ListedEntry chosen = ItemEntry(top);
        QCOMPARE(chosen.path, QByteArray("/tmp/chosen"));
        // The exploration item itself has no root prefix to split off, so rootLength is -1 and the
        // kind is Any rather than Folder.
        QCOMPARE(chosen.rootLength, qsizetype(-1));
        QCOMPARE(chosen.kind, EntryKind::Any);
        FreeItem(top);
    }
};

QM_TEST_MAIN(ItemEntryTest)
#include "ItemEntryTest.moc"
