/*
 * Turns definitions into reports and back, and judges names. AddSpec replaces the items of the
 * last report of a name or appends one. So two definitions of one name leave one report holding
 * the second's items.
 */
#include "gui/tools/analyzer/AnalyzerCustomReports.h"

#include "core/language/KZRWLang.h"
#include "engine/analyzer/AnalyzerCustomGroups.h"

#include <algorithm>

namespace qm {

bool TAnalyzerCustomReports::AddSpec(const QString& spec) {
    TCustomReportParts parts = SplitReportSpec(spec);
    // A missing U+0001 or an empty name drops the definition untouched.
    if (!parts.Delimited || parts.Name.isEmpty()) return false;
    int index = IndexOf(parts.Name);
    if (index < 0) {
        Append(parts.Name);
        index = Count() - 1;
    }
    At(index).Items = std::move(parts.Items);
    return true;
}

QString TAnalyzerCustomReports::Spec(int index) const {
    return IsValid(index) ? JoinReportSpec(At(index).Name, At(index).Items) : QString();
}

int TAnalyzerCustomReports::IndexOf(const QString& name) const {
    // Searching from the end makes the last report of a duplicated name the one found.
    for (int i = Count() - 1; i >= 0; --i)
        if (At(i).Name == name) return i;
    return -1;
}

void TAnalyzerCustomReports::Remove(int index) {
    if (IsValid(index)) FReports.erase(FReports.begin() + index);
}

QString TAnalyzerCustomReports::NameRefusal(const QString& name) {
    // A name such as "   " trims to empty and is refused.
    if (name.trimmed().isEmpty()) return Translate(QStringLiteral("Please enter a name for the new report."));
    if (HasControlCharacter(name))
        return Translate(QStringLiteral("A report name cannot hold control characters. Please try again "
                                        "with another name."));
    return {};
}

bool TAnalyzerCustomReports::HasControlCharacter(const QString& text) {
    // Other_Control includes U+0001, the separator of a stored definition.
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace qm
