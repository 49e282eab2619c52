// The skin and language files the options dialog offers: the built-in entry first, then the
// files of the program's own folder, then those of the add-on pack's folder (a setting).
// Each entry carries the file's full path; the built-in entry an empty one.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace qm {

struct TOptionsFileEntry {
    QString Text;
    QString Path;
};

// The built-in skin, which travels inside the program: the "Default" entry's skin.
QString BuiltInSkinPath();

// The folders the program's own skins and language files are installed in, found from the
// running program: <prefix>/share/quarrymapper/skins and .../languages beside <prefix>/bin.
QString ProgramSkinFolder();
QString ProgramLanguageFolder();

// "Default", then each folder's "*.qmskin" files by name, shown without the extension; a
// copy of the built-in skin is not listed again.
std::vector<TOptionsFileEntry> SkinFileEntries(const QStringList& folders);
// "English (English)", then each folder's "*.klf" files by name whose header reads, shown as
// "language (native name)".
std::vector<TOptionsFileEntry> LanguageFileEntries(const QStringList& folders);

} // namespace qm
