// The reports the custom report editor works on: each a name and its items, in order. It
// holds the rules of the editor that need no window: how a definition becomes a report,
// which names and items are acceptable and when an item list is full.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace qm {

struct TAnalyzerCustomReport {
    QString Name;
    QStringList Items;
};

class TAnalyzerCustomReports {
  public:
    // The report of the definition's name (the last of that name) gets its items, or a new
    // report is appended. A definition without a name or without U+0001 is ignored (false).
    bool AddSpec(const QString& spec);
    // The definition of a report; empty outside the list.
    QString Spec(int index) const;

    int Count() const { return static_cast<int>(FReports.size()); }
    bool IsValid(int index) const { return index >= 0 && index < Count(); }
    TAnalyzerCustomReport& At(int index) { return FReports[static_cast<size_t>(index)]; }
    const TAnalyzerCustomReport& At(int index) const { return FReports[static_cast<size_t>(index)]; }
    // The last report of that name (exact case), or -1.
    int IndexOf(const QString& name) const;
    void Append(const QString& name) { FReports.push_back({name, {}}); }
    void Remove(int index);
    void Clear() { FReports.clear(); }

    // Why a new report's name cannot be taken (translated), or empty when it can: a name must
    // hold something besides blanks and no control character, since a report is stored as
    // its name and items separated by one.
    static QString NameRefusal(const QString& name);
    // The same for an item typed by hand.
    static bool HasControlCharacter(const QString& text);

  private:
    std::vector<TAnalyzerCustomReport> FReports;
};

} // namespace qm
