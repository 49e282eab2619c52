// The files that the sample scans of `make screenshots` hold: files of chosen sizes written
// into a scratch folder, which core/savedscans/SaveScanOf then scans and saves.
#pragma once

#include <QString>

namespace qm {

// Writes a file of that size (sparse: nothing is written), making its folders.
void WriteSized(const QString& path, qint64 size);

} // namespace qm
