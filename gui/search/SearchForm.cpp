#include "gui/search/SearchForm.h"

#include "engine/SearchFilter.h"

namespace qm {

TSearchForm::TSearchForm(QWidget* parent) : QDialog(parent) {}

TSearchForm::~TSearchForm() = default;

void TSearchForm::SetupMode(TItem* item, int32_t mode, const QString&) {
    FItem = item;
    FMode = mode;
}

bool TSearchForm::BuildFilter() {
    FFilter = std::make_unique<TAndGroupFilter>(false);
    FFilteredColumns.clear();
    return true;
}

int32_t TSearchForm::FilteredColumn(int index) const {
    if (index < 0 || index >= FilteredColumnCount()) return -1;
    return FFilteredColumns[static_cast<std::size_t>(index)];
}

} // namespace qm
