// One item of each top-item kind under a given folder, for tests that ask every kind the
// same questions (such as the CanDo table).
#pragma once

#include "core/topitems/ComputerRootItem.h"
#include "core/topitems/DriveItem.h"
#include "core/topitems/LoadedItems.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/NetworkItems.h"

#include <string>
#include <utility>
#include <vector>

namespace qm {

struct TopItemKinds {
    std::vector<std::pair<const char*, const TItem*>> items;
    // Sets or clears "has data" so that every kind answers HasData with flag (network
    // containers answer from their children, so those are set too).
    void SetHasData(bool flag) {
        for (TFolderItem* folder : dataFolders)
            folder->SetHasData(flag);
    }

    // Folders whose has-data flag SetHasData moves.
    std::vector<TFolderItem*> dataFolders;

    template <class T, class... Args>
    T* Make(TFolderItem* parent, const char* kind, const char* name, Args&&... args) {
        T* item = TItem::Create<T>(std::string_view(name), parent, std::forward<Args>(args)...);
        parent->AddChild(item);
        if (kind) items.emplace_back(kind, item);
        return item;
    }

    // Builds the kinds under holder. Nothing is listed from disk: drives are removable.
    explicit TopItemKinds(TFolderItem* holder) {
        auto* computer = Make<TComputerRootItem>(holder, "computer", "Computer");
        auto* drive = Make<TLocalDriveItem>(computer, "localdrive", "/nowhere-drive", uint8_t{2});
        auto* manualDrive = Make<TManualDriveItem>(holder, "manualdrive", "/nowhere-manual", uint8_t{2});
        auto* favouriteDrive =
            Make<TPreferredDriveItem>(holder, "preferreddrive", "/nowhere-fav", uint8_t{2});
        auto* favourites = Make<TPreferredRootItem>(holder, "preferredroot", "Favorites");
        auto* manual = Make<TManualItem>(holder, "manualitem", "/nowhere/manual/");
        auto* favourite = Make<TPreferredItem>(favourites, "preferreditem", "/nowhere/favourite/");
        auto* network = Make<TNetworkRootItem>(holder, "networkroot", "Network");
        // A Linux server (no server path) and a node below a "//host" path.
        auto* server =
            Make<TNetworkContainerItem>(network, "netserver", "fileserver", std::string("fileserver"));
        auto* host = Make<TNetworkContainerItem>(network, nullptr, "//host", std::string("//host"));
        auto* below = Make<TNetworkContainerItem>(host, "netunc", "sub", std::string("//host/sub"));
        auto* share = Make<TNetworkDriveItem>(server, "networkdrive", "docs", std::string("/nowhere/docs"));
        auto* shareBelow = Make<TNetworkDriveItem>(below, nullptr, "x", std::string("/nowhere/x"));
        auto* loadedDrive = Make<TLoadedDriveItem>(holder, "loadeddrive", "C:");
        for (TFolderItem* container : std::initializer_list<TFolderItem*>{network, server, host, below})
            container->SetListed(true);
        dataFolders = {computer, drive,     manualDrive, favouriteDrive, favourites,
                       manual,   favourite, share,       shareBelow,     loadedDrive};
    }
};

// For the network containers: whether the path tested for commands 4 and 7 (P) and 13 and
// 15 (S) names something on a server.
inline bool IsServerPathForTest(const QString& path) {
    return path.startsWith(QStringLiteral("//"));
}

} // namespace qm
