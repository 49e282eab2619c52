/*
 * Checks how favorites under a root item are saved to and read back from a settings store. Each
 * favorite is a numbered value "Pref<n>" holding a flag digit followed by the path with a trailing
 * slash. Reading stops at the first gap in the numbers and skips damaged values one at a time. A
 * save must replace the list in one change of the file and keep the old list when the store cannot
 * be written. Other tests cover which paths count as drive roots or favorites, the completion flag
 * of the favorites root, and how removed manual entries are announced before they are freed.
 */
#include "ItemTestSupport.h"
#include "OwnedItems.h"
#include "TempConfigDir.h"

#include "core/items/ItemFreeNotifier.h"
#include "core/topitems/DriveItem.h"
#include "core/topitems/FavoritesStore.h"
#include "core/topitems/ManualEntries.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/MountedVolumes.h"
#include "platform/settings/Registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

namespace qm {
namespace {

using namespace std::literals;
using test::TempConfigDir;

// Only mountPoint and kind are set; every other field keeps its default.
Volume MountedAt(const std::string& mountPoint) {
    Volume volume;
    volume.mountPoint = mountPoint;
    volume.kind = VolumeKind::Removable; // never listed from disk
    return volume;
}

class FavoritesTest : public ::testing::Test {
  protected:
    // The fake volume source reports "/" and "/media/stick" as mounted, so those two paths load as
    // drive items. The destructor clears the source so it does not leak into later tests.
    FavoritesTest() {
        const std::vector<Volume> volumes = {MountedAt("/"), MountedAt("/media/stick")};
        MountedVolumesSource = [volumes] { return volumes; };
        FFavorites = FRoot->GetOrCreateFavoritesRoot();
    }
    ~FavoritesTest() override { MountedVolumesSource = nullptr; }

    TItem* Add(std::string_view path, bool autoExplore) {
        return AddFavoriteByPath(*FFavorites, path, autoExplore);
    }
    // Gathers each child's auto-explore flag and full path, and fails the test if a child is not a
    // favorite entry.
    std::vector<FavoriteEntry> Children() const {
        std::vector<FavoriteEntry> entries;
        for (int i = 0; i < FFavorites->GetChildCount(); ++i) {
            bool flag = false;
            EXPECT_TRUE(IsFavoriteEntry(FFavorites->GetChild(i), &flag));
            entries.push_back({flag, FFavorites->GetChild(i)->GetFullPathUTF8()});
        }
        return entries;
    }
    // Opens the favorites key, creating it if needed, so a test can store values that
    // SaveFavorites would never write.
    static void WriteRaw(const std::function<void(TRegistry&)>& write) {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(QString(FavoritesKey), true));
        write(registry);
    }
    static QStringList StoredNames() {
        TRegistry registry;
        // An absent key gives an empty list.
        return registry.OpenKey(QString(FavoritesKey), false) ? registry.GetValueNames() : QStringList();
    }

    // Members are built in declaration order, so the tables and the temporary config folder exist
    // before the root item and are destroyed after it.
    ItemTables FTables;
    TempConfigDir FConfig;
    Owned<TRootItem> FRoot{TItem::Create<TRootItem>("Root"sv)};
    TPreferredRootItem* FFavorites = nullptr;
};

TEST_F(FavoritesTest, SavedFavoritesComeBackWithTheirKindsFlagsOrderAndBytes) {
    const std::string notUtf8 = "/data/caf\xe9 \xff\xfe/"s;
    Add("/home/user/My Files", true);
    Add(notUtf8, false);
    Add("/media/stick", true);
    Add("/", false);
    const std::vector<FavoriteEntry> saved = Children();
    ASSERT_TRUE(SaveFavorites(*FFavorites));

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(QString(FavoritesKey), false));
    // Each stored path gains a trailing slash. Pref1 holds the non-UTF-8 path and is checked only
    // through the round trip below.
    EXPECT_EQ(registry.ReadString("Pref0"), "1/home/user/My Files/");
    EXPECT_EQ(registry.ReadString("Pref2"), "1/media/stick/");
    EXPECT_EQ(registry.ReadString("Pref3"), "0/");
    // Exactly one value per favorite, with nothing left over.
    EXPECT_EQ(StoredNames().size(), 4);
    // The file stays UTF-8 text even for a path that is not.
    const QByteArray file = TempConfigDir::FileBytes(RegistryRoot::CurrentUser);
    EXPECT_TRUE(QUtf8StringView(file).isValidUtf8());

    Owned<TRootItem> other{TItem::Create<TRootItem>("Other"sv)};
    TPreferredRootItem* favourites = other->GetOrCreateFavoritesRoot();
    AddFavoriteByPath(*favourites, "/stale", false); // loading empties the root first
    FFavorites = favourites;
    // LoadFavorites returns how many entries it loaded. Paths that are mount points come back as
    // drive items, and the rest as plain preferred items.
    EXPECT_EQ(LoadFavorites(*favourites), 4);
    EXPECT_EQ(Children(), saved);
    EXPECT_NE(dynamic_cast<TPreferredItem*>(favourites->GetChild(0)), nullptr);
    // The raw bytes survive unchanged, including the ones that are not UTF-8.
    EXPECT_EQ(favourites->GetChild(1)->GetNameUTF8(), notUtf8);
    auto* stick = dynamic_cast<TPreferredDriveItem*>(favourites->GetChild(2));
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->GetNameUTF8(), "/media/stick");
    EXPECT_FALSE(stick->IsListed()); // not explored by loading
    EXPECT_NE(dynamic_cast<TPreferredDriveItem*>(favourites->GetChild(3)), nullptr);
    // Two of the four were added with autoExplore set.
    EXPECT_EQ(CountAutoExploreFavorites(*favourites), 2);
}

TEST_F(FavoritesTest, AfterARemovalTheListIsRenumberedFromZero) {
    Add("/a", false);
    TItem* middle = Add("/b", true);
    Add("/c", true);
    ASSERT_TRUE(SaveFavorites(*FFavorites));
    TItem* items[] = {middle};
    EXPECT_EQ(RemoveManualEntries(items), 1);
    ASSERT_TRUE(SaveFavorites(*FFavorites));
    // Pref2 from the first save is gone, so no stale third entry remains after renumbering.
    EXPECT_EQ(StoredNames(), (QStringList{"Pref0", "Pref1"}));
    EXPECT_EQ(ReadFavoriteEntries(), (std::vector<FavoriteEntry>{{false, "/a/"}, {true, "/c/"}}));
}

// Values 0 to 4 and 7 to 9 are each unusable: a flag alone, a bad flag, a non-string type, an
// empty value, a relative path, a Windows path, and an embedded NUL. The length 6 keeps that NUL.
// Reading goes on past each of them up to Pref10, and only the three well-formed entries remain,
// in numeric order rather than the order they were written.
TEST_F(FavoritesTest, ADamagedValueCostsOnlyItsOwnEntry) {
    WriteRaw([](TRegistry& registry) {
        registry.WriteString("Pref0", "1");          // too short
        registry.WriteString("Pref1", "x/bad/");     // neither 1 nor 0
        registry.WriteInteger("Pref2", 1);           // not a string
        registry.WriteBinaryData("Pref3", "1/bin/"); // not a string
        registry.WriteString("Pref4", "");
        registry.WriteString("Pref7", "1relative/");
        registry.WriteString("Pref8", "0C:\\Data\\");
        registry.WriteString("Pref9", QString::fromLatin1("1/a\0b/", 6));
        registry.WriteString("Pref5", "0/kept/");
        registry.WriteString("Pref6", "1/also kept/");
        registry.WriteString("Pref10", "1/last/");
    });
    EXPECT_EQ(ReadFavoriteEntries(),
              (std::vector<FavoriteEntry>{{false, "/kept/"}, {true, "/also kept/"}, {true, "/last/"}}));
}

TEST_F(FavoritesTest, AGapInTheNumbersEndsTheList) {
    WriteRaw([](TRegistry& registry) {
        registry.WriteString("Pref0", "1/first/");
        registry.WriteString("Pref2", "0/after the gap/");
    });
    // Pref1 is missing, so Pref2 is never read.
    EXPECT_EQ(ReadFavoriteEntries(), (std::vector<FavoriteEntry>{{true, "/first/"}}));
    // A key that does not exist yields no entries.
    EXPECT_TRUE(ReadFavoriteEntries("\\Nowhere").empty());
}

// How often the settings file was replaced while `work` ran: each replacement is a change a
// reader can see. Every write renames its own hidden temporary file (".<file>.<random>.tmp")
// over the file; those moves are counted, since their distinct names keep inotify from merging
// them.
int ReplacementsOfTheFileDuring(const std::function<void()>& work) {
    const QFileInfo file(TempConfigDir::FilePath(RegistryRoot::CurrentUser));
    const QString temporary = QLatin1Char('.') + file.fileName() + QLatin1Char('.');
    // Non-blocking, so read returns -1 once the queue is drained and the loop below ends instead
    // of waiting.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    // IN_MOVED_FROM on the folder fires once for each temporary file moved away from its name.
    EXPECT_GE(::inotify_add_watch(watch, QFile::encodeName(file.path()).constData(), IN_MOVED_FROM), 0);
    work();
    int replacements = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // An event with len 0 has no name attached and cannot be a temporary file.
            if (event->len && QString::fromLocal8Bit(event->name).startsWith(temporary)) ++replacements;
            // Events vary in size: a fixed header followed by len bytes of name, padding included.
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    return replacements;
}

TEST_F(FavoritesTest, SavingReplacesTheListInOneChangeOfTheFile) {
    for (const char* path : {"/a", "/b", "/c"})
        Add(path, false);
    ASSERT_TRUE(SaveFavorites(*FFavorites));
    TItem* first[] = {FFavorites->GetChild(0)};
    RemoveManualEntries(first);
    // A reader or a crash between two writes would see the list erased or half written.
    bool saved = false;
    // The first save wrote three entries and one was then removed, so this save must both shrink
    // and renumber the list with a single replacement.
    EXPECT_EQ(ReplacementsOfTheFileDuring([&] { saved = SaveFavorites(*FFavorites); }), 1);
    EXPECT_TRUE(saved);
    EXPECT_EQ(ReadFavoriteEntries(), (std::vector<FavoriteEntry>{{false, "/b/"}, {false, "/c/"}}));
}

TEST_F(FavoritesTest, AStoreThatCannotBeWrittenKeepsTheOldList) {
    Add("/old", true);
    ASSERT_TRUE(SaveFavorites(*FFavorites));
    // "/new" is never stored, since the save after it fails.
    Add("/new", false);
    // A folder where the lock file belongs: every write fails, even for root.
    const QString lock = TempConfigDir::FilePath(RegistryRoot::CurrentUser) + ".lock";
    // Any lock file left by the earlier save is removed so that mkdir can take its name.
    QFile::remove(lock);
    ASSERT_TRUE(QDir().mkdir(lock));
    EXPECT_FALSE(SaveFavorites(*FFavorites));
    EXPECT_EQ(ReadFavoriteEntries(), (std::vector<FavoriteEntry>{{true, "/old/"}}));
}

TEST_F(FavoritesTest, DriveRootsAreMountPointsAndFavoritesNeedAbsolutePaths) {
    struct Case {
        const char* path;
        bool driveRoot;
        bool favourite;
    };
    // Trailing slashes, even doubled ones, still name a mount point. Relative, empty,
    // Windows-style and double-slash host paths are not favorites.
    const Case cases[] = {
        {"/", true, true},
        {"/media/stick", true, true},
        {"/media/stick/", true, true},
        {"/media/stick//", true, true},
        {"/media", false, true},
        {"/media/stick/x", false, true},
        {"media/stick", false, false},
        {"", false, false},
        {"C:\\", false, false},
        {"fileserver", false, false},
        {"//host/share", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsDriveRootPath(c.path), c.driveRoot) << c.path;
        EXPECT_EQ(IsFavoritePath(c.path), c.favourite) << c.path;
    }
}

TEST_F(FavoritesTest, TheFavoritesRootIsCompleteWhenEveryFavoriteIs) {
    FFavorites->SetComplete(true);
    UpdateFavoritesComplete(*FFavorites);
    // With no children the flag is cleared even though it was set just before.
    EXPECT_FALSE(FFavorites->IsComplete()); // none
    auto* a = static_cast<TFolderItem*>(Add("/a", false));
    auto* b = static_cast<TFolderItem*>(Add("/media/stick", false));
    a->SetComplete(true);
    UpdateFavoritesComplete(*FFavorites);
    EXPECT_FALSE(FFavorites->IsComplete());
    FFavorites->SetComplete(true);
    UpdateFavoritesComplete(*FFavorites); // one incomplete: the flag stays as it was
    EXPECT_TRUE(FFavorites->IsComplete());
    // Once every favorite is complete, the flag is set again from false.
    FFavorites->SetComplete(false);
    b->SetComplete(true);
    UpdateFavoritesComplete(*FFavorites);
    EXPECT_TRUE(FFavorites->IsComplete());
}

TEST_F(FavoritesTest, RemovingEntriesFreesThemAfterOneNoticeAndMarksAnEmptiedRoot) {
    TManualRootItem* manual = FRoot->GetOrCreateManualRoot();
    auto* first = TManualItem::Add(manual, "/x"sv);
    auto* second = TItem::Create<TManualDriveItem>("/media/stick"sv, manual, uint8_t{2});
    manual->AddChild(second);
    manual->SetComplete(true);
    manual->SetHasData(true);
    int notices = 0;
    bool covered = false;
    const int id = ItemFreeNotifier::Subscribe([&](const TFreedItems& freed) {
        ++notices;
        covered = freed.Covers(first) && freed.Covers(second) && !freed.Covers(manual);
        EXPECT_EQ(manual->GetChildCount(), 0); // already out of the list, not yet freed
    });
    // The list includes the manual root itself, a repeated entry and a null pointer. Only the two
    // distinct children are removed, and a single notice covers them both.
    TItem* items[] = {first, manual, second, first, nullptr};
    EXPECT_EQ(RemoveManualEntries(items), 2);
    ItemFreeNotifier::Unsubscribe(id);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(covered);
    // Emptying the manual root clears its complete and has-data flags, but the root item itself
    // stays attached.
    EXPECT_FALSE(manual->IsComplete());
    EXPECT_FALSE(manual->HasData());
    EXPECT_EQ(FRoot->GetManualRoot(), manual);
}

} // namespace
} // namespace qm
