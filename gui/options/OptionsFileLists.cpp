#include "gui/options/OptionsFileLists.h"

#include "core/language/KZRWLang.h"
#include "core/language/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace qm {

namespace {

QString InstalledDataFolder(const QString& name) {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/quarrymapper/") + name);
}

// The files with the extension in the folder, by name so that the list does not depend on
// the order the file system keeps. A name that is not text cannot be kept in the settings,
// so it is left out.
QFileInfoList FilesOf(const QString& folder, const QString& extension) {
    if (folder.isEmpty()) return {};
    QFileInfoList files;
    for (const QFileInfo& file :
         QDir(folder).entryInfoList({QStringLiteral("*.") + extension}, QDir::Files, QDir::Name))
        if (!file.fileName().contains(QChar::ReplacementCharacter)) files.push_back(file);
    return files;
}

// The built-in skin is also installed as a file; the "Default" entry already stands for it.
bool IsTheBuiltInSkin(const QFileInfo& file) {
    QFile builtIn(BuiltInSkinPath());
    if (!file.isFile() || !builtIn.open(QIODevice::ReadOnly) || file.size() != builtIn.size()) return false;
    QFile candidate(file.absoluteFilePath());
    return candidate.open(QIODevice::ReadOnly) && candidate.read(builtIn.size() + 1) == builtIn.readAll();
}

} // namespace

QString BuiltInSkinPath() {
    return QStringLiteral(":/skins/default.qmskin");
}

QString ProgramSkinFolder() {
    return InstalledDataFolder(QStringLiteral("skins"));
}

QString ProgramLanguageFolder() {
    return InstalledDataFolder(QStringLiteral("languages"));
}

std::vector<TOptionsFileEntry> SkinFileEntries(const QStringList& folders) {
    std::vector<TOptionsFileEntry> entries{{Translate(QStringLiteral("Default")), QString()}};
    for (const QString& folder : folders)
        for (const QFileInfo& file : FilesOf(folder, QStringLiteral("qmskin")))
            if (!IsTheBuiltInSkin(file))
                entries.push_back({file.completeBaseName(), file.absoluteFilePath()});
    return entries;
}

namespace {

// A language's name as one list entry: its header may hold line breaks, only the first line
// is shown.
QString FirstLine(const QString& text) {
    static const QRegularExpression lineBreak(
        QStringLiteral("[\\r\\n\\x{0b}\\x{0c}\\x{85}\\x{2028}\\x{2029}]"));
    return text.left(text.indexOf(lineBreak));
}

} // namespace

std::vector<TOptionsFileEntry> LanguageFileEntries(const QStringList& folders) {
    std::vector<TOptionsFileEntry> entries{{QStringLiteral("English (English)"), QString()}};
    for (const QString& folder : folders)
        for (const QFileInfo& file : FilesOf(folder, QStringLiteral("klf"))) {
            TLangHeader header;
            if (TLanguage::ReadLanguageFile(file.absoluteFilePath(), nullptr, &header) != 0) continue;
            entries.push_back(
                {FirstLine(header[0]) + QStringLiteral(" (") + FirstLine(header[1]) + QLatin1Char(')'),
                 file.absoluteFilePath()});
        }
    return entries;
}

} // namespace qm
