// Asks for the criteria of a duplicate search and returns them as a mask. The caller creates,
// centres and frees it.
#pragma once

#include "core/ui/MessageAsk.h"

#include <QDialog>
#include <QString>

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace qm {

class HeaderBand;

class TDuplicatesSelectForm : public QDialog {
    Q_OBJECT
  public:
    // The criteria, as bits of Criteria. Content always brings size with it.
    enum : int32_t { SameName = 1, SameSize = 2, SameDate = 4, SameContent = 8 };
    // Modal results of Execute.
    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;

    explicit TDuplicatesSelectForm(QWidget* parent = nullptr);

    // Shows the dialog for the searched path, without the content criterion when the files
    // are not on this disk; returns the dialog's result (ResultOk for "&Find...", else
    // ResultCancel).
    int Execute(const QString& path, bool hideContent);
    int32_t Criteria() const { return FCriteria; }

    // Everything Execute does before it shows the dialog.
    void Prepare(const QString& path, bool hideContent);
    // The mask the boxes give now (0 when none is ticked); content is never part of it while
    // hidden.
    int32_t CheckedCriteria() const;

    // What the dialog asks through; tests replace it.
    TAskMessage Ask = AskThroughSkinForm;

  public slots:
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Button1Click();
    void ShowPath();

    HeaderBand* Header;
    QLabel* Label1;
    QLabel* PathLabel;
    QGroupBox* GroupBox1;
    QLabel* Label2;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QPushButton* Button3;
    QPushButton* Button1;
    QPushButton* Button2;

    QString FPath;
    bool FContentHidden = false;
    int32_t FCriteria = SameName;
};

} // namespace qm
