// Manual and favourite explorations: folders the user entered by path, held by the manual
// root ("My Manual Explorations") or the favourites root ("My Favorite Explorations").
// The lists themselves are kept by the main window with its settings; these classes only
// hold and explore the entries.
#pragma once

#include "core/topitems/TopItem.h"

#include <QString>

#include <functional>
#include <string_view>

namespace qm {

// A folder entered by path: its name and full path are the path with a trailing '/'.
class TManualItem : public TTopItem {
  public:
    explicit TManualItem(TFolderItem* parent) : TTopItem(parent) {}
    // Saved as a folder root (kind 5); keeps the date it was explored.
    uint8_t GetRecordKind() const override;

    // Creates the exploration of path and appends it to parent. The drive kind and cluster
    // size are those of the file system that holds the path (a network mount is asked with
    // a time limit; cluster size 1 when it does not answer).
    template <class T = TManualItem> static T* Add(TFolderItem* parent, std::string_view pathUtf8);
    template <class T = TManualItem> static T* Add(TFolderItem* parent, const QString& path);

    uint8_t GetDriveKind() const override { return FDriveKind; }
    int32_t GetClusterSize() const override { return FClusterSize; }
    bool CanDo(int action, bool multiple, bool fromList) const override;
    // Stamps the exploration with the current time first.
    bool Explore() override;

    void SetDriveKind(uint8_t value) { FDriveKind = value; }
    void SetClusterSize(int32_t value) { FClusterSize = value; }

  private:
    static std::string WithTrailingSeparator(std::string_view path);
    // Drive kind and cluster size from the file system holding the path.
    void ReadVolumeOfPath();

    int32_t FClusterSize = 1;
    uint8_t FDriveKind = 0;
};

template <class T> T* TManualItem::Add(TFolderItem* parent, std::string_view pathUtf8) {
    T* item = TItem::Create<T>(std::string_view(WithTrailingSeparator(pathUtf8)), parent);
    item->ReadVolumeOfPath();
    if (parent) parent->AddChild(item);
    return item;
}

template <class T> T* TManualItem::Add(TFolderItem* parent, const QString& path) {
    const QByteArray utf8 = path.toUtf8();
    return Add<T>(parent, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

// A favourite exploration; those with the auto-explore flag are explored at start-up.
class TPreferredItem : public TManualItem {
  public:
    using TManualItem::TManualItem;
    bool CanDo(int action, bool multiple, bool fromList) const override;
    // State image: 1 explored automatically at start-up, 2 not.
    int GetStateIndex() const override { return FAutoExplore ? 1 : 2; }
    bool GetAutoExplore() const { return FAutoExplore; }
    void SetAutoExplore(bool value) { FAutoExplore = value; }

  private:
    bool FAutoExplore = false;
};

// Hosts the automatic exploration of the favourites in a newly opened scan window with the
// given caption, then closes it. Window code installs it; without one the work runs
// directly, without progress.
using AutoExploreWindowRunner =
    std::function<void(const QString& caption, const std::function<void()>& work)>;
extern AutoExploreWindowRunner RunInAutoExploreWindow;

// "My Favorite Explorations".
class TPreferredRootItem : public TManualRootItem {
  public:
    explicit TPreferredRootItem(TFolderItem* parent);
    bool CanDo(int action, bool multiple, bool fromList) const override;
    // The automatic exploration at start-up: explores every favourite marked for it (in
    // the open scan window, or in one of its own). A cancel clears every favourite; the
    // root is complete when all its favourites are. False when cancelled.
    bool Explore() override;
    // Explores, in order, each favourite whose auto-explore flag is set, stopping after the
    // first one that was cancelled. False when cancelled.
    bool AutoExploreAll();
};

} // namespace qm
