// A fixture for tests of the loaded extension: private settings, a main program recorded by
// the installer (the argv recorder) and, when asked, a chosen language file.
#pragma once

#include "ExtensionLibrary.h"
#include "LanguageFileBytes.h"
#include "TempConfigDir.h"
#include "core/settings/SettingsKeys.h"
#include "platform/settings/Registry.h"

#include <QFile>
#include <QString>

namespace qm::test {

class ExtensionFixture : public ::testing::Test {
  protected:
    TempConfigDir config;
    ExtensionLibrary library;

    void SetUp() override { SetMainProgram(QStringLiteral(QM_ARGV_RECORDER)); }

    static void SetMainProgram(const QString& path) {
        TRegistry machine(RegistryRoot::LocalMachine);
        ASSERT_TRUE(machine.OpenKey(MainProgramKey, true));
        machine.WriteString(QStringLiteral("Path"), path);
    }

    // Writes a language file with `lines` (CR LF after each) and makes it the user's choice.
    QString ChooseLanguage(const char* name, const QString& lines) {
        const QString path = config.Path() + QLatin1Char('/') + QLatin1String(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Klf(TLangHeader{QStringLiteral("German"), QStringLiteral("Deutsch")}, lines));
        file.close();
        ChooseLanguageFile(path);
        return path;
    }
    static void ChooseLanguageFile(const QString& path) {
        TRegistry user(RegistryRoot::CurrentUser);
        ASSERT_TRUE(user.OpenKey(MainProgramKey, true));
        user.WriteString(QStringLiteral("LangFile"), path);
    }
};

} // namespace qm::test
