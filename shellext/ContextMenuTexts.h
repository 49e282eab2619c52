// The fourteen texts of the context menu. The English texts are constants and are also the keys
// a language file translates them under; every menu object gets its own translated copies,
// so a language chosen later takes effect with the next menu.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace qm {

enum ContextText {
    TextExplore,
    TextAnalyzer,
    TextFileLister,
    TextExport,
    TextPrint,
    TextSubmenuHelp,
    TextExploreHelp,
    TextAnalyzerHelp,
    TextFileListerHelp,
    TextExportHelp,
    TextPrintHelp,
    TextIndexError,
    TextCannotStart,
    TextErrorCaption,
    ContextTextCount
};

using ContextTexts = std::array<QString, ContextTextCount>;

// The English texts.
const ContextTexts& EnglishContextTexts();

// The English texts translated by the lines of a language file: "English=translation"; lines
// starting with ';' and lines with an empty translation are skipped; a translation keeps at
// most 255 characters. Each text takes the first line whose key is its English text exactly.
ContextTexts TranslatedContextTexts(const QStringList& languageLines);

// The texts in the language the user chose for the main program; English when none is chosen
// or its file cannot be read.
ContextTexts UserContextTexts();

} // namespace qm
