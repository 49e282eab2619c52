/*
 * Keeps translations as an unsorted list of pairs that EnsureSorted sorts and de-duplicates before
 * any look-up. Window texts live in two nested case-insensitive maps, next to a list of registered
 * appliers. The free functions route every text through MainLang when it exists and then apply the
 * backslash-n line-break rule. TKZRWLangDefine forwards to MainLang and does nothing without it.
 */
#include "core/language/KZRWLang.h"

#include <algorithm>

namespace qm {

TKZRWMainLang* MainLang = nullptr;

namespace {

bool KeyLess(const std::pair<QString, QString>& a, const std::pair<QString, QString>& b) {
    return QString::compare(a.first, b.first, Qt::CaseSensitive) < 0;
}

} // namespace

void TKZRWMainLang::Clear() {
    FTranslations.clear();
    FSorted = true;
    FProperties.clear();
}

void TKZRWMainLang::AddTranslation(const QString& english, const QString& translation) {
    FTranslations.emplace_back(english, translation);
    FSorted = false;
}

void TKZRWMainLang::EnsureSorted() const {
    if (FSorted) return;
    std::stable_sort(FTranslations.begin(), FTranslations.end(), KeyLess);
    // Of equal keys the stable sort keeps the order added: keep the last of each run.
    size_t kept = 0;
    for (size_t i = 0; i < FTranslations.size(); ++i) {
        // Adding "Open"->"A" and then "Open"->"B" sorts as A, B. A is skipped because its
        // neighbour has the same key, so B is kept.
        if (i + 1 < FTranslations.size() && FTranslations[i].first == FTranslations[i + 1].first) continue;
        if (kept != i) FTranslations[kept] = std::move(FTranslations[i]);
        ++kept;
    }
    FTranslations.resize(kept);
    FSorted = true;
}

int TKZRWMainLang::FindTranslation(const QString& english) const {
    EnsureSorted();
    const std::pair<QString, QString> key(english, QString());
    const auto found = std::lower_bound(FTranslations.begin(), FTranslations.end(), key, KeyLess);
    // lower_bound gives the first key not less than the text; anything other than an exact match
    // means there is no translation.
    if (found == FTranslations.end() || found->first != english) return -1;
    return static_cast<int>(found - FTranslations.begin());
}

QString TKZRWMainLang::Translate(const QString& english) const {
    const int index = FindTranslation(english);
    return index < 0 ? english : FTranslations[static_cast<size_t>(index)].second;
}

int TKZRWMainLang::TranslationCount() const {
    EnsureSorted();
    return static_cast<int>(FTranslations.size());
}

void TKZRWMainLang::AddProperty(const QString& formClass, const QString& component, const QString& property,
                                const QString& value) {
    // operator[] creates empty entries for a new form class or component, so adding always has a
    // list to work on.
    TLangPropertyLines& lines = FProperties[formClass][component];
    // Removing first and appending after means a replaced property moves to the end of the list.
    lines.removeIf([&](const TLangPropertyLine& line) {
        return QString::compare(line.Name, property, Qt::CaseInsensitive) == 0;
    });
    lines.append({property, value});
}

const TLangPropertyLines* TKZRWMainLang::FindProperties(const QString& formClass,
                                                        const QString& component) const {
    const auto form = FProperties.find(formClass);
    if (form == FProperties.end()) return nullptr;
    const auto lines = form->second.find(component);
    return lines == form->second.end() ? nullptr : &lines->second;
}

void TKZRWMainLang::RegisterLang(LangApplier* applier) {
    // Null and already registered appliers are ignored, so each applier is called once per
    // ApplyAll.
    if (applier && std::find(FAppliers.begin(), FAppliers.end(), applier) == FAppliers.end())
        FAppliers.push_back(applier);
}

void TKZRWMainLang::UnregisterLang(LangApplier* applier) {
    std::erase(FAppliers, applier);
}

void TKZRWMainLang::ApplyAll() {
    // A form may close while its texts are applied: work on a copy and skip the gone.
    const std::vector<LangApplier*> appliers = FAppliers;
    for (auto it = appliers.rbegin(); it != appliers.rend(); ++it)
        if (std::find(FAppliers.begin(), FAppliers.end(), *it) != FAppliers.end()) (*it)->ApplyLanguage();
}

QString ReplaceLineBreaks(const QString& text) {
    qsizetype at = text.indexOf(QLatin1Char('\\'));
    if (at < 0) return text;
    QString out;
    out.reserve(text.size() + 8);
    out += QStringView(text).left(at);
    for (; at < text.size(); ++at) {
        const QChar c = text.at(at);
        // A backslash not followed by n or N, including one at the very end, is copied as it is.
        // For example, a, backslash, n, b becomes a, CR, LF, b.
        if (c == QLatin1Char('\\') && at + 1 < text.size() &&
            (text.at(at + 1) == QLatin1Char('n') || text.at(at + 1) == QLatin1Char('N'))) {
            out += QLatin1String("\r\n");
            ++at;
        } else {
            out += c;
        }
    }
    return out;
}

QString Translate(const QString& english) {
    return ReplaceLineBreaks(MainLang ? MainLang->Translate(english) : english);
}

QString Tr(const char* english) {
    return Translate(QString::fromUtf8(english));
}

QString TranslateFormat(const QString& english, const FormatArgs& args) {
    // The English format goes through the same line-break rule, so the fallback text matches what
    // Translate would give for an untranslated text.
    return FormatChecked(Translate(english), ReplaceLineBreaks(english), args);
}

void TKZRWLangDefine::Clear() {
    if (MainLang) MainLang->Clear();
}

void TKZRWLangDefine::AddTranslation(const QString& english, const QString& translation) {
    if (MainLang) MainLang->AddTranslation(english, translation);
}

void TKZRWLangDefine::AddProperty(const QString& formClass, const QString& component, const QString& property,
                                  const QString& value) {
    if (MainLang) MainLang->AddProperty(formClass, component, property, value);
}

void TKZRWLangDefine::ApplyAll() {
    if (MainLang) MainLang->ApplyAll();
}

} // namespace qm
