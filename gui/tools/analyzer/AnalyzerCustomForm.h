// The custom report editor, and the storage of the custom extension and type reports under
// the analyzer's "Report" key. A report's definition is its name followed by U+0001, then
// each item followed by U+0001.
#pragma once

#include "core/ui/MessageAsk.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qm {

class TAnalyzerCusGroup;

using TCustomReportList = std::vector<std::unique_ptr<TAnalyzerCusGroup>>;

class TAnalyzerCustomForm : public QDialog {
    Q_OBJECT
  public:
    static constexpr int ResultOk = 1;

    // Replaces list by the stored reports of the kind (extension or type).
    static void LoadReports(bool isExt, TCustomReportList& list);
    static void SaveReports(bool isExt, const TCustomReportList& list);
    // The report a kind gets when none is stored.
    static QString DefaultReportSpec(bool isExt);

    explicit TAnalyzerCustomForm(QWidget* parent = nullptr);
    ~TAnalyzerCustomForm() override;

    // Used by the page in this order: SetIsType, ClearReports, AddReportSpec for each report,
    // SelectReport, Execute; then ReportCount, GetReportSpec and CurrentIndex.
    void SetIsType(bool isType);
    void ClearReports();
    void AddReportSpec(const QString& spec);
    void SelectReport(int index);
    int Execute();
    int ReportCount() const;
    QString GetReportSpec(int index) const;
    int CurrentIndex() const;

    // Everything Execute does before showing the window (the screenshot run shows it itself).
    void Prepare();

    // The message box; tests answer it themselves.
    TAskMessage Ask;
    // Asks a new report's name (the name dialog); false when cancelled.
    std::function<bool(QString& name)> AskReportName;

  private:
    struct Impl;
    Impl* d;

    void UpdateCaptions();
    void FillAvailableList();
    void FillReportBox();
    void ShowReportItems();
    void StoreReportItems();
    void UpdateCountLabel();
    int IconOf(const QString& text) const;
    void AppendItem(const QString& text, int icon);
    bool CanAddItem();
    bool IsNewItem(const QString& text);
    void Add1ButtonClick();
    void Add2ButtonClick();
    void RemoveButtonClick();
    void ReportBoxChange(int index);
    void NewReportClick();
    void DeleteReportClick();
    void OkButtonClick();
};

} // namespace qm
