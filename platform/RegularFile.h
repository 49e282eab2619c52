// Sequential reading of one regular file for checksums: open without following symlinks
// and without blocking, refuse anything that is not a regular file, read fixed blocks. And
// the readings a window does of a file the user names (a small file a setting names, the
// start of a file about to be written), which may never wait on a FIFO or a device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace qm {

// Block size of every sequential file read done for checksums.
inline constexpr size_t kFileReadBlockSize = 32768;

// Receives each block read, in file order; a block is never empty.
using FileBlockSink = std::function<void(const uint8_t* data, size_t length)>;

// Reads the file at path (raw file-system bytes) from its start in blocks of
// kFileReadBlockSize until end of file or until limit bytes were delivered, handing every
// block to sink. Returns false, possibly after some blocks were delivered, when the path
// is not a regular file (missing, symlink, folder, FIFO, device...), cannot be opened or a
// read fails; the caller must then discard what it accumulated.
bool ReadRegularFile(const std::string& path, const FileBlockSink& sink,
                     uint64_t limit = std::numeric_limits<uint64_t>::max());

// Receives each block read and answers whether to go on; false stops the read.
using FileBlockFilter = std::function<bool(const uint8_t* data, size_t length)>;

// As ReadRegularFile, starting at byte offset (nothing is delivered when the file is not
// that long). A sink that answers false stops the read, which then fails (returns false).
bool ReadRegularFileFrom(const std::string& path, uint64_t offset, const FileBlockFilter& sink,
                         uint64_t limit = std::numeric_limits<uint64_t>::max());

// Opens path (raw bytes; a symlink is followed) for reading, without blocking, when it is a
// regular file, and only then: what is there is looked at first without being opened, so a
// FIFO's waiting writer is not let go and a device is not touched, and the file opened is
// checked to be the one looked at. Answers the descriptor, with info, or -1; kind receives the
// type bits of what is there (0 when nothing is, or another regular file took the name
// meanwhile).
int OpenRegularLookingFirst(const std::string& path, struct stat& info, mode_t& kind);

// The whole content of a file that a setting or the user names (a skin...), read at
// start-up where nothing may hang: nothing when the path (raw bytes; a symlink is followed)
// is not a regular file (a FIFO, a folder, a device such as /dev/zero), cannot be read, or
// holds more than maxBytes. Only a regular file is opened, as ReadFileHead opens it.
std::optional<std::string> ReadSmallRegularFile(const std::string& path, uint64_t maxBytes);

// The start of a file the user names, and what kind of file it is.
struct TFileHead {
    // The file's type bits (S_IFREG, S_IFIFO...); 0 when there is nothing by that name, or a
    // regular file could not be opened.
    mode_t Kind = 0;
    // Its first bytes; only a regular file is read.
    std::string Bytes;

    bool NotRegular() const { return Kind != 0 && Kind != S_IFREG; }
};

// Up to maxBytes from the start of the file at path (raw bytes; a symlink is followed, as a
// writer follows it). The file is looked at before it is opened (O_PATH, which opens nothing),
// and only a regular file is opened: a FIFO, socket or device is told by its kind and never
// opened, so a writer waiting on a FIFO keeps waiting and no driver hears of the look. The
// file opened is the one looked at; one swapped in for it meanwhile is not read (a FIFO or a
// device is told by its kind). The open never blocks and never takes a terminal.
TFileHead ReadFileHead(const std::string& path, size_t maxBytes);

} // namespace qm
