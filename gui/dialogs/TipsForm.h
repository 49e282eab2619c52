// The tip of the day: one tip at a time in a small modal dialog, continuing where the last
// showing stopped (the position is kept in the settings). The caller creates, centres and
// frees it, and keeps the "show at start-up" choice.
#pragma once

#include "gui/dialogs/TipCursor.h"
#include "gui/dialogs/TipsList.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

namespace qm {

class TTipsForm : public QDialog {
    Q_OBJECT
  public:
    // `tips` are the edition's tips, shown as written.
    explicit TTipsForm(QWidget* parent = nullptr, const QStringList& tips = TipsList());

    // Ticks the check box as `showAtStartup`, shows the stored tip modally and afterwards
    // stores the position of the tip after the one last shown.
    void Execute(bool showAtStartup);
    // The check box after the dialog closed.
    bool ShowAtStartup() const;

    // Shows the tip at `position` (the first one when outside the table).
    void ShowTip(int64_t position);
    int Position() const { return FCursor.Position(); }

  private:
    void Button1Click();
    int TallestTipHeight(int width) const;

    QLabel* Picture;
    QLabel* Label2;
    QLabel* TipLabel;
    QCheckBox* ShowCheckBox;
    QPushButton* Button1;
    QPushButton* Button2;
    QStringList FTips;
    TipCursor FCursor;
};

} // namespace qm
