// Saved scans that the pictures of `make screenshots` show: files of chosen sizes written into
// a scratch folder, and the folder scanned and saved as a qmf file.
#pragma once

#include <QString>

namespace qm {

// Writes a file of that size (sparse: nothing is written), making its folders.
void WriteSized(const QString& path, qint64 size);

// Scans the folder as a manual exploration and saves it into the file; false when either failed.
bool SaveScanOf(const QString& folder, const QString& file);

} // namespace qm
