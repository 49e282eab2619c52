// Folders the scanner shows but never enters: any folder whose path contains one of the
// entries, ignoring case. Inactive until the main window switches it on.
#pragma once

#include <QString>
#include <QStringList>

namespace qm {

class TExcludeFolderList {
  public:
    // Replaces the entries by the lines of the text (upper-cased, sorted, no duplicates).
    void SetText(const QString& text);
    // The entries, lines separated by CR LF.
    QString GetText() const;
    void Clear() { FEntries.clear(); }
    bool IsExcluded(const QString& path) const;
    bool IsActive() const { return FActive; }
    void SetActive(bool value) { FActive = value; }
    int GetCount() const { return static_cast<int>(FEntries.size()); }

  private:
    QStringList FEntries;
    bool FActive = false;
};

// Created by the program's start-up routine (not under /INSTALL); null otherwise.
extern TExcludeFolderList* ExcludeFolderList;

} // namespace qm
