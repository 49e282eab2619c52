/*
 * Decides whether an options change needs a restart and checks whether a chosen skin or language
 * file can be read, returning the message to show or an empty string.
 */
#include "gui/options/OptionsValues.h"

#include "core/language/KZRWLang.h"
#include "core/language/Language.h"
#include "core/ui/SkinData.h"

#include <QStringList>

namespace qm {

bool OptionsNeedRestart(const TOptionsValues& before, const TOptionsValues& after) {
    // Only switching drag and drop on counts; switching it off does not.
    return (after.DragDrop && !before.DragDrop) || after.SkinForm != before.SkinForm ||
           after.SkinFile != before.SkinFile || after.LangFile != before.LangFile;
}

QString SkinFileProblem(const QString& path) {
    // The empty path is the built-in entry and is never reported.
    if (path.isEmpty()) return {};
    TSkinData skin;
    if (skin.LoadFromFile(path)) return {};
    return TranslateFormat(
        QStringLiteral("The skin file \"%s\" cannot be used: it is missing or damaged. The "
                       "current skin stays."),
        {path});
}

QString LanguageFileProblem(const QString& path) {
    if (path.isEmpty()) return {};
    QStringList lines;
    // A zero result counts as readable.
    if (TLanguage::ReadLanguageFile(path, &lines) == 0) return {};
    return TranslateFormat(
        QStringLiteral("The language file \"%s\" cannot be used: it is missing or damaged. "
                       "The current language stays."),
        {path});
}

} // namespace qm
