// The "Export Data" dialog through which every list of the program is exported: the caller
// hands it the rows in display order, the column set and the titles; the user picks the format,
// the parts to include and the size unit; the dialog asks for the file name, settles overwrite
// or append, and runs one export job inside the progress window. It keeps the user's choices.
// The caller creates it (owned by the calling window), centres it, calls Execute and frees it.
#pragma once

#include "core/ui/MessageAsk.h"
#include "core/ui/ProgressRun.h"
#include "output/export/ExportData.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qm {

class HeaderBand;
class TColumnGroup;
class TItem;

// What the dialog asks the save dialog for.
struct TSaveFileQuestion {
    QString Caption;
    QString Filter;
    QString Extension; // added to a name typed without one
    bool OverwritePrompt = false;
};

// The chosen file name, or empty when the user cancelled.
using TAskSaveFileName = std::function<QString(QWidget* owner, const TSaveFileQuestion& question)>;
QString AskSaveFileName(QWidget* owner, const TSaveFileQuestion& question);

// One export a window asks for: the arguments of TExportDataForm::Execute.
struct TExportRequest {
    uint8_t Mode = 0;
    std::vector<TColumnObject> Rows;
    const TColumnGroup* Columns = nullptr;
    QString Title;
    QString Subtitle;
    bool AnalyzerRows = false;
    TColumnContext ColumnContext;
};

// The export dialog owned by and centred over owner, run on the request, then freed; its result.
int RunExportDialog(QWidget* owner, const TExportRequest& request);

class TExportDataForm : public QDialog {
    Q_OBJECT
  public:
    // Which list the rows come from: the main window's list marks folders explored in part.
    enum : uint8_t { ModeMainList = 0, ModeAnalyzer = 1, ModeLister = 2 };
    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;

    explicit TExportDataForm(QWidget* parent = nullptr);

    // Runs the dialog over the rows (borrowed, as are the columns and the context): ResultOk
    // when an export finished or was cancelled in the progress window, ResultCancel when the
    // user closed the dialog without one. The settings are saved in both cases.
    int Execute(uint8_t mode, const std::vector<TColumnObject>& rows, const TColumnGroup* columns,
                const QString& title, const QString& subtitle, bool analyzerRows,
                const TColumnContext& columnContext);

    // Everything Execute does before it shows the dialog, and after it closes.
    void Prepare(uint8_t mode, const std::vector<TColumnObject>& rows, const TColumnGroup* columns,
                 const QString& title, const QString& subtitle, bool analyzerRows,
                 const TColumnContext& columnContext);
    void SaveSettings() const;

    // The job as the last export filled it.
    const TExportData& Job() const { return FJob; }

    // What the dialog asks and runs through; tests replace them.
    TAskMessage Ask = AskThroughSkinForm;
    TProgressRunner RunProgress = RunInProgressForm;
    TAskSaveFileName AskFileName = AskSaveFileName;

  public slots:
    void reject() override;

  private:
    void Button1Click();
    void FillJob();
    // False when the user cancelled the question or the file cannot take this format.
    bool SettleAppend(int format);
    void RunJob();
    void SetControlsEnabled(bool enabled);
    void ApplySettings(const struct TExportSettings& settings);

    HeaderBand* Header;
    QTabWidget* TabControl;
    QLabel* TitleLabel1;
    QLabel* TitleLabel2;
    QComboBox* ComboBox1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox5;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QPushButton* Button3;
    QPushButton* Button1;
    QPushButton* Button2;

    TExportData FJob;
    bool FAnalyzerRows = false;
};

} // namespace qm
