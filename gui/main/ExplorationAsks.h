// What the main window's exploration commands ask the user through: the path dialog, the
// "Save Exploration" choice, the save and load file dialogs, the progress window and the
// message box. The window holds one set; tests replace members to answer without dialogs.
#pragma once

#include "core/ui/MessageAsk.h"
#include "core/ui/ProgressRun.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace qm {

class TManualScanForm;

struct TExplorationAsks {
    // The program's own dialogs.
    TExplorationAsks();

    TAskMessage Ask;
    TProgressRunner RunProgress;
    // Shows the path dialog in manual or favourite mode; its modal result.
    std::function<int(TManualScanForm& dialog, bool favourite)> PathDialog;
    // The "Save Exploration" choice (TSaveForm's result); selectedOnly receives the choice.
    std::function<int(QWidget* owner, bool selectedFirst, const QString& selectionText, bool& selectedOnly)>
        ChooseWhatToSave;
    // The file to save to, or empty when the user cancelled.
    std::function<QString(QWidget* owner)> SaveFileName;
    // The files to load, or none when the user cancelled.
    std::function<QStringList(QWidget* owner)> LoadFileNames;
};

} // namespace qm
