/*
 * Builds a columns dialog filled with two sample column groups, for a screenshot. The groups are
 * owned by the dialog itself (SampleColumnsForm) and handed to Prepare as plain pointers. The
 * file/folder group is edited first so that it shows a rearranged, trimmed column set, and then a
 * line of the first page is selected. The returned widget owns everything it shows.
 */
#include "gui/ColumnsScreenshot.h"

#include "core/language/KZRWLang.h"
#include "engine/ColumnGroup.h"
#include "gui/ColumnsForm.h"
#include "gui/ColumnsSingleForm.h"

namespace qm {

namespace {

// The dialog keeps its sample sets alive as long as itself.
class SampleColumnsForm : public TColumnsForm {
  public:
    // Owns the sample groups; Prepare receives only raw pointers to them, so they must stay here
    // until the form is destroyed.
    std::vector<std::unique_ptr<TColumnGroup>> Samples;
};

} // namespace

std::unique_ptr<QWidget> MakeColumnsFormForScreenshot() {
    // The groups refer to columns by id; when no process-wide column list exists yet it is created
    // with an empty parameter list, and an existing one is kept.
    if (!ColumnList) CreateColumnList({});
    auto form = std::make_unique<SampleColumnsForm>();
    // The file/folder sample: a translated caption, a null first argument and 26 column ids in the
    // order given.
    form->Samples.push_back(std::make_unique<TColumnGroup>(nullptr,
                                                           Translate(QStringLiteral("&File/Folder View")),
                                                           std::vector<int32_t>{kColName,
                                                                                kColSize,
                                                                                kColFiles,
                                                                                kColFolders,
                                                                                kColPercentOfParent,
                                                                                kColType,
                                                                                kColModified,
                                                                                kColAttributes,
                                                                                kColOwner,
                                                                                kColOwnerName,
                                                                                kColOwnerDomain,
                                                                                kColCreated,
                                                                                kColAccessed,
                                                                                kColPath,
                                                                                kColInFolder,
                                                                                kColExtension,
                                                                                kColAllocatedSize,
                                                                                kColSlack,
                                                                                kColSlackPercent,
                                                                                kColCompressionGain,
                                                                                kColCompressionPercent,
                                                                                kColMD5,
                                                                                kColCRC32,
                                                                                kColModifiedReal,
                                                                                kColCreatedReal,
                                                                                kColAccessedReal},
                                                           9));
    // The drive sample, with 16 column ids; it is left unedited.
    form->Samples.push_back(std::make_unique<TColumnGroup>(
        nullptr, Translate(QStringLiteral("&Drive View")),
        std::vector<int32_t>{kColName, kColSpaceUsed, kColFiles, kColFolders, kColType, kColSpaceUsedOnDisk,
                             kColTotalSpace, kColFreeSpace, kColPercentUsed, kColPercentFree,
                             kColAllocatedSize, kColSlack, kColSlackPercent, kColCompressionGain,
                             kColCompressionPercent, kColClusterSize},
        8));
    // A user's choice: the extension shown in third place, the owner hidden.
    TColumnGroup& files = *form->Samples.front();
    // Both edits act on the first group only and are made before Prepare hands the groups to the
    // form.
    files.MoveColumn(kColExtension, 2);
    files.SetVisibleCount(files.VisibleCount() - 1);
    // Prepare takes raw pointers in the same order as Samples; ownership stays with the form's
    // vector.
    std::vector<TColumnGroup*> groups;
    for (const auto& sample : form->Samples)
        groups.push_back(sample.get());
    form->Prepare(0, groups);
    // Selects the line at index 3 (the fourth) on page 0, after Prepare has given the form its
    // groups.
    form->Page(0)->SelectLine(3);
    return form;
}

} // namespace qm
