// The windows the main window's tool commands open: the file lister, the search dialog and the
// duplicate, checksum and compress dialogs, and the options dialog with the restart it may ask for. The
// window holds one set; tests replace members to see what a command asked for without opening the windows.
#pragma once

#include "gui/lister/FileListerForm.h"
#include "gui/options/OptionsValues.h"
#include "gui/search/SharedSearchForm.h"
#include "gui/tools/compare/CompareCommand.h"
#include "output/ui/ExportDataForm.h"
#include "output/ui/PrintForm.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

namespace qm {

class TItem;
class TSearchForm;

// One lister the main window runs: on the item, below the root, in the mode, with the search
// dialog whose filter selects the rows (search modes) or none.
struct TListerRun {
    TItem* Item = nullptr;
    TItem* Root = nullptr;
    int32_t Mode = ListerMode::Files;
    SharedSearchForm SearchForm = nullptr;
    // Shown beside the main window and left open: the call returns at once.
    bool Modeless = false;
};

struct TToolWindows {
    // The program's own windows.
    TToolWindows();

    // Runs a lister owned by the window, modally, and frees it: -1 when files were changed.
    // A modeless one is shown and left to the user.
    std::function<int(QWidget* owner, const TListerHost& host, const TListerRun& run)> RunLister;
    // Sets the search dialog up for the item in the dialog mode and shows it; true on OK.
    std::function<bool(TSearchForm& dialog, TItem* item, int32_t mode, const QString& path)> AskSearch;
    // The duplicate criteria mask the user chose for the path; 0 when cancelled.
    std::function<int32_t(QWidget* owner, const QString& path, bool hideContent)> AskDuplicateCriteria;
    // Asks which checksums to compute for the items and computes them: the kinds chosen
    // (1 MD5, 2 CRC-32) when the computation ran, also when it was cancelled; 0 otherwise.
    std::function<int32_t(QWidget* owner, const std::vector<TItem*>& items)> CalculateChecksums;
    // The export dialog on the list's rows; its result.
    std::function<int(QWidget* owner, const TExportRequest& request)> ExportData;
    // Asks how to store the items in a new ZIP file and writes it: 1 when it was written.
    std::function<int(QWidget* owner, const std::vector<TItem*>& items)> CompressItems;
    // Runs an analyzer owned by the window on the item, modally, and frees it; with a search
    // dialog only the files its filter accepts count. The viewer's is modeless: shown and left
    // to the user.
    std::function<int(QWidget* owner, const TListerHost& host, TItem* item, TItem* root,
                      const SharedSearchForm& searchForm)>
        RunAnalyzer;
    // The options dialog filled with the values; on OK (1) the values are the dialog's.
    std::function<int(QWidget* owner, TOptionsValues& values)> EditOptions;
    // Starts the program again: the restart helper is started, then the owner (the main
    // window) closes and the program ends; a helper that cannot start is reported instead.
    std::function<void(QWidget* owner)> RestartProgram;
    // "Compare .qmf files": the selection dialog, the load and the compare window.
    TCompareCommand CompareFiles;
    // The print dialog on the list's rows; its result.
    std::function<int(QWidget* owner, const TPrintRequest& request)> PrintData;
};

} // namespace qm
