// The network neighbourhood of the exploration tree. On Linux it is made of the mounted
// network file systems: the network node holds one container per server, a server holds
// one share per mount of it. A share's path is its mount point, so it is explored like any
// folder; a server has no path of its own (its display path is the server's name).
#pragma once

#include "core/topitems/TopItem.h"
#include "platform/Volumes.h"

#include <string>
#include <vector>

namespace qm {

// Base of the network nodes: network drive kind, no cluster rounding.
class TNetworkItem : public TTopItem {
  public:
    uint8_t GetDriveKind() const override { return 3; }
    int32_t GetClusterSize() const override { return 1; }

  protected:
    explicit TNetworkItem(TFolderItem* parent) : TTopItem(parent) {}
};

// A server: its children are the shares of it that are mounted.
class TNetworkContainerItem : public TNetworkItem {
  public:
    // displayPath: the server's name as the mounts spell it.
    TNetworkContainerItem(TFolderItem* parent, std::string displayPath);
    void SaveToStream(TStream& stream) override { SaveChildrenWithData(stream); }

    // The display path; a node without one (the network node) is known by its name.
    QString GetFullPath() const override;
    std::string GetFullPathUTF8() const override;
    bool CanDo(int action, bool multiple, bool fromList) const override;
    // Listed, and every child folder complete / some child folder with data.
    bool IsComplete() const override;
    bool HasData() const override;
    bool Explore() override;
    void ListLevel(bool, bool) override { Explore(); }
    void ListChildrenLevel() override {}
    bool Refresh() override { return Explore(); }

    // Name from the display path (the name of the server); no icons without windows.
    void ReadShellInfo();
    // Appends the children as they are mounted now: for the network node the servers (all
    // false), for a server all its shares.
    virtual void EnumerateChildren(bool all);

  protected:
    const std::string& DisplayPath() const { return FDisplayPath; }

  private:
    std::string FDisplayPath;
};

// The network node; only made while some network file system is mounted.
class TNetworkRootItem : public TNetworkContainerItem {
  public:
    explicit TNetworkRootItem(TFolderItem* parent);
    // Creates the node (named "Network"), appends it to parent and fills it with the servers
    // mounted now; none (null) while no network file system is mounted.
    static TNetworkRootItem* AddIfMounted(TFolderItem* parent);

    bool CanDo(int action, bool multiple, bool fromList) const override;
    bool Explore() override;
    void EnumerateChildren(bool all) override;

  private:
    void AddServers(const std::vector<RemoteServer>& servers);
    // Takes these servers as the node's children, in place of what it held.
    void ShowServers(const std::vector<RemoteServer>& servers);
};

// A mounted share: named by the share as the server calls it, its path the mount point.
class TNetworkDriveItem : public TNetworkItem {
  public:
    TNetworkDriveItem(TFolderItem* parent, std::string path);
    // Saved as a folder root (kind 5) stamped with the save time.
    uint8_t GetRecordKind() const override;
    void SaveRecordFields(TStream& stream, uint8_t kind) override;
    // Creates the share of a mount (named after the share) and appends it to parent.
    static TNetworkDriveItem* Add(TFolderItem* parent, const Volume& volume);

    QString GetFullPath() const override;
    std::string GetFullPathUTF8() const override { return FPath == "/" ? FPath : FPath + '/'; }
    bool CanDo(int action, bool multiple, bool fromList) const override;
    // Both check that the share answers first: one that does not lists nothing (and
    // explores as an empty, unreadable folder) instead of hanging the program.
    void ListLevel(bool reset, bool alsoChildren) override;
    bool Explore() override;
    bool Refresh() override;

    // Whether the share answers within the time limit (Linux keeps mounts connected; this
    // only guards against a server that went away).
    bool ConnectShare() const;
    const std::string& GetSharePath() const { return FPath; }

  private:
    // Empties the share and marks it listed (and, for an exploration, complete, as any
    // unreadable folder); true.
    bool ShowUnreachable(bool explored);

    std::string FPath;
};

} // namespace qm
