// The "Export Chart" dialog: saves the analyzer's chart as a bitmap, an enhanced metafile or a
// Windows metafile, or copies it to the clipboard in one of those formats (with a PNG beside
// it). It keeps no settings: every run starts on the first entry. The caller creates it,
// centres it, calls Execute and frees it.
#pragma once

#include "core/ui/MessageAsk.h"
#include "output/ui/ExportDataForm.h"

#include <QDialog>
#include <QSize>

#include <functional>

class QComboBox;
class QLabel;
class QMimeData;
class QPushButton;

namespace qm {

class HeaderBand;
class TChart;

// The dialog owned by and centred over owner, run on the chart drawn at size, then freed.
int RunExportChartDialog(QWidget* owner, const TChart& chart, QSize size);

class TExportChartForm : public QDialog {
    Q_OBJECT
  public:
    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;
    // The entries of the "Export as" list.
    enum TEntry { SaveBitmap, SaveEmf, SaveWmf, CopyBitmap, CopyEmf, CopyWmf };

    explicit TExportChartForm(QWidget* parent = nullptr);

    // Shows the chart's first two title lines and runs the dialog; its result.
    int Execute(const TChart& chart, QSize size);
    // Everything Execute does before it shows the dialog.
    void Prepare(const TChart& chart, QSize size);
    // The export of the chosen entry (the Export button).
    void ExportClick();

    QComboBox* EntryList() const { return ComboBox1; }

    // What the dialog asks and uses; tests replace them.
    TAskMessage Ask = AskThroughSkinForm;
    TAskSaveFileName AskFileName = AskSaveFileName;
    // Hands the data to the clipboard (the system clipboard unless replaced).
    std::function<void(QMimeData*)> SetClipboard;

  private:
    void Translate();
    void SetBusy(bool busy);

    const TChart* FChart = nullptr;
    QSize FSize;
    HeaderBand* Header;
    QLabel* TitleCaption;
    QLabel* TitleLabel1;
    QLabel* TitleLabel2;
    QLabel* ExportLabel;
    QComboBox* ComboBox1;
    QPushButton* Button3;
    QPushButton* Button1;
    QPushButton* Button2;
};

} // namespace qm
