// The computer node of the exploration tree: one drive per mounted file system that the
// user sees as a drive. It owns its drive items and brings them in line with the mount
// table each time it is explored or listed.
#pragma once

#include "core/topitems/TopItem.h"

#include <string_view>

namespace qm {

class TComputerRootItem : public TTopItem {
  public:
    explicit TComputerRootItem(TFolderItem* parent);
    void SaveToStream(TStream& stream) override { SaveChildrenWithData(stream); }

    // Creates the node (named "My Computer"), appends it to parent and explores it.
    static TComputerRootItem* Add(TFolderItem* parent);

    int32_t GetClusterSize() const override { return 1; }
    bool CanDo(int action, bool multiple, bool fromList) const override;
    // Brings the drives in line with the mount table: new mounts get a drive, drives whose
    // mount went away are freed, the others refresh their space figures. Always true.
    bool Explore() override;
    void ListLevel(bool, bool) override { Explore(); }
    void ListChildrenLevel() override {}
    bool Refresh() override { return Explore(); }

    // Index of the child drive mounted at mountPoint (a drive's name), or -1.
    int FindDrive(std::string_view mountPoint) const;
};

} // namespace qm
