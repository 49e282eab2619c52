/*
 * Exercises the stream layer: length-prefixed string records in memory streams, packed dates, the
 * CRC-tracking file stream over paths and over borrowed descriptors, and the zlib decompression
 * stream. Failures are checked by exception type: EStreamError, EReadError or EFOpenError. File
 * tests run in the fixture's QTemporaryDir. The FIFO test uses a helper writer blocked on the FIFO
 * to tell whether the refused open released it. Compressed builds zlib input, and ReadAll drains
 * any stream in 1000-byte blocks.
 */
#include "core/streams/CRC32.h"
#include "core/streams/CRCFileStream.h"
#include "core/streams/MemoryStream.h"
#include "core/streams/StreamUtils.h"
#include "core/streams/ZDecompressionStream.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "QtGTestPrinters.h"
#include "WaitingFifoWriter.h"

namespace qm {
namespace {

TEST(TStreamUtils, StringsRoundTripWithTheShortAndLongLengthForms) {
    struct Case {
        qsizetype length;
        qsizetype recordSize;
    };
    // Each case is a string length and its expected record size. Up to 126 bytes the length takes
    // one byte (126 gives 127). From 127 on, the long form adds three bytes (127 gives 130, 65535
    // gives 65538). The empty string still writes its one length byte.
    const Case cases[] = {{0, 1}, {126, 127}, {127, 130}, {128, 131}, {65535, 65538}};
    for (const Case& c : cases) {
        const QByteArray bytes(c.length, 'x');
        TMemoryStream stream;
        TStreamUtils::WriteString(stream, bytes);
        EXPECT_EQ(stream.Size(), c.recordSize) << c.length;
        // Rewind before reading back; the position must end at the size, so ReadString consumes
        // exactly one record.
        stream.Seek(0, SeekOrigin::Begin);
        EXPECT_EQ(TStreamUtils::ReadString(stream), bytes) << c.length;
        EXPECT_EQ(stream.Position(), stream.Size());
    }
}

TEST(TStreamUtils, WideStringsAreUtf8) {
    TMemoryStream stream;
    const QString text = QStringLiteral("Größe \u65E5\U0001F600");
    TStreamUtils::WriteWideString(stream, text);
    // mid(1) skips the short-form length byte; the rest must be exactly the UTF-8 bytes, including
    // the four-byte form of the character beyond U+FFFF.
    EXPECT_EQ(stream.Data().mid(1), text.toUtf8());
    stream.Seek(0, SeekOrigin::Begin);
    EXPECT_EQ(TStreamUtils::ReadWideString(stream), text);
}

TEST(TStreamUtils, RefusesOverlongStringsWithoutWritingAnything) {
    TMemoryStream stream;
    // 65536 is one past the largest two-byte length, 65535, so the write throws; the size staying
    // 0 shows the check comes before any byte is written.
    EXPECT_THROW(TStreamUtils::WriteString(stream, QByteArray(65536, 'x')), EStreamError);
    EXPECT_EQ(stream.Size(), 0);
}

TEST(TStreamUtils, TruncatedStringsThrowReadErrors) {
    const QByteArray records[] = {
        QByteArray(), // no length byte
        QByteArray("\x05"
                   "abc",
                   4),             // short form, two bytes missing
        QByteArray("\x7f\x10", 2), // long form without its full length
        QByteArray("\x7f\xff\xff"
                   "abc",
                   6), // declares 65535 bytes, holds 3
    };
    // Every truncation, wherever it falls, must surface as EReadError and not as a short string.
    for (const QByteArray& record : records) {
        TMemoryStream stream(record);
        EXPECT_THROW(TStreamUtils::ReadString(stream), EReadError) << record.toHex().constData();
    }
}

TEST(TStreamUtils, DecodesPackedDates) {
    // The day count sits above bit 17 and the seconds of the day in the low 17 bits. Zero decodes
    // to 29000.0, and 10000 days plus 43200 of 86400 seconds give 29000 + 10000 + 0.5 = 39000.5.
    EXPECT_DOUBLE_EQ(TStreamUtils::DecodePackedDate(0), 29000.0);
    // Day 10000 after the base, 12:00:00.
    EXPECT_DOUBLE_EQ(TStreamUtils::DecodePackedDate(10000u << 17 | 43200u), 39000.5);
}

class FileStreamTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // Paths inside the fixture's temporary folder, so each test's files vanish with it.
    std::string PathOf(const char* name) const {
        return (dir.path() + QLatin1Char('/') + name).toStdString();
    }
};

TEST_F(FileStreamTest, CountsOnlyBytesWrittenAfterStartCRC) {
    const std::string path = PathOf("sealed.bin");
    const QByteArray body("the body that the checksum covers");
    {
        TCRCFileStream stream(path, FileMode::Create);
        stream.WriteU32(0xDEADBEEF);
        // The 4-byte header written before StartCRC is outside the checksum: GetCRC must equal the
        // CRC of the body alone, while the size counts both.
        stream.StartCRC();
        stream.WriteBuffer(body.constData(), body.size());
        EXPECT_EQ(stream.GetCRC(), CRC32Of(body.constData(), body.size()));
        EXPECT_EQ(stream.Size(), 4 + body.size());
    }
    TCRCFileStream reader(path, FileMode::OpenRead);
    EXPECT_EQ(reader.ReadU32(), 0xDEADBEEFu);
    // ComputeRestCRC covers the bytes from the current position, just after the header, to the
    // end, and leaves the position there; a further read therefore throws EReadError.
    EXPECT_EQ(reader.ComputeRestCRC(), CRC32Of(body.constData(), body.size()));
    EXPECT_EQ(reader.Position(), reader.Size());
    EXPECT_THROW(reader.ReadU8(), EReadError);
}

TEST_F(FileStreamTest, RestCRCReadsInBlocksAcrossLargeFiles) {
    const std::string path = PathOf("large.bin");
    QByteArray data(100000, Qt::Uninitialized);
    // i * 7 cut to a char gives a varying pattern, so a block read twice or skipped would change
    // the CRC.
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    {
        TCRCFileStream stream(path, FileMode::Create);
        stream.WriteBuffer(data.constData(), data.size());
    }
    TCRCFileStream reader(path, FileMode::OpenRead);
    // Starting at offset 20 checks that the rest CRC begins at the position and not at the file
    // start, across all 100000 bytes.
    reader.Seek(20, SeekOrigin::Begin);
    EXPECT_EQ(reader.ComputeRestCRC(), CRC32Of(data.constData() + 20, data.size() - 20));
}

TEST_F(FileStreamTest, OpenFailuresThrow) {
    // The three failures are a missing file, a folder opened as a file, and a file to be created
    // in a folder that does not exist.
    EXPECT_THROW(TCRCFileStream(PathOf("missing"), FileMode::OpenRead), EFOpenError);
    EXPECT_THROW(TCRCFileStream(dir.path().toStdString(), FileMode::OpenRead), EFOpenError);
    EXPECT_THROW(TCRCFileStream(PathOf("no/such/folder"), FileMode::Create), EFOpenError);
}

// A saved scan the user names may be a FIFO another program waits to write into: it is refused
// without being opened, so that program is not let go on to write to no reader.
TEST_F(FileStreamTest, AFifoIsRefusedWithoutLettingItsWriterGo) {
    const std::string fifo = PathOf("scan.qmf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    test::WaitingFifoWriter writer(fifo);
    // The writer blocks in its open until a reader appears; if it could not be left waiting, the
    // test is skipped rather than failed.
    if (!writer.Waiting()) GTEST_SKIP() << writer.Why();
    EXPECT_THROW(TCRCFileStream(fifo, FileMode::OpenRead), EFOpenError);
    // Finish returning false means the writer is still blocked, so the refused stream never opened
    // the FIFO for reading.
    EXPECT_FALSE(writer.Finish()) << "opening the stream let the writer waiting on the FIFO go on";
}

TEST_F(FileStreamTest, AReaderKeepsWritersOut) {
    const std::string path = PathOf("shared.bin");
    { TFileStream create(path, FileMode::Create); }
    TFileStream reader(path, FileMode::OpenRead);
    TFileStream secondReader(path, FileMode::OpenRead);
    // Two readers may share the file, but opening it with Create while a reader holds it throws
    // EFOpenError.
    EXPECT_THROW(TFileStream(path, FileMode::Create), EFOpenError);
}

// A stream over a descriptor it borrows writes, seeks and syncs through it, names the file its
// owner gives in messages, and leaves closing to the owner.
TEST_F(FileStreamTest, ABorrowedDescriptorStaysItsOwners) {
    const std::string path = PathOf("owned.bin");
    // O_EXCL ensures the test works on a file it has just created itself.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    {
        TCRCFileStream stream(fd, "chosen.qmf");
        // A zero placeholder comes first and the CRC covers only "body"; the stream then seeks
        // back and overwrites the placeholder with the CRC, so the file holds 4 CRC bytes and 4
        // body bytes, 8 in all.
        stream.WriteU32(0);
        stream.StartCRC();
        stream.WriteBuffer("body", 4);
        stream.Seek(0, SeekOrigin::Begin);
        stream.WriteU32(stream.GetCRC());
        stream.Sync();
        stream.Close();
        // fcntl with F_GETFD succeeds only on an open descriptor, so this shows that Close leaves
        // fd open.
        EXPECT_GE(::fcntl(fd, F_GETFD), 0) << "Close let go of the descriptor without closing it";
    }
    EXPECT_GE(::fcntl(fd, F_GETFD), 0) << "the stream's end left the descriptor open";
    ASSERT_EQ(::close(fd), 0);
    TCRCFileStream reader(path, FileMode::OpenRead);
    EXPECT_EQ(reader.ReadU32(), CRC32Of("body", 4));
    EXPECT_EQ(reader.Size(), 8);

    // A descriptor opened for reading only: the write fails, naming the owner's file.
    const int readOnly = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(readOnly, 0);
    try {
        // WriteU8 fails on the read-only descriptor, and the message must quote the name given to
        // the constructor.
        TFileStream stream(readOnly, "chosen.qmf");
        stream.WriteU8(1);
        ADD_FAILURE() << "a write to a read-only descriptor passed";
    } catch (const EStreamError& error) {
        EXPECT_NE(std::string(error.what()).find("\"chosen.qmf\""), std::string::npos) << error.what();
    }
    EXPECT_EQ(::close(readOnly), 0);
}

QByteArray Compressed(const QByteArray& data) {
    // compressBound gives the worst-case size; compress2 at level 9 writes the real size back into
    // size, and the array is shrunk to it.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
              static_cast<uLong>(data.size()), 9);
    out.resize(static_cast<qsizetype>(size));
    return out;
}

QByteArray ReadAll(TStream& stream) {
    QByteArray all;
    char block[1000];
    // Stops as soon as Read returns 0 or less; exceptions thrown by Read reach the caller.
    for (qint64 got; (got = stream.Read(block, sizeof block)) > 0;)
        all.append(block, got);
    return all;
}

TEST(TZDecompressionStream, InflatesInPiecesAndStopsAtTheStreamEnd) {
    QByteArray data;
    for (int i = 0; i < 20000; ++i)
        data += QByteArray::number(i) + ' ';
    // The bytes after the zlib data must not come out: reading stops at the stream's end, the
    // position equals the uncompressed size, and a further Read returns 0.
    TMemoryStream source(Compressed(data) + "trailing bytes");
    TZDecompressionStream stream(source);
    EXPECT_EQ(ReadAll(stream), data);
    EXPECT_EQ(stream.Position(), data.size());
    char byte;
    EXPECT_EQ(stream.Read(&byte, 1), 0);
}

TEST(TZDecompressionStream, BrokenTruncatedAndOversizedDataThrow) {
    QByteArray data;
    for (int i = 0; i < 100000; ++i)
        data += QByteArray::number(i * 7919 % 100003) + ',';
    const QByteArray good = Compressed(data);
    QByteArray flipped = good;
    // XOR with 0x55 corrupts the middle byte of the compressed data.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x55);
    // Each input must throw EStreamError while being drained, not return short data: text with no
    // zlib header, the first half, only the first byte, and the corrupted copy.
    const QByteArray inputs[] = {QByteArray("not zlib at all"), good.left(good.size() / 2), good.left(1),
                                 flipped};
    for (const QByteArray& input : inputs) {
        TMemoryStream source(input);
        TZDecompressionStream stream(source);
        EXPECT_THROW(ReadAll(stream), EStreamError) << input.size();
    }
    TMemoryStream source(good);
    // The second argument caps the output: 1000 bytes is far below the size of data, so reading
    // throws, while a cap equal to the exact size lets everything through.
    TZDecompressionStream capped(source, 1000);
    EXPECT_THROW(ReadAll(capped), EStreamError);
    TMemoryStream exact(good);
    TZDecompressionStream exactCap(exact, data.size());
    EXPECT_EQ(ReadAll(exactCap).size(), data.size());
}

} // namespace
} // namespace qm
