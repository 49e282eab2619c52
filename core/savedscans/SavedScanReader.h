// Reading a saved scan (qmf) file, shared by every reader that builds something from its
// records: the header checks, the body's CRC-32 and the owner table, around a tree reader
// that the caller supplies.
#pragma once

#include "core/savedscans/SavedScanInput.h"

#include <QString>

#include <cstdint>
#include <functional>

#include <sys/types.h>

namespace qm {

// Reads the records of the tree, starting with the flags byte of the first one.
using TSavedScanTreeReader = std::function<void(TSavedScanInput& input, uint8_t rootFlags)>;

// Checks the file, then runs readTree on its records and appends the file's owners to
// OwnerList. Returns a TLoadResult: 0, or the code of the first check that failed, -5 when
// the progress window was cancelled, -4 for records that make no sense, -1 when the file
// cannot be opened or read. When the name holds no regular file (a FIFO, a folder, a
// device...), foundKind receives what it holds (its type bits), for the message; it is never
// opened.
int ReadSavedScan(const QString& fileName, const TSavedScanTreeReader& readTree, mode_t* foundKind = nullptr);

} // namespace qm
