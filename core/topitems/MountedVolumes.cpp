/*
 * Routes every mount-table read through one replaceable source, and picks the volume holding a
 * path by the longest whole-component prefix.
 */
#include "core/topitems/MountedVolumes.h"

namespace qm {

std::function<std::vector<Volume>()> MountedVolumesSource;

std::vector<Volume> MountedVolumes() {
    return MountedVolumesSource ? MountedVolumesSource() : ListVolumes();
}

namespace {

bool HoldsPath(std::string_view mountPoint, std::string_view path) {
    if (mountPoint.empty() || !path.starts_with(mountPoint)) return false;
    // Mount "/mnt" holds "/mnt" and "/mnt/a" but not "/mnt2"; a mount point ending in '/', such as
    // "/", holds every path it prefixes.
    return mountPoint.back() == '/' || path.size() == mountPoint.size() || path[mountPoint.size()] == '/';
}

} // namespace

const Volume* VolumeHoldingPath(const std::vector<Volume>& volumes, std::string_view path) {
    const Volume* best = nullptr;
    for (const Volume& volume : volumes)
        if (HoldsPath(volume.mountPoint, path) &&
            (!best || volume.mountPoint.size() > best->mountPoint.size()))
            best = &volume;
    return best;
}

std::optional<VolumeSpace> ReadSpaceOf(const std::string& path, bool remote) {
    return ReadVolumeSpace(path, remote ? kRemoteVolumeTimeoutMs : -1);
}

} // namespace qm
