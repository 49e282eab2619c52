// The "Analyzer options" dialog: edits the settings of one analyzer page (chart options, the
// data shown, the date kinds, the reference date of the age reports, the colours and the report
// list's columns). Apply calls OnApply so that the page redraws while the dialog stays open.
#pragma once

#include "core/ui/MessageAsk.h"

#include <QColor>
#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>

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

    // Everything Execute does before showing the dialog (the screenshot run shows it itself).
    void Prepare(int32_t pageKind, TColumnGroup& columns);

    // The message box and the colour dialog; tests answer them themselves.
    TAskMessage Ask;
    std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)> PickColor;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Impl;
    Impl* d;

    void LoadControls();
    void SaveControls();
    void ApplyVisibility();
    bool CustomDateIsValid();
    // The writes OK and Apply share; false when the custom date was refused.
    bool WriteAll();
    void OkButtonClick();
    void ApplyButtonClick();
    void ResetButtonClick();
    void PickSwatchColor(int tag);
    void ControlClick();
    void ReferenceDateClick();
    int32_t ChosenDateStyle() const;
    int32_t ChosenDay() const;
    void Remember();
};

} // namespace qm
