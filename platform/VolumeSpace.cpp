#include "platform/Volumes.h"

#include "platform/writes/InterruptCleanup.h"

#include <sys/statvfs.h>

#include <chrono>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace qm {

namespace {

int64_t BytesOf(unsigned long long blocks, unsigned long long blockSize) {
    constexpr auto most = static_cast<unsigned long long>(std::numeric_limits<int64_t>::max());
    if (blockSize != 0 && blocks > most / blockSize) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(blocks * blockSize);
}

std::optional<VolumeSpace> SpaceOf(const std::string& mountPoint) {
    struct statvfs info;
    if (statvfs(mountPoint.c_str(), &info) != 0) return std::nullopt;
    const unsigned long blockSize = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    return SpaceFromBlocks({info.f_blocks, info.f_bfree, info.f_bavail, blockSize});
}

// The answer of a question that may never come back; shared with the thread that asks, so
// either side may be the last to let go of it.
struct PendingSpace {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    std::optional<VolumeSpace> space;
};

} // namespace

// Blocks kept for the superuser are neither used nor free to the user: counting them as
// used would overstate what the files take, so the total leaves them out as df's
// percentage does.
VolumeSpace SpaceFromBlocks(const VolumeBlocks& blocks) {
    const unsigned long long used = blocks.total > blocks.free ? blocks.total - blocks.free : 0;
    VolumeSpace space;
    space.freeBytes = BytesOf(blocks.available, blocks.blockSize);
    const int64_t usedBytes = BytesOf(used, blocks.blockSize);
    space.totalBytes = usedBytes > std::numeric_limits<int64_t>::max() - space.freeBytes
                           ? std::numeric_limits<int64_t>::max()
                           : usedBytes + space.freeBytes;
    space.clusterSize = blocks.blockSize == 0 || blocks.blockSize > static_cast<unsigned long long>(
                                                                        std::numeric_limits<int32_t>::max())
                            ? 1
                            : static_cast<int32_t>(blocks.blockSize);
    return space;
}

std::optional<VolumeSpace> ReadVolumeSpace(const std::string& mountPoint, int timeoutMs) {
    if (timeoutMs < 0) return SpaceOf(mountPoint);
    auto pending = std::make_shared<PendingSpace>();
    try {
        const TInterruptsBlocked interruptsElsewhere;
        std::thread([pending, mountPoint] {
            std::optional<VolumeSpace> space = SpaceOf(mountPoint);
            const std::lock_guard lock(pending->mutex);
            pending->space = space;
            pending->done = true;
            pending->answered.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return std::nullopt; // no thread to spare: better no figures than a hang
    }
    std::unique_lock lock(pending->mutex);
    if (!pending->answered.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return pending->done; }))
        return std::nullopt;
    return pending->space;
}

} // namespace qm
