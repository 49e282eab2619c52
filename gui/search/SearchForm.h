// The criteria dialog behind searching files, searching and analysing, searching folders and
// filtering a lister's rows. On confirmation it turns its pages into one AND group of search
// filters; the window that searches keeps the dialog and reads the filter and the columns the
// criteria concern from it. A dialog that windows read is shared (SharedSearchForm): it lives as
// long as the last window that reads it. Otherwise the caller creates, centres and frees it.
#pragma once

#include "core/ui/MessageAsk.h"
#include "gui/search/SharedSearchForm.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qm {

class HeaderBand;
class ItemFreeSubscription;
class TAndGroupFilter;
class TElidedLabel;
class TItem;
class TKZRFont;
class TKZRWLang;
class TWholeNumberEdit;

class TSearchForm : public QDialog {
    Q_OBJECT
  public:
    // The dialog's modes.
    enum : int32_t { ModeFiles = 1, ModeAnalyze = 2, ModeFolders = 3, ModeFilter = 4 };

    explicit TSearchForm(QWidget* parent = nullptr);
    ~TSearchForm() override;
    // A shared dialog with the owner as its parent window. Should the owner go first, it takes
    // the dialog with it and the references only let go.
    static SharedSearchForm CreateShared(QWidget* owner);

    // Stores the item and the mode, shows the path text and sets the mode's texts.
    void SetupMode(TItem* item, int32_t mode, const QString& pathText);
    int32_t Mode() const { return FMode; }
    // The item the search concerns; null once it was freed.
    TItem* Item() const { return FItem; }
    // The path text under the heading, whole (the label may show it shortened).
    QString PathText() const;

    // Builds the filter and the filtered-column list from the controls. False (with the
    // dialog's message shown) when a value cannot be read; the previous filter then stays.
    bool BuildFilter();
    // The group built by the last confirmation; null before.
    const TAndGroupFilter* Filter() const { return FFilter.get(); }
    // The column of the criterion at that position; -1 outside 0..count-1.
    int32_t FilteredColumn(int index) const;
    int FilteredColumnCount() const { return static_cast<int>(FFilteredColumns.size()); }

    // What the dialog's messages go through; tests replace it.
    TAskMessage Ask = AskThroughSkinForm;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // One of the three date groups: "Any date" or a range of days.
    struct DateRange {
        QGroupBox* Group = nullptr;
        QRadioButton* AnyDate = nullptr;
        QRadioButton* Range = nullptr;
        QLabel* FromLabel = nullptr;
        QDateEdit* From = nullptr;
        QLabel* ToLabel = nullptr;
        QDateEdit* To = nullptr;
        int32_t Column = 0;
    };

    QWidget* BuildNamePage();
    QWidget* BuildSizePage();
    QWidget* BuildDatePage();
    void BuildDateGroup(DateRange& range, int index, const char* title, int32_t column, QWidget* page);
    QWidget* BuildAttributesPage();
    QWidget* BuildOwnerPage();
    void FillComboBoxes();
    void InitLanguage();

    // Control logic: what is enabled and shown follows the radio buttons and the operator.
    void RadioButton4Click();
    void RadioButton1Click();
    void RadioButton9Click();
    void CheckAllAttributes(bool checked);
    void SearchButtonClick();
    void HelpButtonClick();

    // Shows the message, brings the field's page forward and focuses the field; always false.
    bool Refuse(const QString& text, QWidget* field);
    bool AddName(TAndGroupFilter& group);
    bool AddSize(TAndGroupFilter& group);
    bool AddDates(TAndGroupFilter& group);
    void AddAttributes(TAndGroupFilter& group);
    bool AddOwner(TAndGroupFilter& group);

    std::unique_ptr<TAndGroupFilter> FFilter;
    std::vector<int32_t> FFilteredColumns;
    int32_t FMode = ModeFiles;
    TItem* FItem = nullptr;
    std::unique_ptr<ItemFreeSubscription> FItemGone;

    HeaderBand* Header = nullptr;
    QLabel* Label14 = nullptr;
    TElidedLabel* PathLabel = nullptr;
    QTabWidget* PageControl1 = nullptr;
    // Name
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* CheckBox10 = nullptr;
    QCheckBox* CheckBox9 = nullptr;
    QCheckBox* CheckBox11 = nullptr;
    // Size
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    TWholeNumberEdit* SpinEdit1 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QLabel* Label5 = nullptr;
    TWholeNumberEdit* SpinEdit2 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    // Date Range: modified, created, accessed
    std::array<DateRange, 3> FDates;
    // Attributes
    std::array<QRadioButton*, 4> FAttrChoices{};
    std::array<QCheckBox*, 8> FAttrBoxes{};
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    // Owner
    QLabel* Label10 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label11 = nullptr;
    // Bottom
    QPushButton* HelpButton = nullptr;
    QPushButton* SearchButton = nullptr;
    QPushButton* CancelButton = nullptr;

    TKZRWLang* KZRWLang1 = nullptr;
    TKZRFont* KZRFont1 = nullptr;
};

} // namespace qm
