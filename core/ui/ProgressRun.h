// Running one long operation in the modal progress window, as a value the window-side
// command classes hold so that tests can attach a window of their own instead.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace qm {

class IProgressWindow;

struct TProgressTexts {
    QString Caption;
    QString Line1;
    QString Line2;
};

// Runs work with a progress window attached to ProgressManager and detaches it afterwards.
using TProgressRunner = std::function<void(QWidget* owner, const TProgressTexts& texts,
                                           const std::function<void(IProgressWindow&)>& work)>;

// The default runner: a progress window centred over owner. When ProgressManager already has
// a window (a command running inside another), the work reports into that one instead.
void RunInProgressForm(QWidget* owner, const TProgressTexts& texts,
                       const std::function<void(IProgressWindow&)>& work);

} // namespace qm
