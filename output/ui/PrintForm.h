// The "Print Data" dialog through which every list of the program is printed: it lays the
// rows out on pages in the preview component's units (tenths of a millimetre), draws them into
// the component's page store, shows them in the preview window and sends them to the printer.
// It keeps the user's choices. The caller creates it (owned by the calling window), centres it,
// calls Execute and frees it.
#pragma once

#include "core/ui/MessageAsk.h"
#include "core/ui/ProgressRun.h"
#include "engine/columns/ColumnContext.h"
#include "engine/columns/ColumnObject.h"
#include "output/ui/ListPageLayout.h"
#include "output/ui/PrintSettings.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QFont;
class QPrinter;

namespace qm {

class TColumnGroup;
class TItem;
class TPreviewForm;

// One printout a window asks for: the arguments of TPrintForm::Execute.
struct TPrintRequest {
    uint8_t Mode = 0; // 0 main window, 1 analyzer, 2 lister
    std::vector<TColumnObject> Rows;
    const TColumnGroup* Columns = nullptr;
    QString Title;
    QString Subtitle;
    bool AnalyzerRows = false;
    bool DuplicatesMode = false;
    TColumnContext ColumnContext;
};

// The print dialog owned by and centred over owner, run on the request, then freed; its result
// (1 OK: printed; 2 Cancel).
int RunPrintDialog(QWidget* owner, const TPrintRequest& request);

class TPrintForm : public QDialog {
    Q_OBJECT
  public:
    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;

    explicit TPrintForm(QWidget* parent = nullptr);
    ~TPrintForm() override;

    // True when the dialog closed with OK (the rows, columns and context are borrowed).
    bool Execute(uint8_t mode, const std::vector<TColumnObject>& rows, const TColumnGroup* columns,
                 const QString& title, const QString& subtitle, bool analyzerRows, bool duplicatesMode,
                 const TColumnContext& columnContext);

    // Everything Execute does before it shows the dialog.
    void Prepare(uint8_t mode, const std::vector<TColumnObject>& rows, const TColumnGroup* columns,
                 const QString& title, const QString& subtitle, bool analyzerRows, bool duplicatesMode,
                 const TColumnContext& columnContext);
    // The controls' choices, and the choices put back into the controls.
    TPrintSettings Settings() const;
    void ApplySettings(const TPrintSettings& settings);
    void SaveSettings() const;
    // Counts the pages and records the first (every page with wholeDocument) in the progress
    // window: false when cancelled or failed. The pages not recorded yet are the preview's to
    // record while it shows.
    bool BuildDocument(bool wholeDocument = true);
    // Prints the pages built, recording the missing ones first; true when every page went to
    // the printer.
    bool PrintDocument();
    TPreviewForm* PreviewWindow() const;

    // What the dialog asks and runs through; tests replace them.
    TAskMessage Ask = AskThroughSkinForm;
    TProgressRunner RunProgress = RunInProgressForm;
    std::function<int(TPreviewForm&)> ShowPreview;
    // The font dialog on a copy of a print font; true on OK.
    std::function<bool(QWidget* owner, QFont& font)> AskFont;
    // The printer set-up dialog; true on OK.
    std::function<bool(QWidget* owner, QPrinter& printer)> SetupPrinter;

  public slots:
    void reject() override;

  private:
    void PreviewClick();
    void PrintClick();
    void SetupClick();
    void FontClick(int index);
    void ResetClick();
    void ApplyOrientation();
    void TakeFromPrinter();
    void UpdatePrinterLabel();
    void UpdateFontTexts();
    TPageStep ProgressStep(const QString& line, int base) const;
    bool RecordPages(bool toTheEnd);
    bool RecordRemainingPages();
    void ShowBuildFailure();

    struct Impl;
    Impl* d;
};

} // namespace qm
