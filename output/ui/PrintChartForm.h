// The "Print Chart" dialog: prints the analyzer's chart on one page through the print-preview
// component, with the page's margins, orientation, and optional date, page number and
// centring, which it keeps under the program's "Print" key. The caller creates it, centres
// it, calls Execute and frees it.
#pragma once

#include "core/ui/MessageAsk.h"
#include "core/ui/ProgressRun.h"
#include "output/ui/ChartPage.h"

#include <QDialog>
#include <QSize>

#include <functional>

class QCheckBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qm {

class HeaderBand;
class TChart;
class TPreviewForm;

// The dialog's stored choices: margins in page units (tenths of a millimetre) and options.
struct TPrintChartSettings {
    int Top = 50;
    int Bottom = 50;
    int Left = 50;
    int Right = 50;
    TChartPageOptions Options;

    // Reads in the stored order; a missing value ends the reading (the rest keep defaults).
    static TPrintChartSettings Load();
    void Save() const;
};

// The dialog owned by and centred over owner, run on the chart drawn at size, then freed.
bool RunPrintChartDialog(QWidget* owner, const TChart& chart, QSize size);

class TPrintChartForm : public QDialog {
    Q_OBJECT
  public:
    explicit TPrintChartForm(QWidget* parent = nullptr);
    ~TPrintChartForm() override;

    // True when the dialog closed with OK (the chart was printed).
    bool Execute(const TChart& chart, QSize size);
    // Everything Execute does before it shows the dialog.
    void Prepare(const TChart& chart, QSize size);
    TPrintChartSettings Settings() const;
    // Draws the page on the preview component (Preview and Print buttons).
    void BuildPage();

    TAskMessage Ask = AskThroughSkinForm;
    // Where the printing runs (tests attach a window of their own).
    TProgressRunner RunProgress = RunInProgressForm;
    // The Setup button's dialog (tests choose without one): true when a choice was made.
    std::function<bool(QWidget* owner, QPrinter& printer)> SetupPrinter;

  private:
    void ShowSettings(const TPrintChartSettings& settings);
    void SetOrientation(bool landscape);
    void SetupClick();
    // The printer's caption, paper and orientation; Preview and Print only with a printer.
    void TakeFromPrinter();
    void PreviewClick();
    void PrintClick();
    void PrintBuilt();

    const TChart* FChart = nullptr;
    QSize FSize;
    TPreviewForm* Preview;
    HeaderBand* Header;
    QLabel* TitleLabel1;
    QLabel* TitleLabel2;
    QLabel* PrinterLabel;
    QPushButton* SetupButton;
    QRadioButton* PortraitRadio;
    QRadioButton* LandscapeRadio;
    QLabel* Shape1;
    QCheckBox* CenterCheckBox;
    QCheckBox* DateCheckBox;
    QCheckBox* PageCheckBox;
    QSpinBox* SpinEdit1;
    QSpinBox* SpinEdit2;
    QSpinBox* SpinEdit3;
    QSpinBox* SpinEdit4;
    QPushButton* Button1;
    QPushButton* PreviewButton;
    QPushButton* PrintButton;
    QPushButton* CancelButton;
};

} // namespace qm
