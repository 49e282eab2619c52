// The white band across the top of a dialog: a bold title and a line that says what the
// dialog is for. Its labels are named TitleLabel and DescLabel, as the stored window texts
// of the dialogs name them.
#pragma once

#include <QFrame>

class QLabel;

namespace qm {

class HeaderBand : public QFrame {
    Q_OBJECT
  public:
    HeaderBand(const QString& title, const QString& description, QWidget* parent = nullptr);

    QLabel* TitleLabel() const { return FTitle; }
    QLabel* DescLabel() const { return FDescription; }

  private:
    QLabel* FTitle;
    QLabel* FDescription;
};

} // namespace qm
