/*
 * Reads and writes the interface settings through WithRegistryKey. The getters go back to the
 * registry on every call and give an empty string or false when a key or value cannot be read. The
 * compare mode is the one value held in memory: the constructor loads it once, and SetCompareMode
 * updates it before storing it. The font name also passes through FontConfigure when that hook
 * exists. The language file is written under four program keys but read from the running edition's
 * key only.
 */
#include "core/settings/Options.h"

#include "core/settings/Edition.h"
#include "core/settings/FontHook.h"
#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"

namespace qm {

TOptions* Options = nullptr;

namespace {

constexpr QLatin1String SkinPackKey("SOFTWARE\\KZRSoftware\\SkinPack");
constexpr QLatin1String LangPackKey("SOFTWARE\\KZRSoftware\\LangPack");

// Each GUI edition keeps these under its own key; only the language is shared (SetLangFile).
QString CompareKey() {
    return EditionProgramKey() + QStringLiteral("\\Compare");
}

QString ReadText(RegistryRoot root, const QString& key, KeyAccess access, const QString& name) {
    QString text;
    // When the key cannot be opened, or a registry error stops the read, the lambda does not
    // finish and `text` stays empty, so an absent value reads as "".
    WithRegistryKey(root, key, access, [&](TRegistry& registry) { text = registry.ReadString(name); });
    return text;
}

void WriteText(const QString& key, const QString& name, const QString& text) {
    WithRegistryKey(RegistryRoot::CurrentUser, key, KeyAccess::Write,
                    [&](TRegistry& registry) { registry.WriteString(name, text); });
}

QString ReadUserText(const QString& name) {
    return ReadText(RegistryRoot::CurrentUser, EditionProgramKey(), KeyAccess::Read, name);
}

QString ReadMachinePath(const QString& key) {
    return ReadText(RegistryRoot::LocalMachine, key, KeyAccess::ReadOnly, QStringLiteral("Path"));
}

} // namespace

TOptions::TOptions() {
    const QString fontName = ReadUserText(QStringLiteral("FontName"));
    // An empty stored name leaves the hook's current font alone, and a null hook skips applying
    // it.
    if (!fontName.isEmpty() && FontConfigure) FontConfigure->SetFontName(fontName);
    WithRegistryKey(RegistryRoot::CurrentUser, CompareKey(), KeyAccess::Read, [&](TRegistry& registry) {
        // If the key cannot be opened, FCompareMode keeps its initializer of 15.
        FCompareMode = registry.ReadInteger(QStringLiteral("CompareMode"));
    });
}

void TOptions::SetFontName(const QString& name) {
    // Unchanged names are neither stored nor applied again, so re-choosing the current font does
    // not touch the registry.
    if (name == GetFontName()) return;
    WriteText(EditionProgramKey(), QStringLiteral("FontName"), name);
    if (FontConfigure) FontConfigure->SetFontName(name);
}

QString TOptions::GetFontName() const {
    // Without the hook, the stored name is the only source.
    return FontConfigure ? FontConfigure->GetFontName() : ReadUserText(QStringLiteral("FontName"));
}

void TOptions::SetSkinForm(bool skinned) {
    WithRegistryKey(RegistryRoot::CurrentUser, EditionProgramKey(), KeyAccess::Write,
                    [&](TRegistry& registry) { registry.WriteBool(QStringLiteral("SkinForm"), skinned); });
}

bool TOptions::GetSkinForm() const {
    bool skinned = false;
    WithRegistryKey(RegistryRoot::CurrentUser, EditionProgramKey(), KeyAccess::Read,
                    [&](TRegistry& registry) { skinned = registry.ReadBool(QStringLiteral("SkinForm")); });
    return skinned;
}

void TOptions::SetSkinFile(const QString& path) {
    WriteText(EditionProgramKey(), QStringLiteral("SkinFile"), path);
}

QString TOptions::GetSkinFile() const {
    return ReadUserText(QStringLiteral("SkinFile"));
}

void TOptions::SetLangFile(const QString& path) {
    // A key that cannot be written is skipped, and the remaining keys are still tried.
    for (const QLatin1String key : {MainProgramKey, ViewerProgramKey, ReportProgramKey, ScanProgramKey})
        WriteText(key, QStringLiteral("LangFile"), path);
}

QString TOptions::GetLangFile() const {
    return ReadUserText(QStringLiteral("LangFile"));
}

QString TOptions::GetSkinPackPath() const {
    // Opened read-only under the local machine root, so a user without write rights there can
    // still read it.
    return ReadMachinePath(SkinPackKey);
}

QString TOptions::GetLangPackPath() const {
    return ReadMachinePath(LangPackKey);
}

void TOptions::SetCompareMode(int32_t mode) {
    // The cached value changes even when the write fails, so CompareMode() follows the latest call
    // for the rest of the run.
    FCompareMode = mode;
    WithRegistryKey(RegistryRoot::CurrentUser, CompareKey(), KeyAccess::Write,
                    [&](TRegistry& registry) { registry.WriteInteger(QStringLiteral("CompareMode"), mode); });
}

} // namespace qm
