// A settings write the disk refuses reaches whoever asked for it with the file and the reason,
// and the settings file stays as it was.
#include "FaultInjection.h"
#include "TempConfigDir.h"

#include "core/settings/RegistryAccess.h"
#include "platform/settings/Registry.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qm::test {
namespace {

const QString kKey = QStringLiteral("\\SOFTWARE\\KZRSoftware\\Test");

TEST(SettingsWriteFaults, AFailedWriteSaysWhy) {
    TempConfigDir config;
    ASSERT_TRUE(WithRegistryKey(RegistryRoot::CurrentUser, kKey, KeyAccess::Write, [](TRegistry& registry) {
        registry.WriteString(QStringLiteral("Kept"), "old");
    }));
    const QByteArray before = TempConfigDir::FileBytes(RegistryRoot::CurrentUser);
    const QString reason = QString::fromLocal8Bit(std::strerror(ENOSPC));
    const QString file = QStringLiteral("CurrentUser.json");

    {
        // The value itself.
        TArmedFault fault("write:ENOSPC:file");
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kKey, false));
        try {
            registry.WriteString(QStringLiteral("Kept"), QStringLiteral("new"));
            ADD_FAILURE() << "the write passed";
        } catch (const ERegistryException& error) {
            const QString message = QString::fromStdString(error.what());
            EXPECT_TRUE(message.contains(QStringLiteral("'Kept'"))) << error.what();
            EXPECT_TRUE(message.contains(file)) << error.what();
            EXPECT_TRUE(message.contains(reason)) << error.what();
        }
        EXPECT_GT(fault.Hits(), 0);
    }
    for (const QString& key : {kKey, kKey + QStringLiteral("\\New")}) {
        // Through the settings code's guard, for a key that exists and for one it must create.
        SCOPED_TRACE(key.toStdString());
        TArmedFault fault("fsync:EIO:file");
        QString error;
        EXPECT_FALSE(WithRegistryKey(
            RegistryRoot::CurrentUser, key, KeyAccess::Write,
            [](TRegistry& registry) { registry.WriteInteger(QStringLiteral("Other"), 1); }, &error));
        EXPECT_TRUE(error.contains(file)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EIO)))) << error.toStdString();
        EXPECT_GT(fault.Hits(), 0);
    }
    EXPECT_EQ(TempConfigDir::FileBytes(RegistryRoot::CurrentUser), before);
}

} // namespace
} // namespace qm::test
