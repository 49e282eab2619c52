// The "Analyzer options" dialog: edits the settings of one analyzer page (chart options, the
// data shown, the date kinds, the reference date of the age reports, the colours and the report
// list's columns). Apply calls OnApply so that the page redraws while the dialog stays open.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

namespace qm {

class TColumnGroup;

class TAnalyzerOptionForm : public QDialog {
    Q_OBJECT
  public:
    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;

    explicit TAnalyzerOptionForm(QWidget* parent = nullptr);
    ~TAnalyzerOptionForm() override;

    // Edits the page's settings and columns (in place); the modal result.
    int Execute(int32_t pageKind, TColumnGroup& columns);
    // True when the reference date choice differs from the one remembered at the last
    // Execute or Apply (the Date page then analyses again).
    bool DateStyleChanged() const;

    std::function<void()> OnApply;

  private:
    struct Impl;
    Impl* d;
};

} // namespace qm
