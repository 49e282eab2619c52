// The criteria dialog behind searching files, searching and analysing, searching folders and
// filtering a lister's rows. On confirmation it turns its pages into one AND group of search
// filters; the window that searches keeps the dialog and reads the filter and the columns the
// criteria concern from it. The caller creates, centres and frees it.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace qm {

class TAndGroupFilter;
class TItem;

class TSearchForm : public QDialog {
    Q_OBJECT
  public:
    // The dialog's modes.
    enum : int32_t { ModeFiles = 1, ModeAnalyze = 2, ModeFolders = 3, ModeFilter = 4 };

    explicit TSearchForm(QWidget* parent = nullptr);
    ~TSearchForm() override;

    // Stores the item and the mode, shows the path text and sets the mode's texts.
    void SetupMode(TItem* item, int32_t mode, const QString& pathText);
    int32_t Mode() const { return FMode; }
    TItem* Item() const { return FItem; }

    // Builds the filter and the filtered-column list from the controls. False (with the
    // dialog's message shown) when a value cannot be read; the previous filter then stays.
    bool BuildFilter();
    // The group built by the last confirmation; null before.
    const TAndGroupFilter* Filter() const { return FFilter.get(); }
    // The column of the criterion at that position; -1 outside 0..count-1.
    int32_t FilteredColumn(int index) const;
    int FilteredColumnCount() const { return static_cast<int>(FFilteredColumns.size()); }

  private:
    std::unique_ptr<TAndGroupFilter> FFilter;
    std::vector<int32_t> FFilteredColumns;
    int32_t FMode = ModeFiles;
    TItem* FItem = nullptr;
};

} // namespace qm
