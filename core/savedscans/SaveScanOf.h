// A folder scanned as a manual exploration and saved as a qmf file in one call, for the sample
// scans of the screenshots and the tests that compare or load real scans.
#pragma once

#include <QString>

#include <string>

namespace qm {

// folder: its path bytes; false when the scan or the save failed.
bool SaveScanOf(const std::string& folder, const QString& file);

} // namespace qm
