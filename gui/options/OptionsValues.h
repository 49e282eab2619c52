// Everything the options dialog shows and changes, as one value the main window fills from
// its settings and takes back after OK, and the rules for what a change means: which ones
// need the program to start again, and whether a chosen skin or language file can be used.
#pragma once

#include <QMetaType>
#include <QString>

#include <cstdint>

namespace qm {

struct TOptionsValues {
    bool ShowTips = false;
    bool AskSave = true;
    bool BypassAccessDenied = true;
    bool DragDrop = true;
    bool OwnerInformation = false;
    bool ShellIntegration = true;
    int32_t ListUnit = 1; // 0 bytes, 1 KB, 2 MB, 3 GB
    int32_t AnalyzerUnit = 1;
    int32_t DriveUnit = 3;
    bool LocalRealIcons = true;
    bool RemovableRealIcons = false;
    bool NetworkRealIcons = false;
    QString ExcludeText; // one folder a line
    bool ExcludeActive = false;
    bool SkinForm = false;
    QString SkinFile; // empty: the built-in skin
    QString LangFile; // empty: the built-in English

    bool operator==(const TOptionsValues&) const = default;
};

// The changes that take effect only when the program starts again: turning drag and drop
// on, the skin's frame choice, another skin or another language.
bool OptionsNeedRestart(const TOptionsValues& before, const TOptionsValues& after);

// Why a skin or language file chosen in the dialog cannot be used (it is damaged, or gone
// since the list was built), or an empty text when it can. An empty path is the built-in one.
QString SkinFileProblem(const QString& path);
QString LanguageFileProblem(const QString& path);

} // namespace qm

// So that a QVariant (a data-driven test row, for one) can hold the values.
Q_DECLARE_METATYPE(qm::TOptionsValues)
