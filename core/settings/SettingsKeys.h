// Registry keys that the settings object, the installation steps and the editions share.
#pragma once

#include <QLatin1String>

namespace qm {

inline constexpr QLatin1String MainProgramKey("\\SOFTWARE\\KZRSoftware\\QuarrymapperPro4");
// The favourite explorations of the main program (core/topitems/FavoritesStore.h).
inline constexpr QLatin1String FavoritesKey("\\SOFTWARE\\KZRSoftware\\QuarrymapperPro4\\Preferred");
inline constexpr QLatin1String ViewerProgramKey("\\SOFTWARE\\KZRSoftware\\QMViewer4");
inline constexpr QLatin1String ReportProgramKey("\\SOFTWARE\\KZRSoftware\\QMReport4");
inline constexpr QLatin1String ScanProgramKey("\\SOFTWARE\\KZRSoftware\\QMScan4");

} // namespace qm
