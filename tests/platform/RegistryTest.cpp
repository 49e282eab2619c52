/*
 * Tests TRegistry, which keeps registry-style keys and typed values in one JSON file per root
 * inside a TempConfigDir. The tests cover round trips of each value type, case-insensitive names
 * that keep their first spelling, relative and absolute key paths, copying, deleting and replacing
 * keys, and each root file's access mode. Damaged or unreadable files read as empty and are moved
 * aside to a ".corrupt" name before the next write replaces them. Several tests run TRegistry in
 * child processes from test::StartChild, so a hang, a concurrent writer or another user stays
 * apart from the test run.
 */
#include "platform/settings/Registry.h"

#include "TempConfigDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <limits>
#include <string_view>

namespace qm {
namespace {

using test::TempConfigDir;
using namespace std::literals;

// Shorthand for the root a default TRegistry uses, whose file the checks below read.
constexpr auto CU = RegistryRoot::CurrentUser;

// Every byte value from 0 to 255 once, so the binary round trip covers NUL and the high bytes that
// are not valid UTF-8 on their own.
QByteArray AllBytes() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

TEST(Registry, TypedValuesRoundTripThroughTheFile) {
    TempConfigDir config;
    // The literal is split after \xA4 because the 'c' that follows is a hex digit and would
    // otherwise join the escape.
    const QString text = QString::fromUtf8("C:\\Programme\\Spr\xC3\xA4"
                                           "che\\\xE6\x97\xA5\xE6\x9C\xAC.klf");
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\Test", true));
        registry.WriteString("Text", text);
        // A null QString is stored and read back as an empty string.
        registry.WriteString("Empty", QString());
        registry.WriteInteger("Min", std::numeric_limits<int32_t>::min());
        registry.WriteInteger("Max", std::numeric_limits<int32_t>::max());
        registry.WriteBool("Yes", true);
        registry.WriteBool("No", false);
        registry.WriteBinaryData("Blob", AllBytes());
        // An empty byte array is a value of its own and reads back empty.
        registry.WriteBinaryData("NoBytes", QByteArray());
    }
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\Test", false));
    EXPECT_EQ(registry.ReadString("Text"), text);
    EXPECT_EQ(registry.ReadString("Empty"), QString());
    EXPECT_EQ(registry.ReadInteger("Min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(registry.ReadInteger("Max"), std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(registry.ReadBool("Yes"));
    EXPECT_FALSE(registry.ReadBool("No"));
    EXPECT_EQ(registry.ReadInteger("Yes"), 1); // booleans are the integers 1 and 0
    EXPECT_EQ(registry.ReadBinaryData("Blob"), AllBytes());
    EXPECT_EQ(registry.ReadBinaryData("NoBytes"), QByteArray());

    // Strings are stored as UTF-8 text, binary data as base64 with its type.
    const QByteArray file = TempConfigDir::FileBytes(CU);
    // JSON writes each backslash as two, so the UTF-8 bytes are searched for with every backslash
    // doubled; finding them shows the non-ASCII letters are stored unescaped.
    EXPECT_TRUE(file.contains(text.toUtf8().replace("\\", "\\\\")));
    // A missing step gives an undefined value whose toObject() is empty, so a wrong layout fails
    // the checks below instead of crashing.
    QJsonValue values = QJsonDocument::fromJson(file).object();
    for (const char* step : {"root", "keys", "SOFTWARE", "keys", "Test", "values"})
        values = values.toObject().value(QLatin1String(step));
    const QJsonObject blob = values.toObject().value("Blob").toObject();
    EXPECT_EQ(blob.value("type").toString(), "binary");
    // The data field must equal Qt's own base64 of all 256 bytes.
    EXPECT_EQ(blob.value("data").toString(), QString::fromLatin1(AllBytes().toBase64()));
    EXPECT_EQ(values.toObject().value("Max").toObject().value("type").toString(), "integer");
}

TEST(Registry, RewritingAnUnchangedValueLeavesTheFileAlone) {
    TempConfigDir config;
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\K", true));
    registry.WriteInteger("Width", 800);
    // The file's inode: a write that replaces the file gives a new one, so an unchanged inode
    // shows nothing was rewritten.
    const auto inode = [] {
        struct stat info {};
        ::stat(QFile::encodeName(TempConfigDir::FilePath(CU)), &info);
        return info.st_ino;
    };
    const ino_t before = inode();
    // The same name in other case with the same integer counts as no change.
    registry.WriteInteger("WIDTH", 800);
    EXPECT_EQ(inode(), before);
    registry.WriteString("Width", "800"); // another type is a change
    EXPECT_NE(inode(), before);
}

TEST(Registry, MissingOrMistypedValuesThrow) {
    TempConfigDir config;
    TRegistry registry;
    // Both reading and writing need an open key and throw without one.
    EXPECT_THROW(registry.ReadString("Anything"), ERegistryException); // no key open
    EXPECT_THROW(registry.WriteString("Anything", "x"), ERegistryException);
    ASSERT_TRUE(registry.OpenKey("\\K", true));
    registry.WriteString("Text", "1");
    registry.WriteInteger("Number", 1);
    registry.WriteBinaryData("Blob", "\x01");
    // Each read either names no value or asks for a type other than the stored one; no read
    // converts, not even the string "1" to an integer.
    const std::function<void()> reads[] = {
        [&] { registry.ReadString("Missing"); }, [&] { registry.ReadInteger("Missing"); },
        [&] { registry.ReadInteger("Text"); },   [&] { registry.ReadBool("Text"); },
        [&] { registry.ReadString("Number"); },  [&] { registry.ReadBinaryData("Number"); },
        [&] { registry.ReadInteger("Blob"); },   [&] { registry.ReadString("Blob"); },
    };
    for (const auto& read : reads)
        EXPECT_THROW(read(), ERegistryException);
}

TEST(Registry, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    TempConfigDir config;
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\KZRSoftware", true));
    registry.WriteInteger("FontSize", 8);
    // Writing under another case replaces the value, 8 becomes 9, but the name stays as first
    // written.
    registry.WriteInteger("FONTSIZE", 9);
    EXPECT_EQ(registry.GetValueNames(), QStringList{"FontSize"});
    EXPECT_EQ(registry.ReadInteger("fontsize"), 9);
    EXPECT_TRUE(registry.ValueExists("FONTsize"));

    // Opens the existing keys through differently cased names and adds only Sub.
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\kzrsoftware\\Sub", true));
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE", false));
    // Listing under \SOFTWARE gives the key in the spelling it was created with, not the lowercase
    // one used to open Sub.
    EXPECT_EQ(registry.GetKeyNames(), QStringList{"KZRSoftware"});
    EXPECT_TRUE(registry.KeyExists("\\software\\KZRSOFTWARE\\sub"));
}

TEST(Registry, RelativeAndAbsoluteKeyPaths) {
    TempConfigDir config;
    TRegistry registry;
    // A leading backslash makes a path absolute from the root.
    EXPECT_FALSE(registry.OpenKey("\\A", false)); // missing, not created
    ASSERT_TRUE(registry.OpenKey("A", true));     // relative to the root when no key is open
    ASSERT_TRUE(registry.OpenKey("B\\C", true));  // relative to A
    // CurrentPath gives the open key from the root, without a leading backslash.
    EXPECT_EQ(registry.CurrentPath(), "A\\B\\C");
    EXPECT_TRUE(registry.KeyExists("\\A\\B"));
    EXPECT_FALSE(registry.KeyExists("B")); // relative to A\B\C
    EXPECT_FALSE(registry.OpenKey("Missing", false));
    EXPECT_EQ(registry.CurrentPath(), "A\\B\\C"); // a failed open keeps the open key
    ASSERT_TRUE(registry.OpenKey("\\A", false));
    EXPECT_EQ(registry.CurrentPath(), "A");
    // After CloseKey no key is open: listing gives nothing even though A exists at the root, and
    // relative paths start from the root again.
    registry.CloseKey();
    EXPECT_EQ(registry.CurrentPath(), "");
    EXPECT_TRUE(registry.GetKeyNames().isEmpty());
    EXPECT_TRUE(registry.KeyExists("A\\B"));
}

TEST(Registry, DeleteAndCopyKeys) {
    TempConfigDir config;
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Old\\Preferred\\Deep", true));
    registry.WriteString("Pref0", "/home");
    ASSERT_TRUE(registry.OpenKey("\\Old\\Preferred", false));
    registry.WriteInteger("Count", 1);

    // Copies values and subkeys alike, as the reads of Pref0 under Deep and of Count below show.
    EXPECT_TRUE(registry.CopyKey("\\Old\\Preferred", "\\New\\Preferred"));
    EXPECT_FALSE(registry.CopyKey("\\Old\\Preferred", "\\New\\Preferred")); // target exists
    // A missing source copies nothing and leaves no empty target behind.
    EXPECT_FALSE(registry.CopyKey("\\Old\\Missing", "\\New\\Other"));
    EXPECT_FALSE(registry.KeyExists("\\New\\Other"));
    ASSERT_TRUE(registry.OpenKey("\\New\\Preferred\\Deep", false));
    EXPECT_EQ(registry.ReadString("Pref0"), "/home");
    ASSERT_TRUE(registry.OpenKey("\\New\\Preferred", false));
    EXPECT_EQ(registry.ReadInteger("Count"), 1);
    EXPECT_TRUE(registry.KeyExists("\\Old\\Preferred\\Deep")); // the source stays

    // DeleteValue acts on the open key, \New\Preferred here, and gives false once the value is
    // gone.
    EXPECT_TRUE(registry.DeleteValue("Count"));
    EXPECT_FALSE(registry.DeleteValue("Count"));
    EXPECT_FALSE(registry.ValueExists("Count"));
    // Deleting \Old takes its whole subtree; a second delete finds nothing and gives false.
    EXPECT_TRUE(registry.DeleteKey("\\Old"));
    EXPECT_FALSE(registry.KeyExists("\\Old\\Preferred\\Deep"));
    EXPECT_FALSE(registry.DeleteKey("\\Old"));
}

// Sets only the name and the text, which ReadString reads back below.
RegistryValue StringValue(const QString& name, const QString& text) {
    RegistryValue value;
    value.name = name;
    value.text = text;
    return value;
}

TEST(Registry, ReplacingAKeyDropsItsOldValuesAndSubkeys) {
    TempConfigDir config;
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\App\\preferred\\Sub", true));
    registry.WriteString("Old", "x");
    ASSERT_TRUE(registry.OpenKey("\\App\\preferred", false));
    registry.WriteString("Pref0", "1/a/");
    registry.WriteString("Pref1", "0/b/");
    registry.WriteInteger("Pref2", 7);

    // The key is named in other case than it was created with; the replacement matches it anyway.
    registry.ReplaceKeyValues("\\App\\Preferred", {StringValue("Pref0", "0/b/")});

    // Old values and subkeys are gone; only the new values are there.
    ASSERT_TRUE(registry.OpenKey("\\App\\Preferred", false));
    // CurrentPath echoes the spelling given to OpenKey, while the file keeps the first spelling,
    // as the JSON check below shows.
    EXPECT_EQ(registry.CurrentPath(), "App\\Preferred");
    EXPECT_EQ(registry.GetValueNames(), QStringList{"Pref0"});
    EXPECT_TRUE(registry.GetKeyNames().isEmpty());
    EXPECT_EQ(registry.ReadString("Pref0"), "0/b/");
    // The key keeps the spelling it was first written with; a missing key is created.
    const auto json = QJsonDocument::fromJson(TempConfigDir::FileBytes(CU)).object();
    EXPECT_TRUE(json["root"].toObject()["keys"].toObject()["App"].toObject()["keys"].toObject().contains(
        "preferred"));
    // An empty list on a missing key leaves an empty key in place.
    registry.ReplaceKeyValues("\\New\\Key", {});
    EXPECT_TRUE(registry.KeyExists("\\New\\Key"));
}

TEST(Registry, AReplacementThatCannotBeStoredLeavesTheOldKey) {
    TempConfigDir config;
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\App\\Preferred", true));
    registry.WriteString("Pref0", "1/a/");
    // A folder where the lock file belongs: every change fails, even for root.
    const QString lock = TempConfigDir::FilePath(CU) + ".lock";
    // Any lock file already there is removed first, or mkdir would fail and the case would not be
    // made.
    QFile::remove(lock);
    ASSERT_TRUE(QDir().mkdir(lock));
    // The replacement fails as a whole, so the old value is still there after the throw.
    EXPECT_THROW(registry.ReplaceKeyValues("\\App\\Preferred", {StringValue("Pref0", "0/b/")}),
                 ERegistryException);
    EXPECT_EQ(registry.ReadString("Pref0"), "1/a/");
}

TEST(Registry, ReadOnlyKeysRefuseWrites) {
    TempConfigDir config;
    TRegistry registry(RegistryRoot::LocalMachine);
    // A read-only open of a missing key gives false rather than creating it; with no key open the
    // relative path starts at the root.
    EXPECT_FALSE(registry.OpenKeyReadOnly("SOFTWARE\\KZRSoftware\\SkinPack"));
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\KZRSoftware\\SkinPack", true));
    registry.WriteString("Path", "/usr/share/skins");
    ASSERT_TRUE(registry.OpenKeyReadOnly("\\SOFTWARE\\KZRSoftware\\SkinPack"));
    EXPECT_EQ(registry.ReadString("Path"), "/usr/share/skins");
    // A write through a read-only key throws, while DeleteValue only gives false; neither changes
    // the stored value.
    EXPECT_THROW(registry.WriteString("Path", "/tmp"), ERegistryException);
    EXPECT_FALSE(registry.DeleteValue("Path"));
    EXPECT_EQ(registry.ReadString("Path"), "/usr/share/skins");
}

TEST(Registry, RootsAreSeparateFilesWithTheirOwnAccess) {
    TempConfigDir config;
    for (const RegistryRoot root :
         {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine, RegistryRoot::ClassesRoot}) {
        TRegistry registry(root);
        ASSERT_TRUE(registry.OpenKey("\\Key", true));
        registry.WriteInteger("Root", static_cast<int>(root));
    }
    // Sorted by name for the comparison; each root has a file named after it.
    QStringList files = QDir(config.Path()).entryList({"*.json"}, QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{"ClassesRoot.json", "CurrentUser.json", "LocalMachine.json"}));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(TempConfigDir::FilePath(RegistryRoot::LocalMachine)), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u); // everybody reads machine settings, only the owner writes
    ASSERT_EQ(::stat(QFile::encodeName(TempConfigDir::FilePath(RegistryRoot::CurrentUser)), &info), 0);
    // The user's own settings are readable by the owner only.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(Registry, ARelativeSettingsFolderIsMadeAbsolute) {
    TempConfigDir config;
    // A relative settings folder in the environment is resolved against the current working
    // folder, here giving <cwd>/relative/config/LocalMachine.json.
    qputenv("QUARRYMAPPER_CONFIG_DIR", "relative/config");
    EXPECT_EQ(RegistryFilePath(RegistryRoot::LocalMachine),
              QDir::current().absoluteFilePath("relative/config/LocalMachine.json"));
}

// Files that cannot be fully understood read as empty (or without the bad entries) and are kept
// aside, byte for byte, before the first write replaces them.
TEST(Registry, DamagedFilesReadAsEmptyAndAreKeptAside) {
    // keyReadable tells whether \K can still be opened from the damaged file: only the last case
    // keeps its good entries.
    const struct {
        std::string_view bytes;
        bool keyReadable;
    } cases[] = {
        {"{\"root\": {\"keys\": {\"K\": {\"values\": {\"A\": "sv, false}, // cut short
        {"\x00\xFF garbage"sv, false},                                    // not JSON
        {"[1, 2]"sv, false},                                              // not an object
        {"{\"root\": {\"keys\": {\"K\": {\"values\": {\"A\": {\"type\": \"integer\", \"data\": 1.5},"
         " \"B\": {\"type\": \"string\", \"data\": \"kept\"}}}}}}"sv,
         true}, // one bad value among good ones
    };
    // Each case gets a fresh TempConfigDir, so the ".corrupt" name is free and the checks see only
    // this case's copy.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        TempConfigDir config;
        const QByteArray bytes(c.bytes.data(), static_cast<qsizetype>(c.bytes.size()));
        // Puts the damaged bytes in place of the current user's file before any TRegistry reads
        // it.
        TempConfigDir::SetFileBytes(CU, bytes);
        TRegistry registry;
        EXPECT_EQ(registry.OpenKey("\\K", false), c.keyReadable);
        if (c.keyReadable) {
            EXPECT_EQ(registry.ReadString("B"), "kept");
            // A, an integer holding 1.5, is dropped as a bad entry while B beside it is kept.
            EXPECT_THROW(registry.ReadInteger("A"), ERegistryException);
        }
        // Creating the key and writing C is the first write, which moves the damaged bytes aside
        // under ".corrupt", unchanged.
        ASSERT_TRUE(registry.OpenKey("\\K", true));
        registry.WriteInteger("C", 3);
        QFile aside(TempConfigDir::FilePath(CU) + ".corrupt");
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), bytes);
        EXPECT_EQ(registry.ReadInteger("C"), 3);
        registry.WriteInteger("D", 4); // the new file is sound: nothing more is set aside
        // A second damaged copy would go to ".corrupt.1"; its absence shows the rewritten file
        // read as sound.
        EXPECT_FALSE(QFile::exists(TempConfigDir::FilePath(CU) + ".corrupt.1"));
    }
}

// A settings file that exists but is no file to read (a FIFO, a link loop) is damaged too:
// reading it never blocks (the context-menu extension reads the machine's settings the same
// way) and the next write keeps it aside, as it was, before a new file takes its name. A child
// process does the reading, so a hang ends the child rather than the test run.
TEST(Registry, AnUnreadableThingInPlaceOfTheFileIsKeptAsideWithoutBlocking) {
    struct Case {
        const char* name;
        std::function<int(const QByteArray& path)> make;
        mode_t kind; // what is found aside
    };
    const Case cases[] = {
        {"a FIFO", [](const QByteArray& path) { return ::mkfifo(path.constData(), 0600); }, S_IFIFO},
        {"a link loop",
         [](const QByteArray& path) {
             // Two links naming each other; the results are joined with '|' so both calls are
             // made, and the sum is 0 only when both gave 0.
             return ::symlink((path + ".other").constData(), path.constData()) |
                    ::symlink(path.constData(), (path + ".other").constData());
         },
         S_IFLNK},
    };
    for (const Case& c : cases)
        for (const RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
            SCOPED_TRACE(c.name);
            TempConfigDir config;
            // The folder must exist before a FIFO or link can be made at the file's place.
            QDir().mkpath(QFileInfo(TempConfigDir::FilePath(root)).path());
            const QByteArray path = QFile::encodeName(TempConfigDir::FilePath(root));
            ASSERT_EQ(c.make(path), 0);
            // The numbers the child returns tell which step failed: 1 if the damaged file showed a
            // key, 2 if the key could not be created, 3 if C did not read back.
            const pid_t child = test::StartChild([root] {
                ::alarm(30); // only a hang takes this long
                TRegistry registry(root);
                if (registry.OpenKey("\\K", false)) return 1;
                if (!registry.OpenKey("\\K", true)) return 2;
                registry.WriteInteger("C", 3);
                return registry.ReadInteger("C") == 3 ? 0 : 3;
            });
            ASSERT_EQ(test::WaitChild(child), 0);
            struct stat info {};
            // lstat looks at the aside entry itself, so a moved link is seen as a link rather than
            // followed into its loop.
            ASSERT_EQ(::lstat((path + ".corrupt").constData(), &info), 0);
            EXPECT_EQ(info.st_mode & S_IFMT, c.kind);
            // A new regular file now holds the settings under the original name.
            ASSERT_EQ(::lstat(path.constData(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode));
        }
}

// A settings file kept elsewhere (with the user's other settings) and linked in place stays a
// link: the file it names is replaced, private as the settings are.
TEST(Registry, ALinkedSettingsFileStaysALink) {
    TempConfigDir config;
    QDir().mkpath(config.Path() + "/elsewhere");
    const QByteArray real = QFile::encodeName(config.Path() + "/elsewhere/settings.json");
    const QByteArray path = QFile::encodeName(TempConfigDir::FilePath(CU));
    ASSERT_EQ(::symlink(real.constData(), path.constData()), 0); // dangling until the first write
    // Two rounds: the first write creates the target through the dangling link, the second
    // replaces a target that now exists.
    for (const int value : {1, 2}) {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey("\\K", true));
        registry.WriteInteger("V", value);
        struct stat info {};
        ASSERT_EQ(::lstat(path.constData(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode));
        // stat follows the link to its target, which gets the private 0600 mode of user settings.
        ASSERT_EQ(::stat(real.constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        EXPECT_EQ(registry.ReadInteger("V"), value);
    }
    // The dangling link was not taken as damage, so nothing was set aside.
    EXPECT_FALSE(QFile::exists(TempConfigDir::FilePath(CU) + ".corrupt"));
}

TEST(Registry, EarlierDamagedCopiesAreNotReplaced) {
    TempConfigDir config;
    // Each round puts new damaged bytes in place and opens \K for creation, which rewrites the
    // file and sets the damaged bytes aside.
    for (const QByteArray& bytes : {QByteArray("first {"), QByteArray("second {")}) {
        TempConfigDir::SetFileBytes(CU, bytes);
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey("\\K", true));
    }
    // The second damaged copy goes to ".corrupt.1" because ".corrupt" already holds the first.
    QFile first(TempConfigDir::FilePath(CU) + ".corrupt"), second(TempConfigDir::FilePath(CU) + ".corrupt.1");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "first {");
    EXPECT_EQ(second.readAll(), "second {");
}

TEST(Registry, ConcurrentWritersFromSeveralProcessesLoseNothing) {
    TempConfigDir config;
    // Three writers of 40 values each: names W0_0 to W2_39, where writer 2's value 5 is 2005.
    constexpr int Writers = 3;
    constexpr int ValuesEach = 40;
    pid_t children[Writers];
    for (int writer = 0; writer < Writers; ++writer) {
        // Each writer is a separate process, so only what they share through the file and its lock
        // keeps all the values together.
        children[writer] = test::StartChild([writer] {
            TRegistry registry;
            if (!registry.OpenKey("\\Shared", true)) return 1;
            for (int i = 0; i < ValuesEach; ++i)
                registry.WriteInteger(QStringLiteral("W%1_%2").arg(writer).arg(i), writer * 1000 + i);
            return 0;
        });
    }
    for (const pid_t child : children)
        EXPECT_EQ(test::WaitChild(child), 0);

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Shared", false));
    // All 120 names are present, so no writer's rewrite dropped another's values.
    EXPECT_EQ(registry.GetValueNames().size(), Writers * ValuesEach);
    for (int writer = 0; writer < Writers; ++writer)
        for (int i = 0; i < ValuesEach; ++i)
            EXPECT_EQ(registry.ReadInteger(QStringLiteral("W%1_%2").arg(writer).arg(i)), writer * 1000 + i);
}

TEST(Registry, AnotherUserCannotWriteTheMachineSettings) {
    // The child started below with true must switch to another user, which only root can do.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to another user";
    TempConfigDir config;
    config.OpenToOthers();
    {
        TRegistry machine(RegistryRoot::LocalMachine);
        // Root writes the machine value before the child starts.
        ASSERT_TRUE(machine.OpenKey("\\SOFTWARE\\KZRSoftware\\QuarrymapperPro4", true));
        machine.WriteString("Path", "/opt/quarrymapper/quarrymapperpro");
    }
    const pid_t child = test::StartChild(
        [] {
            // Each refusal the other user must meet has its own return code, 10 to 15, so the
            // failing step shows in the exit status.
            TRegistry machine(RegistryRoot::LocalMachine);
            if (machine.OpenKey("\\SOFTWARE\\KZRSoftware\\Other", true)) return 10; // cannot create
            if (!machine.OpenKeyReadOnly("\\SOFTWARE\\KZRSoftware\\QuarrymapperPro4")) return 11;
            if (machine.ReadString("Path") != "/opt/quarrymapper/quarrymapperpro") return 12;
            // Opening the existing key for writing is allowed; the write itself must throw.
            if (!machine.OpenKey("\\SOFTWARE\\KZRSoftware\\QuarrymapperPro4", false)) return 13;
            try {
                machine.WriteString("Path", "/tmp/evil");
                return 14;
            } catch (const ERegistryException&) {
            }
            // Deleting the whole \SOFTWARE tree must give false.
            return machine.DeleteKey("\\SOFTWARE") ? 15 : 0;
        },
        true);
    EXPECT_EQ(test::WaitChild(child), 0);
    // Back in the test process, the value is still the one root wrote.
    TRegistry machine(RegistryRoot::LocalMachine);
    ASSERT_TRUE(machine.OpenKeyReadOnly("\\SOFTWARE\\KZRSoftware\\QuarrymapperPro4"));
    EXPECT_EQ(machine.ReadString("Path"), "/opt/quarrymapper/quarrymapperpro");
}

} // namespace
} // namespace qm
