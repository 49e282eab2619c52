// Once the new file has its name, a folder the file system cannot sync (it answers that it
// does not support it, or fails it) does not make the write a failure: the content is in place.
#include "FaultInjection.h"
#include "FaultTestSupport.h"

#include "platform/writes/FileReplacement.h"

#include <string>

namespace qm::test {
namespace {

using FolderSyncFaults = FaultFixture;

TEST_F(FolderSyncFaults, AFolderThatCannotBeSyncedStillHoldsTheNewFile) {
    for (const char* setting : {"fsync:EINVAL:dir", "fsync:ENOTSUP:dir", "fsync:EOPNOTSUPP:dir",
                                "fsync:ENOSYS:dir", "fsync:EIO:dir"}) {
        SCOPED_TRACE(setting);
        QString message;
        bool written = false;
        {
            TArmedFault fault(setting);
            written = ReplaceFileContents(PathOf("old.bin"), "new content", &message);
            EXPECT_GT(fault.Hits(), 0) << "the folder was never synced";
        }
        EXPECT_TRUE(written) << message.toStdString();
        EXPECT_EQ(Content("old.bin"), QByteArray("new content"));
        EXPECT_EQ(Entries(), QStringList{QStringLiteral("old.bin")});
        WriteOld("old.bin");
    }
}

} // namespace
} // namespace qm::test
