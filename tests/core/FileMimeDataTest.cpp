/*
 * Tests the file side of clipboard and drag data: raw path bytes are turned into a text/uri-list
 * and parsed back, and only some file URIs count as local paths. It also checks the QMimeData that
 * MakeFileMimeData builds for cut, copy and drag, and what ReadFileMimeData recovers from it and
 * from formats other programs offer. Finally it checks how ChooseDropActions picks an action from
 * the modifier keys. Paths are QByteArray throughout, so any byte, including invalid UTF-8 and
 * newlines, must survive.
 */
#include "core/shell/DropActionRule.h"
#include "core/shell/FileMimeData.h"
#include "core/shell/FileUris.h"

#include <QMimeData>

#include <gtest/gtest.h>

namespace qm {
namespace {

// Each path exercises an escape: blanks, CR and LF, and a literal percent that must not turn %41
// into a letter. The rest cover bytes outside UTF-8, URI delimiters and a 5000-byte name.
const QByteArrayList kOddPaths = {
    "/plain/file.txt",
    "/with blank/and  two",
    "/line\nbreak/and\r\nCR LF",
    "/100%/%41 stays %41",
    "/not utf-8 \xff\xfe\x80/\xc3",
    "/utf-8 \xc3\xa9\xe2\x82\xac/#hash?query&amp;",
    "/" + QByteArray(5000, 'l'), // longer than any fixed name buffer
};

TEST(FileUris, PathsRoundTripWholeThroughAUriList) {
    const QByteArray list = UriListOfPaths(kOddPaths);
    // No raw blank and exactly one CRLF per path show that blanks and the newlines inside the
    // third path were escaped; left unescaped, that path's embedded CRLF would raise the count.
    EXPECT_FALSE(list.contains(' '));
    EXPECT_EQ(list.count("\r\n"), kOddPaths.size());
    // Starting at -1 shows that the call wrote the count.
    int rejected = -1;
    EXPECT_EQ(PathsOfUris(UriListLines(list), &rejected), kOddPaths);
    EXPECT_EQ(rejected, 0);
}

TEST(FileUris, OnlyLocalFileUrisAreAccepted) {
    const struct {
        const char* uri;
        const char* path; // nullptr: rejected
    } cases[] = {
        {"file:///a/b", "/a/b"},
        {"file://localhost/a%20b", "/a b"},
        {"FILE://LocalHost/a", "/a"},
        {"file:/a/b", "/a/b"},
        {"file:///", "/"},
        {"file://server/a", nullptr},
        {"file://other.example.com/etc/passwd", nullptr},
        {"http://localhost/a", nullptr},
        {"smb://server/share/a", nullptr},
        {"file:a/b", nullptr},
        {"file://", nullptr},
        {"file:///a%zz", nullptr},
        {"file:///a%2", nullptr},
        {"file:///a%00b", nullptr},
        {"file:///a?query", nullptr},
        {"file:///a#fragment", nullptr},
        {"/a/b", nullptr},
        {"", nullptr},
    };
    // Only an empty host or localhost, in any letter case, is taken as local. Bad or truncated
    // escapes, an escaped NUL, a query or fragment, a relative or host-only URI and a bare path
    // all give no path.
    for (const auto& c : cases) {
        const std::optional<QByteArray> path = PathOfFileUri(c.uri);
        if (c.path)
            EXPECT_EQ(path, std::optional<QByteArray>(c.path)) << c.uri;
        else
            EXPECT_FALSE(path.has_value()) << c.uri;
    }
}

TEST(FileUris, CommentsAndEmptyLinesOfAUriListAreSkipped) {
    // The list mixes a comment, an empty line, a bare LF and a last line without a terminator;
    // only the URI with a host counts as rejected.
    const QByteArray list = "# a comment\r\nfile:///a\r\n\r\nfile://server/b\nfile:///c";
    int rejected = 0;
    EXPECT_EQ(PathsOfUris(UriListLines(list), &rejected), QByteArrayList({"/a", "/c"}));
    EXPECT_EQ(rejected, 1);
}

TEST(FileMimeData, CutAndCopyCarryTheFileManagersMarks) {
    const QByteArrayList paths = {"/a b", "/c\xff"};
    const auto cut = MakeFileMimeData(paths, FileHandover::Move);
    // A cut gives the word cut followed by LF-joined URIs with no trailing newline, plus "1" in
    // kKdeCutSelectionMime and a CRLF-ended uri-list. The byte 0xFF is escaped as %FF.
    EXPECT_EQ(cut->data(kGnomeCopiedFilesMime), "cut\nfile:///a%20b\nfile:///c%FF");
    EXPECT_EQ(cut->data(kKdeCutSelectionMime), "1");
    EXPECT_EQ(cut->data(kUriListMime), "file:///a%20b\r\nfile:///c%FF\r\n");
    // Only the text up to the byte 0xFF is checked.
    EXPECT_TRUE(cut->text().startsWith(QStringLiteral("/a b\n/c")));

    const auto copy = MakeFileMimeData(paths, FileHandover::Copy);
    EXPECT_EQ(copy->data(kGnomeCopiedFilesMime), "copy\nfile:///a%20b\nfile:///c%FF");
    EXPECT_FALSE(copy->hasFormat(kKdeCutSelectionMime));

    // Unsaid, as used for a drag, offers only the uri-list.
    const auto drag = MakeFileMimeData(paths, FileHandover::Unsaid);
    EXPECT_FALSE(drag->hasFormat(kGnomeCopiedFilesMime));
    EXPECT_FALSE(drag->hasFormat(kKdeCutSelectionMime));
    EXPECT_TRUE(drag->hasFormat(kUriListMime));

    for (const auto& [data, handover] : {std::pair{cut.get(), FileHandover::Move}, {copy.get(), FileHandover::Copy},
                                         {drag.get(), FileHandover::Unsaid}}) {
        const ReceivedFiles received = ReadFileMimeData(*data);
        EXPECT_EQ(received.paths, paths);
        EXPECT_EQ(received.handover, handover);
    }
}

TEST(FileMimeData, ReadsTheMarksOfOtherFileManagers) {
    const struct {
        const char* uriList;      // nullptr: not offered
        const char* gnome;        // nullptr: not offered
        const char* kde;          // nullptr: not offered
        FileHandover handover;
        QByteArrayList paths;
    } cases[] = {
        {nullptr, "cut\nfile:///g1\nfile:///g2\n", nullptr, FileHandover::Move, {"/g1", "/g2"}},
        {nullptr, "copy\nfile:///g1", nullptr, FileHandover::Copy, {"/g1"}},
        {"file:///u\r\n", nullptr, "1", FileHandover::Move, {"/u"}},
        {"file:///u\r\n", nullptr, "0", FileHandover::Copy, {"/u"}},
        {"file:///u\r\n", nullptr, nullptr, FileHandover::Unsaid, {"/u"}},
        {"file:///u\r\nfile://far/x\r\n", "cut\nfile:///g", nullptr, FileHandover::Move, {"/u"}},
    };
    // A trailing newline in the kGnomeCopiedFilesMime data adds no path. In kKdeCutSelectionMime,
    // "1" means Move and "0" means Copy, and without any mark the handover is Unsaid. In the last
    // case the paths come from the uri-list, minus the remote one, while the handover comes from
    // the cut mark.
    for (const auto& c : cases) {
        QMimeData data;
        if (c.uriList) data.setData(kUriListMime, c.uriList);
        if (c.gnome) data.setData(kGnomeCopiedFilesMime, c.gnome);
        if (c.kde) data.setData(kKdeCutSelectionMime, c.kde);
        EXPECT_TRUE(OffersFiles(data));
        const ReceivedFiles received = ReadFileMimeData(data);
        EXPECT_EQ(received.handover, c.handover) << (c.gnome ? c.gnome : c.uriList);
        EXPECT_EQ(received.paths, c.paths) << (c.gnome ? c.gnome : c.uriList);
    }
    QMimeData text;
    // Plain text that looks like a path is not taken as a file offer.
    text.setText(QStringLiteral("/etc/passwd"));
    EXPECT_FALSE(OffersFiles(text));
    EXPECT_TRUE(ReadFileMimeData(text).paths.isEmpty());
}

TEST(DropActionRule, KeysChooseBetweenCopyAndMoveOnlyWhenBothAreOffered) {
    const Qt::DropActions both = Qt::CopyAction | Qt::MoveAction;
    const struct {
        bool files;
        Qt::DropActions offered;
        Qt::KeyboardModifiers keys;
        Qt::DropActions accepted;
        Qt::DropActions expected;
    } cases[] = {
        {true, both, Qt::NoModifier, both, Qt::CopyAction},
        {true, both, Qt::ShiftModifier, both, Qt::MoveAction},
        {true, both, Qt::ControlModifier, both, Qt::CopyAction},
        {true, both, Qt::ShiftModifier | Qt::ControlModifier, both, Qt::CopyAction},
        {true, both, Qt::ShiftModifier, Qt::CopyAction, Qt::IgnoreAction},
        {true, Qt::CopyAction, Qt::ShiftModifier, both, both}, // copy only offered: the target's own
        {false, both, Qt::NoModifier, both, Qt::IgnoreAction},
    };
    // Shift alone asks for Move and any other keys give Copy, but only when files are present and
    // both actions are offered. A target that accepts only Copy then gets IgnoreAction, and when
    // only Copy is offered the accepted set comes back unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(ChooseDropActions(c.files, c.offered, c.keys, c.accepted), c.expected)
            << int(c.offered) << " " << int(c.keys) << " " << int(c.accepted);
}

} // namespace
} // namespace qm
