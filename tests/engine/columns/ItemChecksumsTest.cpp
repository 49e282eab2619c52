// The hash command's computation on real files: digests against md5sum and zlib, the
// extension each item ends with, reuse without reading, unreadable files and cancelling.
#include "engine/columns/ItemChecksums.h"
#include "DiskTreeSupport.h"
#include "Patience.h"
#include "QtGTestPrinters.h"
#include "core/items/ItemExtension.h"
#include "core/scanning/ProgressManager.h"
#include "core/streams/MD5.h"
#include "engine/columns/ItemColumns.h"

#include <QProcess>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <typeinfo>

namespace qm {
namespace {

// md5sum's answer for the bytes, handed over on its input (names need not be UTF-8).
QString Md5sumOf(const std::string& content) {
    QProcess md5sum;
    md5sum.start(QStringLiteral("/usr/bin/md5sum"), {});
    md5sum.write(content.data(), static_cast<qint64>(content.size()));
    md5sum.closeWriteChannel();
    if (!md5sum.waitForFinished(test::WaitLimitMs())) return {};
    return QString::fromLatin1(md5sum.readAllStandardOutput().left(32)).toUpper();
}

QString ZlibCRCOf(const std::string& content) {
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(content.data()),
                            static_cast<uInt>(content.size()));
    return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
}

// The texts the MD5 (34) and CRC32 (33) columns show for an item (empty: not computed).
QString MD5Text(TItem* item) {
    return ItemColumnText(*ColumnList, 34, item, nullptr);
}

QString CRCText(TItem* item) {
    return ItemColumnText(*ColumnList, 33, item, nullptr);
}

// A progress window that cancels once asked `polls` more times after the progress texts
// first named `trigger`; it counts every poll.
class CancelInside : public TUnseenProgressWindow {
  public:
    CancelInside(QString trigger, int polls) : FTrigger(std::move(trigger)), FPolls(polls) {}
    void SetTexts(const QString&, const QString& line1, const QString&) override {
        if (line1.contains(FTrigger)) FArmed = true;
    }
    bool IsCancelled() const override {
        ++Polls;
        return FArmed && --FPolls < 0;
    }
    mutable int Polls = 0;

  private:
    QString FTrigger;
    bool FArmed = false;
    mutable int FPolls;
};

class ItemChecksums : public EngineTest, protected DiskTree {
  protected:
    void TearDown() override { ProgressManager = nullptr; }

    static std::string PathOf(const TItem* item) { return item->GetFullPathUTF8(); }

    TProgressManager manager_;
};

TEST_F(ItemChecksums, EveryFileBelowTheItemsAgreesWithMd5sumAndZlib) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"a.bin", Bytes(100000, 1)},          {"sub/b.bin", Bytes(32768, 2)},
        {"sub/empty", std::string()},         {"sub/blank name.txt", "123456789"},
        {"raw\xFF\xFE.bin", Bytes(70000, 3)},
    };
    for (const int32_t types : {1, 2, 3}) {
        SCOPED_TRACE(types);
        DiskTree disk; // fresh files without extensions
        std::vector<TItem*> items;
        for (const auto& [path, content] : files)
            items.push_back(disk.File(path, content));
        TFolderItem* root = items[0]->GetParent();
        root->RecomputeTotals();
        ProgressManager = &manager_;

        TItemChecksums run(types);
        EXPECT_TRUE(run.Run({root}));
        EXPECT_EQ(manager_.Max(), 5);
        EXPECT_EQ(manager_.Position(), 5);
        EXPECT_EQ(run.HashedCount(), 5);
        EXPECT_EQ(run.UnreadableCount(), 0);
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(files[i].first);
            // A readable empty file has a real digest, and its CRC-32 of 0 reads "00000000".
            EXPECT_EQ(MD5Text(items[i]), (types & 1) ? Md5sumOf(files[i].second) : QString());
            EXPECT_EQ(CRCText(items[i]), (types & 2) ? ZlibCRCOf(files[i].second) : QString());
        }
        EXPECT_EQ(CRCText(items[3]), (types & 2) ? QStringLiteral("CBF43926") : QString());
        EXPECT_EQ(CRCText(items[2]), (types & 2) ? QStringLiteral("00000000") : QString());
    }
}

// The extension an item ends with, by the types asked and the extension it had. Held values
// are fakes no file has: seeing them afterwards proves they were reused. A row that needs no
// reading runs on a path with no file behind it, so a read would show as a failure.
TEST_F(ItemChecksums, ExtensionsAfterwardsByTypesAndWhatTheItemHeld) {
    enum Kind { None, Dup, DupMD5, DupMD5CRC, CRC, MD5, MD5CRC };
    enum Value { Empty, Held, Real };
    const struct {
        int32_t types;
        Kind before;
        Kind after;
        Value md5;
        Value crc;
    } cases[] = {
        {2, None, CRC, Empty, Real},        {2, Dup, DupMD5CRC, Empty, Real},
        {2, DupMD5, DupMD5CRC, Held, Real}, {2, DupMD5CRC, DupMD5CRC, Held, Held},
        {2, CRC, CRC, Empty, Held},         {2, MD5, MD5CRC, Held, Real},
        {2, MD5CRC, MD5CRC, Held, Held},

        {1, None, MD5, Real, Empty},        {1, Dup, DupMD5, Real, Empty},
        {1, DupMD5, DupMD5, Held, Empty},   {1, DupMD5CRC, DupMD5CRC, Held, Held},
        {1, CRC, MD5CRC, Real, Held},       {1, MD5, MD5, Held, Empty},
        {1, MD5CRC, MD5CRC, Held, Held},

        {3, None, MD5CRC, Real, Real},      {3, Dup, DupMD5CRC, Real, Real},
        {3, DupMD5, DupMD5CRC, Real, Real}, {3, DupMD5CRC, DupMD5CRC, Held, Held},
        {3, CRC, MD5CRC, Real, Real},       {3, MD5, MD5CRC, Real, Real},
        {3, MD5CRC, MD5CRC, Held, Held},
    };
    const MD5Digest heldMD5{0xAB, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const uint32_t heldCRC = 0x12345678u;
    const uint32_t heldHead = 0x0BADF00Du;
    const std::string content = Bytes(50000, 9);
    const std::type_info* classes[] = {nullptr,
                                       &typeid(TDupItemExtension),
                                       &typeid(TDupMD5ItemExtension),
                                       &typeid(TDupMD5CRCItemExtension),
                                       &typeid(TCRCItemExtension),
                                       &typeid(TMD5ItemExtension),
                                       &typeid(TMD5CRCItemExtension)};

    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "types " << c.types << ", before " << c.before);
        TItem* file = File("f" + std::to_string(&c - cases), content);
        const QString realMD5 = Md5sumOf(content);
        const QString realCRC = ZlibCRCOf(content);
        const bool reads = c.md5 == Real || c.crc == Real;
        if (!reads) std::filesystem::remove(PathOf(file));

        TItemExtension* ext = nullptr;
        switch (c.before) {
        case None:
            break;
        case Dup:
            ext = new TDupItemExtension;
            break;
        case DupMD5:
            ext = new TDupMD5ItemExtension;
            break;
        case DupMD5CRC:
            ext = new TDupMD5CRCItemExtension;
            break;
        case CRC:
            ext = new TCRCItemExtension;
            break;
        case MD5:
            ext = new TMD5ItemExtension;
            break;
        case MD5CRC:
            ext = new TMD5CRCItemExtension;
            break;
        }
        if (auto* dup = dynamic_cast<TDupItemExtension*>(ext)) dup->DupGroup = 7;
        if (auto* dup = dynamic_cast<TDupMD5ItemExtension*>(ext)) {
            dup->HeadCRC = heldHead;
            dup->MD5 = heldMD5;
        }
        if (auto* e = dynamic_cast<TMD5ItemExtension*>(ext)) e->MD5 = heldMD5;
        if (auto* e = dynamic_cast<TDupMD5CRCItemExtension*>(ext)) e->CRC = heldCRC;
        if (auto* e = dynamic_cast<TCRCItemExtension*>(ext)) e->CRC = heldCRC;
        if (auto* e = dynamic_cast<TMD5CRCItemExtension*>(ext)) e->CRC = heldCRC;
        if (ext) file->AttachExtension(ext);

        TItemChecksums run(c.types);
        EXPECT_EQ(run.HashFile(file), TItemChecksums::Outcome::Hashed);
        const TItemExtension* after = file->GetExtension();
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(typeid(*after), *classes[c.after]) << typeid(*after).name();
        const QString md5[] = {QString(), TMD5::DigestToHex(heldMD5), realMD5};
        const QString crc[] = {QString(), QStringLiteral("12345678"), realCRC};
        EXPECT_EQ(MD5Text(file), md5[c.md5]);
        EXPECT_EQ(CRCText(file), crc[c.crc]);
        // A duplicate extension keeps its group, so the duplicate list keeps its banding.
        if (auto* dup = dynamic_cast<const TDupItemExtension*>(after)) {
            EXPECT_EQ(dup->DupGroup, 7);
        }
        if (auto* dup = dynamic_cast<const TDupMD5ItemExtension*>(after)) {
            EXPECT_EQ(dup->HeadCRC, c.before == Dup ? 0u : heldHead);
        }
    }
}

// No kind asked (or only unknown bits): no extension appears on any file.
TEST_F(ItemChecksums, NoKindAskedAttachesNothing) {
    TItem* file = File("f", "abc");
    for (const int32_t types : {0, 4, 8}) {
        TItemChecksums run(types);
        EXPECT_TRUE(run.Run({root_.get()}));
        EXPECT_EQ(file->GetExtension(), nullptr) << types;
    }
}

// What cannot be read as a regular file gets no checksum and is counted; it keeps what it
// had. A FIFO must not block the run.
TEST_F(ItemChecksums, UnreadableFilesKeepNoChecksumAndAreCounted) {
    TItem* target = File("target", Bytes(5000, 4));
    std::vector<TItem*> unreadable = {AddFileItem(root_.get(), "missing", 10)};
    TItem* link = AddFileItem(root_.get(), "link", 5000);
    ASSERT_EQ(::symlink(PathOf(target).c_str(), PathOf(link).c_str()), 0);
    unreadable.push_back(link);
    TItem* fifo = AddFileItem(root_.get(), "fifo", 0);
    ASSERT_EQ(::mkfifo(PathOf(fifo).c_str(), 0600), 0);
    unreadable.push_back(fifo);
    TItem* folder = AddFileItem(root_.get(), "folder", 0);
    ASSERT_EQ(::mkdir(PathOf(folder).c_str(), 0700), 0);
    unreadable.push_back(folder);
    TItem* locked = File("locked", Bytes(5000, 5));
    ::chmod(PathOf(locked).c_str(), 0);
    if (::access(PathOf(locked).c_str(), R_OK) != 0) unreadable.push_back(locked); // root reads anyway
    // Opens fine as a regular file, then every read fails: nothing of a prefix may stay.
    auto proc = NewRootFolder("/proc/self");
    struct stat info {};
    if (::stat("/proc/self/mem", &info) == 0 && S_ISREG(info.st_mode))
        unreadable.push_back(AddFileItem(proc.get(), "mem", 4096));
    auto* grouped = new TDupItemExtension;
    grouped->DupGroup = 3;
    unreadable[0]->AttachExtension(grouped);

    for (const int32_t types : {1, 2, 3}) {
        SCOPED_TRACE(types);
        TItemChecksums run(types);
        EXPECT_TRUE(run.Run(unreadable));
        EXPECT_EQ(run.UnreadableCount(), static_cast<int64_t>(unreadable.size()));
        EXPECT_EQ(run.HashedCount(), 0);
        for (TItem* item : unreadable) {
            SCOPED_TRACE(item->GetFullPathUTF8());
            EXPECT_EQ(MD5Text(item), QString());
            EXPECT_EQ(CRCText(item), QString());
        }
        EXPECT_EQ(unreadable[0]->GetExtension(), grouped);
        EXPECT_EQ(grouped->DupGroup, 3);
        for (size_t i = 1; i < unreadable.size(); ++i)
            EXPECT_EQ(unreadable[i]->GetExtension(), nullptr);
    }
}

// Cancelling inside a long read stops within a block; the files hashed before keep their
// checksums, the interrupted one and those after it get none.
TEST_F(ItemChecksums, CancelInsideALongFileKeepsWhatWasComputedBefore) {
    const std::string firstContent = Bytes(40000, 6);
    TItem* first = File("a-first", firstContent);
    TItem* big = File("b-big", std::string());
    TItem* last = File("c-last", Bytes(100, 7));
    ASSERT_EQ(::truncate(PathOf(big).c_str(), 1LL << 30), 0); // 32768 blocks, nearly no disk
    ProgressManager = &manager_;
    for (const int32_t types : {1, 2, 3}) {
        SCOPED_TRACE(types);
        for (TItem* item : {first, big, last})
            item->DetachExtension();
        CancelInside window(QStringLiteral("b-big"), 3);
        manager_.SetForm(&window);
        TItemChecksums run(types);
        EXPECT_FALSE(run.Run({first, big, last}));
        manager_.SetForm(nullptr);

        EXPECT_EQ(MD5Text(first), (types & 1) ? Md5sumOf(firstContent) : QString());
        EXPECT_NE(first->GetExtension(), nullptr);
        EXPECT_EQ(big->GetExtension(), nullptr);
        EXPECT_EQ(last->GetExtension(), nullptr);
        EXPECT_EQ(run.HashedCount(), 1);
        EXPECT_EQ(run.UnreadableCount(), 0);
        // Reading the whole file would have polled once per block.
        EXPECT_LT(window.Polls, 20);
    }
}

// A hostile depth of folders is walked without recursion.
TEST_F(ItemChecksums, AVeryDeepChainOfFoldersIsWalked) {
    std::vector<TFolderItem*> chain{root_.get()};
    for (int depth = 0; depth < 100000; ++depth)
        chain.push_back(AddFolderItem(chain.back(), "d"));
    AddFileItem(root_.get(), "missing", 1);
    TItemChecksums run(3);
    EXPECT_TRUE(run.Run({root_.get()}));
    EXPECT_EQ(run.UnreadableCount(), 1);
    // Freed from the bottom up, since freeing a folder frees its children recursively.
    for (size_t i = chain.size() - 1; i > 0; --i) {
        chain[i - 1]->GetChildren().Remove(chain[i]);
        FreeItem(chain[i]);
    }
}

} // namespace
} // namespace qm
