// Asks which checksums to compute for the chosen items, then computes them for every file
// below them inside a progress window and keeps them in the items, where the MD5 and CRC32
// columns read them. The caller creates, centres and frees it, and keeps the items alive
// meanwhile (the progress window lets events run).
#pragma once

#include "core/ui/MessageAsk.h"
#include "core/ui/ProgressRun.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace qm {

class HeaderBand;
class TItem;

class TCalculateHashForm : public QDialog {
    Q_OBJECT
  public:
    // The checksum kinds, as bits of SelectedTypes.
    enum : int32_t { TypeMD5 = 1, TypeCRC32 = 2 };
    // Modal results of Execute.
    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;

    explicit TCalculateHashForm(QWidget* parent = nullptr);

    // Shows the dialog for the items (borrowed); on OK computes the checksums and returns 1,
    // also when the computation was cancelled; otherwise the dialog's result (ResultCancel
    // for the Cancel button, Escape and closing the window).
    int Execute(const std::vector<TItem*>& items);
    int32_t SelectedTypes() const { return FTypes; }

    // Everything Execute does before it shows the dialog.
    void Prepare(const std::vector<TItem*>& items);
    // The number of files shown and whether there is anything to calculate.
    void ShowFileTotal(int64_t total);
    int64_t FileTotal() const { return FFileTotal; }
    // Of the last computation: files that could not be read and links that were not followed,
    // so they have no checksum.
    int64_t UnreadableCount() const { return FUnreadable; }
    int64_t LinkCount() const { return FLinks; }

    // What the dialog asks and runs through; tests replace them.
    TAskMessage Ask = AskThroughSkinForm;
    TProgressRunner RunProgress = RunInProgressForm;

  public slots:
    void reject() override;

  private:
    void Button1Click();
    void Calculate();

    HeaderBand* Header;
    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLabel* FileLabel;
    QGroupBox* GroupBox2;
    QLabel* Label2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QPushButton* Button3;
    QPushButton* Button1;
    QPushButton* Button2;

    std::vector<TItem*> FItems;
    int64_t FFileTotal = 0;
    int64_t FUnreadable = 0;
    int64_t FLinks = 0;
    int32_t FTypes = TypeMD5;
};

} // namespace qm
