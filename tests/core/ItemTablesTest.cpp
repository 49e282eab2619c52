#include "EditionScope.h"
#include "ItemTestSupport.h"

#include "core/formatting/DateTime.h"
#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/language/KZRWLang.h"
#include "core/scanning/ExcludeFolderList.h"

#include <gtest/gtest.h>

#include <pwd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace qm {
namespace {

TEST(TypeList, ExtensionsAreKeyedByCaseButRankedIgnoringIt) {
    ItemTables tables;
    const int lower = TypeList->FindOrAddExtensionUTF8(".txt");
    const int upper = TypeList->FindOrAddExtensionUTF8(".TXT");
    EXPECT_NE(lower, upper);
    EXPECT_EQ(TypeList->FindOrAddExtension(QStringLiteral(".txt")), lower);
    EXPECT_EQ(TypeList->GetExtensionRank(lower), TypeList->GetExtensionRank(upper));
    const int none = TypeList->FindOrAddExtensionUTF8("");
    EXPECT_EQ(TypeList->GetExtension(none), QStringLiteral("none"));
    EXPECT_EQ(TypeList->GetTypeName(none), QStringLiteral("File"));
    // An extension nobody knows falls back to its upper-cased name and "File".
    const int odd = TypeList->FindOrAddExtensionUTF8(".qzx9");
    EXPECT_EQ(TypeList->GetTypeName(odd), QStringLiteral("QZX9 File"));
    EXPECT_EQ(TypeList->GetTypeName(-1), QString());
    EXPECT_EQ(TypeList->GetIcon(-1), -1);
    EXPECT_EQ(TypeList->GetExtensionRank(9999), -1);
    // Name-only types: found again by exact name, never by extension.
    const int folder = TypeList->FindOrAddTypeName(QStringLiteral("Folder"));
    EXPECT_EQ(folder, IconManager->FolderType);
    EXPECT_EQ(TypeList->GetExtension(folder), QString::fromLatin1(TTypeList::kNameOnlyKey));
    EXPECT_GE(TypeList->GetDistinctExtensionCount(), 3);
    EXPECT_EQ(TypeList->GetDistinctExtension(-1), QString());
    // Without icons, asking an extension's icon adds nothing.
    const int count = TypeList->GetCount();
    EXPECT_EQ(TypeList->GetIconOfExtension(QStringLiteral(".txt")), -1);
    EXPECT_EQ(TypeList->GetCount(), count);
}

TEST(TypeList, FilesGetTheirTypeFromTheNameAsSpelt) {
    EXPECT_EQ(FileNameExtension("a.tar.gz"), ".gz");
    EXPECT_EQ(FileNameExtension("README"), "");
    EXPECT_EQ(FileNameExtension(".bashrc"), ".bashrc");
    EXPECT_EQ(FileNameExtension("odd.dir\\name"), "");
}

TEST(OwnerList, AccountsReadTheirNameAndUnknownIdsReadOwnerZero) {
    ItemTables tables;
    EXPECT_EQ(OwnerList->FindOrAddUid(0), 0); // off: nothing is read
    EXPECT_EQ(OwnerList->GetOwnerName(0), QStringLiteral("Unknown (Option at OFF)"));
    EXPECT_EQ(OwnerList->GetOwnerFullName(0), QStringLiteral("UNKNOWN\\Unknown (Option at OFF)"));
    OwnerList->SetEnabled(true);
    const struct passwd* rootAccount = getpwuid(0);
    ASSERT_NE(rootAccount, nullptr);
    const int root = OwnerList->FindOrAddUid(0);
    EXPECT_EQ(root, 1);
    EXPECT_EQ(OwnerList->GetOwnerName(root), QString::fromLocal8Bit(rootAccount->pw_name));
    EXPECT_FALSE(OwnerList->GetOwnerDomain(root).contains(u'.'));
    EXPECT_EQ(OwnerList->FindOrAddUid(0), root);
    uid_t unused = 54321;
    while (getpwuid(unused))
        ++unused;
    EXPECT_EQ(OwnerList->FindOrAddUid(unused), 0);
    EXPECT_EQ(OwnerList->GetCount(), 2);
    EXPECT_EQ(OwnerList->GetOwnerName(0), QStringLiteral("Unknown"));
    EXPECT_EQ(OwnerList->GetOwnerName(77), QStringLiteral("Unknown"));
    const int loaded = OwnerList->AddOwner(QString(), QString());
    EXPECT_EQ(OwnerList->GetOwnerFullName(loaded), QStringLiteral("UNKNOWN\\Unknown"));
    EXPECT_EQ(OwnerList->GetNameRank(-1), -1);
    EXPECT_EQ(OwnerList->GetNameRank(0), OwnerList->GetNameRank(loaded)); // both read "Unknown"
    EXPECT_EQ(OwnerList->GetOwnerIndex("/"), root);
}

// Owner 0 and the owners that read as unknown, in each edition, with owner reading on and off,
// in a translated language: only the main program with reading off adds the suffix.
TEST(OwnerList, UnknownOwnersReadTheTranslatedWordsAndOnlyTheMainProgramAddsTheOffSuffix) {
    TKZRWMainLang lang;
    lang.AddTranslation("Unknown", "Inconnu");
    lang.AddTranslation("UNKNOWN", "INCONNU");
    lang.AddTranslation("(Option at OFF)", "(option désactivée)");
    MainLang = &lang;
    const struct {
        bool viewer;
        bool reading;
        const char* name;
        const char* domain;
        const char* fullName;
    } cases[] = {
        {false, false, "Inconnu (option désactivée)", "INCONNU (option désactivée)",
         "INCONNU\\Inconnu (option désactivée)"},
        {false, true, "Inconnu", "INCONNU", "INCONNU\\Inconnu"},
        {true, false, "Inconnu", "INCONNU", "INCONNU\\Inconnu"},
        {true, true, "Inconnu", "INCONNU", "INCONNU\\Inconnu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.viewer ? "viewer" : "main") + (c.reading ? ", reading" : ", not reading"));
        test::EditionScope edition(c.viewer);
        ItemTables tables;
        OwnerList->SetEnabled(c.reading);
        const int loaded = OwnerList->AddOwner(QString(), QString());
        OwnerList->RebuildRanks();
        EXPECT_EQ(OwnerList->GetOwnerName(0), QString::fromUtf8(c.name));
        EXPECT_EQ(OwnerList->GetOwnerDomain(0), QString::fromUtf8(c.domain));
        EXPECT_EQ(OwnerList->GetOwnerFullName(0), QString::fromUtf8(c.fullName));
        // The sorted lists that the analyzer and the sort orders use show the same texts.
        EXPECT_EQ(OwnerList->GetDistinctName(OwnerList->GetNameRank(0)), QString::fromUtf8(c.name));
        EXPECT_EQ(OwnerList->GetDistinctFullName(OwnerList->GetFullNameRank(0)),
                  QString::fromUtf8(c.fullName));
        // An owner without a name never carries the suffix, in any edition.
        EXPECT_EQ(OwnerList->GetOwnerName(loaded), "Inconnu");
        EXPECT_EQ(OwnerList->GetOwnerFullName(loaded), "INCONNU\\Inconnu");
    }
    MainLang = nullptr;
}

TEST(ExcludeFolderList, MatchesAnyPartOfThePathIgnoringCaseOnlyWhenActive) {
    TExcludeFolderList list;
    list.SetText(QStringLiteral("temp\r\nCache\ntemp\n"));
    EXPECT_EQ(list.GetText(), QStringLiteral("CACHE\r\nTEMP"));
    EXPECT_FALSE(list.IsExcluded(QStringLiteral("/home/templates/")));
    list.SetActive(true);
    EXPECT_TRUE(list.IsExcluded(QStringLiteral("/home/TEMPLATES/")));
    EXPECT_TRUE(list.IsExcluded(QStringLiteral("/var/cache/")));
    EXPECT_FALSE(list.IsExcluded(QStringLiteral("/home/user/")));
    list.Clear();
    EXPECT_FALSE(list.IsExcluded(QStringLiteral("/var/cache/")));
}

// Sets TZ for one test and restores what it was, so later tests see the zone they started in.
class TimeZoneScope {
  public:
    TimeZoneScope() {
        if (const char* zone = std::getenv("TZ")) FOld = zone;
    }
    ~TimeZoneScope() {
        if (FOld)
            setenv("TZ", FOld->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    void Set(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

  private:
    std::optional<std::string> FOld;
};

TEST(DateTime, UnixTimesBecomeLocalDaysTruncatedToMilliseconds) {
    // Europe/Berlin comes from the system's zone data (package tzdata); without it the zone
    // silently reads as UTC.
    ASSERT_TRUE(std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin")) << "install tzdata";
    TimeZoneScope zone;
    zone.Set("UTC");
    tzset();
    EXPECT_DOUBLE_EQ(DateTimeFromUnix(0, 0), 25569.0);
    EXPECT_DOUBLE_EQ(DateTimeFromUnix(86400 + 43200, 999999), 25570.5);
    const double withMs = DateTimeFromUnix(0, 1999999);
    EXPECT_NEAR((withMs - 25569.0) * 86400000.0, 1.0, 1e-3);
    // 1899-12-29 06:00 counts backwards with a forward time of day.
    EXPECT_DOUBLE_EQ(DateTimeFromUnix(-25570LL * 86400 + 6 * 3600, 0), -1.25);
    zone.Set("Europe/Berlin");
    // Winter +1 h, summer +2 h; the cache must not blur the two.
    const int64_t winter = 1700000000; // 2023-11-14 22:13:20 UTC
    const int64_t summer = 1690000000; // 2023-07-22 04:26:40 UTC
    EXPECT_NEAR(std::fmod(DateTimeFromUnix(winter, 0), 1.0) * 24, 23 + 13.0 / 60 + 20.0 / 3600, 1e-6);
    EXPECT_NEAR(std::fmod(DateTimeFromUnix(summer, 0), 1.0) * 24, 6 + 26.0 / 60 + 40.0 / 3600, 1e-6);
}

TEST(DateTime, StampsOutsideTheYearsKeptAreUnknown) {
    TimeZoneScope zone;
    zone.Set("UTC");
    const struct {
        int64_t seconds;
        double value;
    } cases[] = {
        {-11644473600, -109205.0},                   // 1601-01-01 00:00
        {-11644473601, 0},                           // a second earlier
        {253402300799, 2958465.0 + 86399.0 / 86400}, // 9999-12-31 23:59:59
        {253402300800, 0},                           // 10000-01-01
        {884541340800, 0},                           // the year 30000, as touch makes it
        {int64_t{1} << 50, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DateTimeFromUnix(c.seconds, 0), c.value) << c.seconds;
    EXPECT_EQ(BoundedDateTime(std::nan("")), 0);
}

} // namespace
} // namespace qm
