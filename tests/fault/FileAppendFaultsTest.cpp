// An append whose bytes the disk refuses, at a write or at the sync that makes them durable,
// reports it, naming the file, and leaves the file with its old bytes.
#include "FaultInjection.h"
#include "FaultTestSupport.h"

#include "platform/writes/FileAppend.h"

#include <cstring>
#include <string>

namespace qm::test {
namespace {

using FileAppendFaults = FaultFixture;

TEST_F(FileAppendFaults, AFailedWriteOrSyncIsReportedAndTheOldBytesKept) {
    const FailedStep steps[] = {
        {"fdatasync:EIO:file", EIO},
        {"fdatasync:ENOSPC:file", ENOSPC},
        {"write:ENOSPC:short", ENOSPC}, // part of the bytes, then a full disk
    };
    const std::string rows(100000, 'r');
    for (const FailedStep& step : steps) {
        SCOPED_TRACE(step.setting);
        WriteOld("old.bin");
        QString message;
        {
            TFileAppend file(PathOf("old.bin"));
            ASSERT_EQ(file.Open(), TFileAppend::TOpen::Opened) << file.ErrorMessage().toStdString();
            TArmedFault fault(step.setting);
            EXPECT_FALSE(file.Write(rows) && file.Commit());
            EXPECT_GT(fault.Hits(), 0) << "the fault never struck";
            fault.Disarm();
            message = file.ErrorMessage();
        }
        EXPECT_TRUE(message.contains(QStringLiteral("old.bin"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLocal8Bit(std::strerror(step.error))))
            << message.toStdString();
        EXPECT_EQ(Content("old.bin"), kOld);
    }
}

} // namespace
} // namespace qm::test
