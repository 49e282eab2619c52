// The drives and network shares the exploration tree shows: the system's mount table, or a
// table a test installs. Every top item asks here, so one switch moves them all.
#pragma once

#include "platform/Volumes.h"

#include <functional>
#include <string_view>
#include <vector>

namespace qm {

// How long a question to a network mount may take before it is given up, so that a hung
// server costs a short wait instead of the program.
inline constexpr int kRemoteVolumeTimeoutMs = 1000;

// Replaces the mount table (tests); null means the system's.
extern std::function<std::vector<Volume>()> MountedVolumesSource;

std::vector<Volume> MountedVolumes();

// The volume whose mount point holds the path (the longest one that is a whole-component
// prefix of it), or null.
const Volume* VolumeHoldingPath(const std::vector<Volume>& volumes, std::string_view path);

// Space figures of a mount point; network mounts are asked with a time limit.
std::optional<VolumeSpace> ReadSpaceOf(const std::string& path, bool remote);

} // namespace qm
