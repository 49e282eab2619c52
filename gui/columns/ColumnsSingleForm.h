// One page of the columns dialog: which columns of a column set are shown, in which order and
// how wide. The page edits its own lines and the set's pending widths; the set itself changes
// only in ApplyToGroup. The set is borrowed and must outlive the page's use of it. The columns
// dialog holds one page per set; other dialogs may embed a page directly.
#pragma once

#include "gui/columns/ColumnLines.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;

namespace qm {

class ColumnCheckList;
class TColumnGroup;

class TColumnsSingleForm : public QWidget {
    Q_OBJECT
  public:
    explicit TColumnsSingleForm(QWidget* parent = nullptr);

    // Binds the set, starts its pending widths from the current ones and lists its current
    // order; nothing is selected.
    void ShowGroup(TColumnGroup* group);
    // Writes the lines and pending widths into the set.
    void ApplyToGroup();

    TColumnGroup* Group() const { return FGroup; }
    const ColumnLines& Lines() const { return FLines; }
    // The selected line, or -1.
    int SelectedLine() const;
    // Selects a line (none for -1) as a click on it does, running the click handler.
    void SelectLine(int index);

    // Called after any change on the page.
    std::function<void()> OnChange;

    void CheckListClick();
    void MoveUpClick();
    void MoveDownClick();
    void ShowClick();
    void HideClick();
    void ResetClick();
    void SpinEditValueChanged(int value);
    void CheckListExit();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FillList(bool reset);
    void ShowLines();
    void UpdateControls();
    void ShowWidth(int32_t id);
    void CheckMarkChanged(int index);
    void LineDropped(int from, int to);
    void Changed();

    TColumnGroup* FGroup = nullptr;
    ColumnLines FLines;

    QLabel* TopLabel;
    ColumnCheckList* CheckList;
    QPushButton* MUButton;
    QPushButton* MDButton;
    QPushButton* SButton;
    QPushButton* HButton;
    QPushButton* RButton;
    QLabel* BLabel1;
    QSpinBox* SpinEdit;
};

} // namespace qm
