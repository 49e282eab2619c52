/*
 * Builds the network part of the tree from the mounted volumes. The network root groups remote
 * mounts into one container per server, and each container lists the shares whose server matches
 * its display path. Each share is a drive item at its mount point. Containers take completeness
 * and data from their child folders and rebuild from a fresh mount reading on every explore, list
 * or refresh. A share checks that it answers within the remote time limit before listing,
 * exploring or refreshing, and otherwise shows itself empty and listed.
 */
#include "core/topitems/NetworkItems.h"

#include "core/items/CanDoRules.h"
#include "core/language/KZRWLang.h"
#include "core/topitems/MountedVolumes.h"

#include <QByteArray>

namespace qm {

namespace {

using R = CanDoRule;
constexpr CanDoRow kNetworkRootRow = {R::FromTree, R::Yes, R::HasData, R::No,     R::Single, R::Yes,
                                      R::No,       R::No,  R::No,      R::No,     R::No,     R::No,
                                      R::No,       R::No,  R::No,      R::HasData};
// Commands 4, 7, 13 and 15 depend on the container's path; they are decided in CanDo.
constexpr CanDoRow kContainerRow = {R::Yes, R::Yes, R::HasData, R::No, R::Single, R::Yes, R::No, R::No,
                                    R::No,  R::No,  R::No,      R::No, R::No,     R::No,  R::No, R::HasData};
constexpr CanDoRow kNetworkDriveRow = {R::Yes,    R::Yes, R::HasData, R::Yes,       R::Single, R::Yes,
                                       R::Yes,    R::No,  R::No,      R::Clipboard, R::No,     R::No,
                                       R::Single, R::Yes, R::Yes,     R::HasData};

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A path that names something on a server ("\\server\share" or "//server/share").
bool IsServerPath(const QString& path) {
    return path.startsWith(QStringLiteral("\\\\")) || path.startsWith(QStringLiteral("//"));
}

bool SameServer(const std::string& a, const std::string& b) {
    // Compares after lower-casing the bytes, so "NAS" matches "nas".
    return QByteArray::fromStdString(a).toLower() == QByteArray::fromStdString(b).toLower();
}

bool AnyChildFolder(const TFolderItem& folder, bool (*test)(const TFolderItem&), bool every) {
    for (int i = 0; i < folder.GetChildCount(); ++i) {
        const TItem* child = folder.GetChild(i);
        if (!child || !child->IsFolder()) continue;
        // With every set, the first child folder failing the test returns false; without it, the
        // first one passing returns true. Other children are ignored, and a folder with no child
        // folders returns every itself.
        if (test(static_cast<const TFolderItem&>(*child)) != every) return !every;
    }
    return every;
}

void MarkListed(TFolderItem* folder, bool complete) {
    folder->SetComplete(complete);
    folder->SetListed(true);
    folder->SetSubLevelListed(true);
}

// The name of a share: what the server calls it, else the last part of its mount point.
std::string ShareName(const Volume& volume) {
    if (!volume.share.empty()) return volume.share;
    const std::string& path = volume.mountPoint;
    // The search starts before the last character, so a trailing '/' is not taken as the
    // separator; "/mnt/share" gives "share", and a path with no '/' is returned whole.
    const size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

TNetworkContainerItem::TNetworkContainerItem(TFolderItem* parent, std::string displayPath)
    : TNetworkItem(parent), FDisplayPath(std::move(displayPath)) {}

QString TNetworkContainerItem::GetFullPath() const {
    return FromUtf8(GetFullPathUTF8());
}

std::string TNetworkContainerItem::GetFullPathUTF8() const {
    // The network root is made with an empty display path, so it answers with its name.
    return FDisplayPath.empty() ? std::string(GetNameUTF8()) : FDisplayPath;
}

bool TNetworkContainerItem::CanDo(int action, bool multiple, bool fromList) const {
    const bool ownServerPath = IsServerPath(GetFullPath());
    switch (action) {
    case kActExplorer:
    case kActAddFavorite: {
        // From the tree a container needs a server path of its own; from the list, its parent's
        // path decides instead.
        if (!fromList) return ownServerPath;
        return GetParent() && IsServerPath(GetParent()->GetFullPath());
    }
    case kActProperties:
    case kActContextMenu:
        return ownServerPath;
    default:
        return EvaluateCanDo(kContainerRow, *this, action, multiple, fromList);
    }
}

bool TNetworkContainerItem::IsComplete() const {
    // An unlisted container is neither complete nor holding data, whatever its children say.
    return IsListed() && AnyChildFolder(
                             *this, [](const TFolderItem& f) { return f.IsComplete(); }, true);
}

bool TNetworkContainerItem::HasData() const {
    return IsListed() && AnyChildFolder(
                             *this, [](const TFolderItem& f) { return f.HasData(); }, false);
}

void TNetworkContainerItem::ReadShellInfo() {
    if (!FDisplayPath.empty()) SetNameUTF8(FDisplayPath);
}

void TNetworkContainerItem::EnumerateChildren(bool) {
    for (const RemoteServer& server : GroupRemoteShares(MountedVolumes())) {
        // Only mounts whose server equals this container's display path, ignoring case, are added
        // as shares.
        if (!SameServer(server.server, FDisplayPath)) continue;
        for (const Volume& share : server.shares)
            TNetworkDriveItem::Add(this, share);
    }
}

bool TNetworkContainerItem::Explore() {
    TRecomputeBatch batch;
    // Children are dropped and rebuilt from a fresh reading; the stored complete flag is set
    // false, while the overridden IsComplete still reports from the shares.
    Clear();
    EnumerateChildren(true);
    MarkListed(this, false);
    RecomputeFromTop();
    return true;
}

TNetworkRootItem::TNetworkRootItem(TFolderItem* parent) : TNetworkContainerItem(parent, std::string()) {
    SortChar = 124;
}

// One reading decides both whether the node is made and what it holds, so a share taken
// down in between cannot leave an empty network node.
TNetworkRootItem* TNetworkRootItem::AddIfMounted(TFolderItem* parent) {
    const std::vector<RemoteServer> servers = GroupRemoteShares(MountedVolumes());
    if (servers.empty()) return nullptr;
    auto* network = TItem::Create<TNetworkRootItem>(Translate(QStringLiteral("Network")), parent);
    if (parent) parent->AddChild(network);
    network->ShowServers(servers);
    return network;
}

bool TNetworkRootItem::CanDo(int action, bool multiple, bool fromList) const {
    return EvaluateCanDo(kNetworkRootRow, *this, action, multiple, fromList);
}

void TNetworkRootItem::EnumerateChildren(bool) {
    AddServers(GroupRemoteShares(MountedVolumes()));
}

void TNetworkRootItem::AddServers(const std::vector<RemoteServer>& servers) {
    for (const RemoteServer& server : servers) {
        auto* container =
            TItem::Create<TNetworkContainerItem>(std::string_view(server.server), this, server.server);
        // Sets the name from the display path, which here is the same server name the item was
        // created with.
        container->ReadShellInfo();
        AddChild(container);
    }
}

bool TNetworkRootItem::Explore() {
    ShowServers(GroupRemoteShares(MountedVolumes()));
    return true;
}

void TNetworkRootItem::ShowServers(const std::vector<RemoteServer>& servers) {
    TRecomputeBatch batch;
    Clear();
    AddServers(servers);
    MarkListed(this, true);
    RecomputeFromTop();
}

TNetworkDriveItem::TNetworkDriveItem(TFolderItem* parent, std::string path)
    : TNetworkItem(parent), FPath(std::move(path)) {
    // "/mnt/share//" is stored as "/mnt/share"; "/" is kept, and GetFullPathUTF8 returns it
    // without adding another '/'.
    while (FPath.size() > 1 && FPath.back() == '/')
        FPath.pop_back();
}

TNetworkDriveItem* TNetworkDriveItem::Add(TFolderItem* parent, const Volume& volume) {
    auto* share =
        TItem::Create<TNetworkDriveItem>(std::string_view(ShareName(volume)), parent, volume.mountPoint);
    // parent is used without a null check here.
    parent->AddChild(share);
    return share;
}

QString TNetworkDriveItem::GetFullPath() const {
    return FromUtf8(GetFullPathUTF8());
}

bool TNetworkDriveItem::CanDo(int action, bool multiple, bool fromList) const {
    return EvaluateCanDo(kNetworkDriveRow, *this, action, multiple, fromList);
}

bool TNetworkDriveItem::ConnectShare() const {
    // An empty path is asked as "/"; only whether space figures come back within the remote time
    // limit matters.
    return ReadSpaceOf(FPath.empty() ? std::string("/") : FPath, true).has_value();
}

bool TNetworkDriveItem::ShowUnreachable(bool explored) {
    TRecomputeBatch batch;
    Clear();
    SetListed(true);
    // Listed either way; only an exploration or refresh also marks the share complete and
    // sub-level listed.
    if (explored) MarkListed(this, true);
    RecomputeFromTop();
    return true;
}

void TNetworkDriveItem::ListLevel(bool reset, bool alsoChildren) {
    // The share is asked only on a reset or when not yet listed; a share already listed lists
    // again without the check.
    if ((reset || !IsListed()) && !ConnectShare()) {
        ShowUnreachable(false);
        return;
    }
    TNetworkItem::ListLevel(reset, alsoChildren);
}

bool TNetworkDriveItem::Explore() {
    return ConnectShare() ? TNetworkItem::Explore() : ShowUnreachable(true);
}

bool TNetworkDriveItem::Refresh() {
    return ConnectShare() ? TNetworkItem::Refresh() : ShowUnreachable(true);
}

} // namespace qm
