/*
 * Builds a folder of 140 files in memory and hands them to the print dialog as rows. Once the
 * dialog has built its document, its preview window is taken out and returned. The dialog is
 * destroyed at the end of its block, and only then is the tree freed. If the document cannot be
 * built, nullptr is returned.
 */
#include "gui/screenshots/PreviewScreenshot.h"

#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "engine/columns/Column.h"
#include "engine/columns/ColumnGroup.h"
#include "gui/lister/QuietProgress.h"
#include "output/ui/PreviewForm.h"
#include "output/ui/PrintForm.h"

#include <string>
#include <string_view>
#include <vector>

namespace qm {

namespace {

class PreviewSampleRoot : public TFolderItem {
  public:
    PreviewSampleRoot() : TFolderItem(nullptr) {}
};

constexpr int FileCount = 140;

// 140 files of a survey project, with sizes and dates that differ from row to row.
PreviewSampleRoot* MakeSampleFolder(std::vector<TColumnObject>& rows) {
    auto* root = TItem::Create<PreviewSampleRoot>(std::string_view("/home/user/Projects/quarry-survey/"));
    root->SetComplete(true);
    const char* const stems[] = {"borehole-log", "core-sample", "site-photo", "survey-grid", "assay-report",
                                 "drill-plan", "slope-section"};
    const char* const extensions[] = {".csv", ".jpg", ".pdf", ".ods", ".txt"};
    for (int i = 0; i < FileCount; ++i) {
        // For example, i = 8 gives stems[1], 108 and extensions[3], which makes
        // core-sample-108.ods.
        const std::string name = std::string(stems[i % 7]) + '-' + std::to_string(100 + i) + extensions[i % 5];
        // For example, i = 1 gives 7919 % 5000 = 2919, plus 1 is 2920, and times 1537 is 4,488,040
        // bytes; the largest is 5000 × 1537 = 7,685,000.
        TFileItem* file = NewFileItem(root, name, int64_t(1 + (i * 7919) % 5000) * 1537, false, 0);
        // Each row is 1.25 days later than the one before.
        file->SetModified(45200.375 + i * 1.25);
        root->AddChild(file);
        rows.emplace_back(file);
    }
    root->RecomputeTotals();
    return root;
}

} // namespace

std::unique_ptr<QWidget> MakePreviewFormForScreenshot() {
    std::vector<TColumnObject> rows;
    PreviewSampleRoot* root = MakeSampleFolder(rows);
    TColumnGroup columns(nullptr, QStringLiteral("Print"), {kColName, kColSize, kColType, kColModified}, -1);
    std::unique_ptr<QWidget> window;
    {
        TPrintForm form;
        form.RunProgress = RunWithoutProgressWindow;
        form.Prepare(0, rows, &columns, QStringLiteral("File listing"), QStringLiteral("/home/user/Projects/quarry-survey/"),
                     false, false, root);
        if (form.BuildDocument()) {
            // The pages are recorded: the window keeps them without the dialog or the rows.
            TPreviewForm* preview = form.PreviewWindow();
            // Removing the parent keeps the preview alive when the form that owns it is destroyed
            // with the block.
            preview->setParent(nullptr, preview->windowFlags());
            window.reset(preview);
            // Wide enough for the whole width of the page at 100 %.
            preview->resize(900, 760);
            preview->SelectZoom(1);
        }
    }
    // Freed in both cases, after the print form is gone; window is still empty if the document
    // failed.
    FreeItem(root);
    return window;
}

} // namespace qm
