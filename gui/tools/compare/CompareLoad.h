// Loads two saved scans into one compare tree inside the progress window, the first file as
// side 0 and the second as side 1. A file that fails costs the whole tree and gets the load
// error box naming it; a cancelled load says nothing. The message box and the progress
// window are values that tests replace.
#pragma once

#include "core/ui/MessageAsk.h"
#include "core/ui/ProgressRun.h"
#include "engine/compare/CompareItem2.h"

#include <QString>

#include <memory>

class QWidget;

namespace qm {

struct TCompareLoad {
    TAskMessage Ask = AskThroughSkinForm;
    TProgressRunner RunProgress = RunInProgressForm;

    // The tree of both files, or null when either failed (its box shown) or was cancelled.
    std::unique_ptr<TCompareRootItem> Load(QWidget* owner, const QString& file1, const QString& file2) const;
    // The load result of the last Load: 0, or the code of the file that failed.
    mutable int LastResult = 0;
};

} // namespace qm
