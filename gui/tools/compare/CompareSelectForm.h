// Asks for the two saved scans to compare and for what counts as a change. Only that both
// files exist is checked here; the loader reports files it cannot read. The change criteria
// are stored as the CompareMode option on OK. The caller creates, centres and frees it.
#pragma once

#include "core/ui/MessageAsk.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class HeaderBand;

class TCompareSelectForm : public QDialog {
    Q_OBJECT
  public:
    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;

    explicit TCompareSelectForm(QWidget* parent = nullptr);

    // Empties both file fields, ticks the boxes from CompareMode and shows the dialog
    // modally; true when it closed with Compare.
    bool Execute();
    // Everything Execute does before it shows the dialog.
    void Prepare();
    QString GetFileName1() const;
    QString GetFileName2() const;
    // The mask the ticked boxes give now.
    int32_t CheckedMode() const;

    // What the dialog asks through; tests replace them.
    TAskMessage Ask = AskThroughSkinForm;
    // The open dialog: the chosen file, or empty when cancelled.
    std::function<QString(QWidget* owner, const QString& current)> AskOpenFileName;

    QLineEdit* Edit1;
    QLineEdit* Edit2;

  public slots:
    void reject() override;

  private:
    void Button1Click();
    void Browse(QLineEdit* edit);

    HeaderBand* Header;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Button3;
    QPushButton* Button4;
    // CheckBox1 .. CheckBox5: sizes, last write dates, creation dates, attributes, base paths.
    std::array<QCheckBox*, 5> CheckBoxes{};
    QPushButton* Button1;
    QPushButton* Button2;
};

// The program's open dialog for one file to compare.
QString AskCompareFileName(QWidget* owner, const QString& current);

} // namespace qm
