#include "gui/screenshots/ColumnsScreenshot.h"

#include "core/language/KZRWLang.h"
#include "engine/columns/ColumnGroup.h"
#include "gui/columns/ColumnsForm.h"
#include "gui/columns/ColumnsSingleForm.h"
#include "gui/main/MainViews.h"

namespace qm {

namespace {

// The dialog keeps its sample sets alive as long as itself.
class SampleColumnsForm : public TColumnsForm {
  public:
    std::vector<std::unique_ptr<TColumnGroup>> Samples;
};

} // namespace

std::unique_ptr<QWidget> MakeColumnsFormForScreenshot() {
    if (!ColumnList) CreateColumnList({});
    auto form = std::make_unique<SampleColumnsForm>();
    for (const int view : {kViewFileFolder, kViewDrive}) {
        const TMainViewDefaults& defaults = MainViewDefaults(view);
        form->Samples.push_back(std::make_unique<TColumnGroup>(
            nullptr, Translate(QString::fromLatin1(defaults.Caption)),
            std::vector<int32_t>(defaults.Columns.begin(), defaults.Columns.end()), defaults.VisibleCount));
    }
    // A user's choice: the extension moved to third place, the last visible column hidden.
    TColumnGroup& files = *form->Samples.front();
    files.MoveColumn(kColExtension, 2);
    files.SetVisibleCount(files.VisibleCount() - 1);
    std::vector<TColumnGroup*> groups;
    for (const auto& sample : form->Samples)
        groups.push_back(sample.get());
    form->Prepare(0, groups);
    form->Page(0)->SelectLine(3);
    return form;
}

} // namespace qm
