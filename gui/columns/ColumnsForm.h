// The "Columns" dialog: one tab per column set, each holding a columns page. The sets are
// borrowed from the caller and change only when the user presses OK. The caller creates the
// dialog over its window, runs it once and frees it; the pages belong to the dialog.
#pragma once

#include <QDialog>

#include <vector>

class QPushButton;
class QTabWidget;

namespace qm {

class TColumnGroup;
class TColumnsSingleForm;

class TColumnsForm : public QDialog {
    Q_OBJECT
  public:
    // Modal results.
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;

    explicit TColumnsForm(QWidget* parent = nullptr);

    // Shows the sets modally, opening the tab `activePage` (the first when outside the sets),
    // and on OK writes every page back into its set. Returns ResultOK or ResultCancel;
    // without sets it returns ResultCancel at once.
    int Execute(int activePage, const std::vector<TColumnGroup*>& groups);
    // Builds the tabs as Execute does, without showing the dialog.
    void Prepare(int activePage, const std::vector<TColumnGroup*>& groups);

    int Count() const { return static_cast<int>(Pages.size()); }
    TColumnsSingleForm* Page(int index) const { return Pages[static_cast<size_t>(index)]; }

  public slots:
    void reject() override;

  private:
    void HelpButtonClick();

    std::vector<TColumnGroup*> Groups;
    std::vector<TColumnsSingleForm*> Pages;

    QTabWidget* TabControl;
    QPushButton* HelpButton;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};

// The dialog over one set, centred on `owner`; true when it closed with OK.
bool RunColumnsDialog(QWidget* owner, TColumnGroup& columns);

} // namespace qm
