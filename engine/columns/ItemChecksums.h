// The hash command's computation: the MD5 digest and CRC-32 of file items, kept in the items'
// extensions where the MD5 and CRC32 columns read them. A value an item already holds (from an
// earlier run or a duplicate search) is reused without reading the file, and a duplicate
// extension keeps its group number. A file that cannot be read keeps what it had: never the
// checksum of nothing, nor of the part read before a failure. A symlink is never followed: it
// gets no checksum and is counted apart from the files that could not be read.
#pragma once

#include <cstdint>
#include <vector>

namespace qm {

class TItem;

class TItemChecksums {
  public:
    // The checksum kinds, as bits of the types mask.
    enum : int32_t { TypeMD5 = 1, TypeCRC32 = 2 };

    enum class Outcome { Hashed, Unreadable, Link, Cancelled };

    // Bits other than the two kinds are ignored; with neither, nothing is computed or stored.
    explicit TItemChecksums(int32_t types) : FTypes(types & (TypeMD5 | TypeCRC32)) {}

    // The number of files the run goes through: each file counts one, each folder the files
    // of its whole subtree.
    static int64_t CountFiles(const std::vector<TItem*>& items);

    // Hashes one file item by the chosen types. Long reads poll the progress manager between
    // blocks; a cancelled read keeps nothing of the file.
    Outcome HashFile(TItem* file);

    // Goes through the items in order, reporting to the progress manager: files are hashed,
    // folders walked in child order at any depth. Stops at the first cancel, checked after
    // every file read and every item; what was computed before stays. False when cancelled.
    bool Run(const std::vector<TItem*>& items);

    // Files that hold the chosen checksums after the run, files that could not be read, and
    // links that were not followed.
    int64_t HashedCount() const { return FHashed; }
    int64_t UnreadableCount() const { return FUnreadable; }
    int64_t LinkCount() const { return FLinks; }

  private:
    int32_t FTypes;
    int64_t FHashed = 0;
    int64_t FUnreadable = 0;
    int64_t FLinks = 0;
};

} // namespace qm
