// Translation of user-visible texts: one table keyed by the English text, and the window
// texts (captions, hints, titles) per form class and component that the per-form appliers
// (core/ui) put on the widgets. Window-free: forms take part through LangApplier.
#pragma once

#include "platform/FormatStrings.h"

#include <QList>
#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace qm {

// One stored window text: a property name ("Caption", "Hint", "Title") and its value.
struct TLangPropertyLine {
    QString Name;
    QString Value;
};
using TLangPropertyLines = QList<TLangPropertyLine>;

// What the tables know of a form's translation component.
class LangApplier {
  public:
    virtual ~LangApplier() = default;
    virtual void ApplyLanguage() = 0;
};

class TKZRWMainLang {
  public:
    // Empties translations and window texts (registered appliers stay).
    void Clear();

    // The last translation added for a text wins.
    void AddTranslation(const QString& english, const QString& translation);
    // Position of the text among the sorted translations, or -1. Keys compare exactly
    // (case-sensitive, by UTF-16 code units): a stable order independent of the locale.
    int FindTranslation(const QString& english) const;
    // The translation, or the English text when there is none (no line-break rule here).
    QString Translate(const QString& english) const;
    int TranslationCount() const;

    // Form classes and components compare ignoring case ("nil" is the form itself); a new
    // value replaces the lines of the same property name, ignoring case.
    void AddProperty(const QString& formClass, const QString& component, const QString& property,
                     const QString& value);
    // The lines stored for a component in the order added, or null.
    const TLangPropertyLines* FindProperties(const QString& formClass, const QString& component) const;

    // The appliers of the forms that exist; ApplyAll applies them, last registered first. The
    // tables do not own them; an applier unregisters itself before it goes.
    void RegisterLang(LangApplier* applier);
    void UnregisterLang(LangApplier* applier);
    void ApplyAll();

  private:
    struct CaseInsensitiveLess {
        bool operator()(const QString& a, const QString& b) const {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        }
    };
    using ComponentMap = std::map<QString, TLangPropertyLines, CaseInsensitiveLess>;

    void EnsureSorted() const;

    // Added lines are appended and sorted on the next look-up, so loading a file of n lines
    // costs O(n log n), not O(n^2) insertions.
    mutable std::vector<std::pair<QString, QString>> FTranslations;
    mutable bool FSorted = true;
    std::map<QString, ComponentMap, CaseInsensitiveLess> FProperties;
    std::vector<LangApplier*> FAppliers;
};

// The tables of the program: created first by the start-up routine, freed last; null before.
extern TKZRWMainLang* MainLang;

// Every two-character "\n" (any case of n) becomes CR LF.
QString ReplaceLineBreaks(const QString& text);

// The translation of an English text when the table has one, else the English text; either
// way with the line-break rule. Without MainLang only the line-break rule applies.
QString Translate(const QString& english);
// Translate for the English texts that tables of captions and hints hold as C strings (UTF-8).
QString Tr(const char* english);

// The translated format applied to the arguments; a translation whose placeholders do not fit
// the arguments falls back to the English format.
QString TranslateFormat(const QString& english, const FormatArgs& args);

// The filling interface held by the language loader: forwards to MainLang (nothing without it).
class TKZRWLangDefine {
  public:
    void Clear();
    void AddTranslation(const QString& english, const QString& translation);
    void AddProperty(const QString& formClass, const QString& component, const QString& property,
                     const QString& value);
    void ApplyAll();
};

} // namespace qm
