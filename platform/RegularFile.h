// Sequential reading of one regular file for checksums: open without following symlinks
// and without blocking, refuse anything that is not a regular file, read fixed blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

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

} // namespace qm
