#include "shellext/ContextMenuTexts.h"

#include "core/language/Language.h"
#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"

namespace qm {

namespace {

constexpr qsizetype MaxTranslationLength = 255;

// A translation cut to its maximum length, never between the halves of a surrogate pair.
QString CutTranslation(const QString& value) {
    if (value.size() <= MaxTranslationLength) return value;
    qsizetype length = MaxTranslationLength;
    if (value.at(length - 1).isHighSurrogate()) --length;
    return value.left(length);
}

QString ChosenLanguageFile() {
    QString path;
    WithRegistryKey(RegistryRoot::CurrentUser, MainProgramKey, KeyAccess::ReadOnly,
                    [&](TRegistry& registry) { path = registry.ReadString(QStringLiteral("LangFile")); });
    return path;
}

} // namespace

const ContextTexts& EnglishContextTexts() {
    static const ContextTexts texts = {
        QStringLiteral("Explore..."),
        QStringLiteral("Analyzer..."),
        QStringLiteral("File Lister..."),
        QStringLiteral("Export..."),
        QStringLiteral("Print..."),
        QStringLiteral("Quarrymapper Pro Shell Menu"),
        // Language files translate this text under this very key, so it keeps its spelling.
        QStringLiteral("Explore the selected folder in Quarrymappe Pro"),
        QStringLiteral("Explore the selected folder and run Analyzer"),
        QStringLiteral("Explore the selected folder and run File Lister"),
        QStringLiteral("Explore the selected folder and export result"),
        QStringLiteral("Explore the selected folder and print result"),
        QStringLiteral("Index error"),
        QStringLiteral("Could not start Quarrymapper Pro."),
        QStringLiteral("Error"),
    };
    return texts;
}

ContextTexts TranslatedContextTexts(const QStringList& languageLines) {
    const ContextTexts& english = EnglishContextTexts();
    ContextTexts texts = english;
    std::array<bool, ContextTextCount> translated{};
    for (const QString& line : languageLines) {
        if (line.startsWith(QLatin1Char(';'))) continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) continue;
        const QString value = CutTranslation(line.mid(equals + 1));
        if (value.isEmpty()) continue;
        const QStringView key = QStringView(line).left(equals);
        // Keys are matched against the English texts only: a translation that happens to
        // equal another English text is never translated a second time.
        for (size_t i = 0; i < texts.size(); ++i) {
            if (translated[i] || english[i] != key) continue;
            texts[i] = value;
            translated[i] = true;
            break;
        }
    }
    return texts;
}

ContextTexts UserContextTexts() {
    const QString file = ChosenLanguageFile();
    QStringList lines;
    if (file.isEmpty() || TLanguage::ReadLanguageFile(file, &lines) != 0) return EnglishContextTexts();
    return TranslatedContextTexts(lines);
}

} // namespace qm
