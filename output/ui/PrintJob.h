// Printing what a preview window's component holds as one job: the "Printing..." progress
// window with Cancel, then how it ended in the common message box: "Printing Completed.",
// "Operation Cancelled.", or a failure with the system's reason. List printing and chart
// printing both print through it, so they behave alike.
#pragma once

#include "core/ui/MessageAsk.h"
#include "core/ui/ProgressRun.h"

#include <QString>

class QWidget;

namespace qm {

class TKZRPrintPreview;
class TPreviewForm;

enum class TPrintOutcome { Printed, Cancelled, Failed };

struct TPrintJob {
    QString Title;          // the job's name in the printer queue
    QString FailureFormat;  // in English, translated when shown; "%s" takes the system's reason
    QString FailureCaption; // the failure box's caption
};

TPrintOutcome RunPrintJob(QWidget* owner, TPreviewForm& preview, const TPrintJob& job,
                          const TProgressRunner& runProgress, const TAskMessage& ask);

} // namespace qm
