/*
 * Gives the top items their shared behaviour: a top item's full path is its own name, and its
 * cluster size comes from its parent. Each root decides which actions it allows by passing its
 * fixed row of rules to EvaluateCanDo. The manual and loaded roots are created listed and
 * sub-level listed, and set both flags again after Clear. A loaded file's node is complete from
 * construction and takes its parent path from the folder of its file.
 */
#include "core/topitems/TopItem.h"

#include "core/language/KZRWLang.h"

#include <QFileInfo>

namespace qm {

namespace {

using R = CanDoRule;
// Each row holds one rule per action, and EvaluateCanDo reads them by action. The manual and
// loaded rows differ from this row in their first and fifth entries, and the manual row also in
// its last.
constexpr CanDoRow kRootRow = {R::No, R::No, R::HasData, R::No, R::No, R::Yes, R::No, R::No,
                               R::No, R::No, R::No,      R::No, R::No, R::No,  R::No, R::No};
constexpr CanDoRow kManualRootRow = {
    R::FromTree, R::No, R::HasData, R::No, R::Single, R::Yes, R::No, R::No,
    R::No,       R::No, R::No,      R::No, R::No,     R::No,  R::No, R::HasDataNotLoaded};
constexpr CanDoRow kLoadedRootRow = {R::FromTree, R::No, R::HasData, R::No, R::Yes, R::Yes, R::No, R::No,
                                     R::No,       R::No, R::No,      R::No, R::No,  R::No,  R::No, R::No};

} // namespace

QString TTopItem::GetFullPath() const {
    return GetName();
}

std::string TTopItem::GetFullPathUTF8() const {
    return std::string(GetNameUTF8());
}

int32_t TTopItem::GetClusterSize() const {
    // Falls back to the parent's cluster size; a top item with no parent uses 1.
    return GetParent() ? GetParent()->GetClusterSize() : 1;
}

bool TRootItem::CanDo(int action, bool multiple, bool fromList) const {
    return EvaluateCanDo(kRootRow, *this, action, multiple, fromList);
}

TLoadedRootItem::TLoadedRootItem(TFolderItem* parent) : TOwnedListRoot(parent) {
    // Both roots take a sort character above the default space: 127 here and 126 for the manual
    // root.
    SortChar = 127;
    SetListed(true);
    SetSubLevelListed(true);
}

bool TLoadedRootItem::CanDo(int action, bool multiple, bool fromList) const {
    return EvaluateCanDo(kLoadedRootRow, *this, action, multiple, fromList);
}

void TLoadedRootItem::Clear() {
    // Clear may reset the listed flags, so they are set again; without this an emptied root would
    // be listed anew.
    TRootTopItem::Clear();
    SetListed(true);
    SetSubLevelListed(true);
}

TManualRootItem::TManualRootItem(TFolderItem* parent) : TOwnedListRoot(parent) {
    SortChar = 126;
    SetListed(true);
    SetSubLevelListed(true);
}

bool TManualRootItem::CanDo(int action, bool multiple, bool fromList) const {
    return EvaluateCanDo(kManualRootRow, *this, action, multiple, fromList);
}

void TManualRootItem::Clear() {
    TTopItem::Clear();
    SetListed(true);
    SetSubLevelListed(true);
}

TFileRootItem::TFileRootItem(TFolderItem* parent, const QString& filePath)
    : TTopItem(parent), FFilePath(filePath) {
    // Complete from the start, and IsComplete also always answers true.
    SetComplete(true);
    SetListed(true);
    SetSubLevelListed(true);
}

QString TFileRootItem::GetParentPath() const {
    // The folder that holds the saved scan, for example "/home/u/scans" for "/home/u/scans/a.qmf";
    // a relative path is resolved against the current directory.
    return QFileInfo(FFilePath).absolutePath();
}

} // namespace qm
