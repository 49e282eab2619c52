// The "Print Data" dialog through which every list of the program is printed: it lays the
// rows out on pages in the preview component's units (tenths of a millimetre), draws them into
// the component's page store, shows them in the preview window and sends them to the printer.
// It keeps the user's choices. The caller creates it (owned by the calling window), centres it,
// calls Execute and frees it.
#pragma once

#include "engine/ColumnObject.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

namespace qm {

class TColumnGroup;
class TItem;

// One printout a window asks for: the arguments of TPrintForm::Execute.
struct TPrintRequest {
    uint8_t Mode = 0; // 0 main window, 1 analyzer, 2 lister
    std::vector<TColumnObject> Rows;
    const TColumnGroup* Columns = nullptr;
    QString Title;
    QString Subtitle;
    bool AnalyzerRows = false;
    bool DuplicatesMode = false;
    TItem* ColumnContext = nullptr;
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
                 TItem* columnContext);

  private:
    struct Impl;
    Impl* d;
};

} // namespace qm
