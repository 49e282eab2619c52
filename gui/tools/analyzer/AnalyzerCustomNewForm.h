// Asks the name of a new custom report. OK takes only a name the report list can hold (not
// blank, no control characters) and says why otherwise, keeping the dialog open.
#pragma once

#include "core/ui/MessageAsk.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class TAnalyzerCustomNewForm : public QDialog {
    Q_OBJECT
  public:
    explicit TAnalyzerCustomNewForm(QWidget* parent = nullptr);

    QString GetReportName() const;

    // The message box; tests answer it themselves.
    TAskMessage Ask;

  private:
    void OkClick();

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;
};

} // namespace qm
