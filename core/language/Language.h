// Loads the user's language at start-up: from a klf language file, or for translators from a
// plain text file named after /TESTLANG, into MainLang; then re-applies the window texts.
// A file that cannot be read leaves the program in English without a message.
#pragma once

#include "core/language/KZRWLang.h"

#include <QStringList>

#include <array>
#include <functional>

namespace qm {

// The six strings at the head of a language file: language name, native language name, then
// four strings kept but not used. All empty for a test file.
using TLangHeader = std::array<QString, 6>;

class TLanguage {
  public:
    // Supplies the configured language file (the LangFile setting); called once per load, so
    // the settings object need not exist when this class is built.
    using LangFileSource = std::function<QString()>;

    static constexpr uint32_t Magic1 = 364228;
    static constexpr uint32_t Magic2 = 913746;
    static constexpr qint64 MaxTextSize = qint64{64} << 20;

    // parameters: the command-line parameters without the program name. Loads at once.
    TLanguage(QStringList parameters, LangFileSource langFile);

    // Clears the tables and fills them again; returns the result code of the file read
    // (0 also when there was no file to read).
    int LoadLanguage();

    // Reads a klf file: 0 on success, -1 when it cannot be opened or its data is broken, -2 on
    // other magic numbers, -4 when the checksum differs. Fills the header when given and the
    // translation lines when given. Never throws.
    static int ReadLanguageFile(const QString& path, QStringList* lines, TLangHeader* header = nullptr);

    const TLangHeader& Header() const { return FHeader; }
    int LoadResult() const { return FLoadResult; }
    TKZRWLangDefine& LangDefine() { return FLangDefine; }

  private:
    QString TestFileParameter() const;
    void AddTranslations(const QStringList& lines);
    void AddBuiltInWindowTexts();

    QStringList FParameters;
    LangFileSource FLangFile;
    TKZRWLangDefine FLangDefine;
    TLangHeader FHeader;
    int FLoadResult = 0;
};

// Created last among the program's singletons (not by the installer); null before.
extern TLanguage* Language;

} // namespace qm
