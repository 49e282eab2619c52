// The tree root's top items: finding them and making the missing ones.
#include "core/topitems/ComputerRootItem.h"
#include "core/language/KZRWLang.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/NetworkItems.h"
#include "core/topitems/TopItem.h"

namespace qm {

namespace {

// Walks the children from last to first and returns the first one that is a T and, when accept is
// given, passes it. With two matching children the later one wins. Null when there are no children
// or no match.
template <class T> T* LastChildOf(const TFolderItem& folder, bool (*accept)(const T&) = nullptr) {
    for (int i = folder.GetChildCount() - 1; i >= 0; --i)
        if (auto* found = dynamic_cast<T*>(folder.GetChild(i)); found && (!accept || accept(*found)))
            return found;
    return nullptr;
}

// Creates a T named after the translated English text and appends it as the parent's last child,
// so a later LastChildOf finds it.
template <class T> T* AddNamed(TFolderItem* parent, const char* english) {
    auto* item = TItem::Create<T>(Translate(QString::fromLatin1(english)), parent);
    parent->AddChild(item);
    return item;
}

} // namespace

TComputerRootItem* TRootItem::GetComputerRoot() const {
    return LastChildOf<TComputerRootItem>(*this);
}
TNetworkRootItem* TRootItem::GetNetworkRoot() const {
    return LastChildOf<TNetworkRootItem>(*this);
}
TPreferredRootItem* TRootItem::GetFavoritesRoot() const {
    return LastChildOf<TPreferredRootItem>(*this);
}
TManualRootItem* TRootItem::GetManualRoot() const {
    // The favourites root derives from TManualRootItem, so the cast alone would also match it;
    // this filter skips any TPreferredRootItem. The lambda has no captures, so it converts to the
    // plain function pointer that LastChildOf takes.
    return LastChildOf<TManualRootItem>(*this, [](const TManualRootItem& root) {
        return dynamic_cast<const TPreferredRootItem*>(&root) == nullptr;
    });
}
TLoadedRootItem* TRootItem::GetLoadedRoot() const {
    return LastChildOf<TLoadedRootItem>(*this);
}

TComputerRootItem* TRootItem::GetOrCreateComputerRoot() {
    if (auto* found = GetComputerRoot()) return found;
    return TComputerRootItem::Add(this);
}

TNetworkRootItem* TRootItem::GetOrCreateNetworkRoot() {
    if (auto* found = GetNetworkRoot()) return found;
    // AddIfMounted can return null when no network file system is mounted; the next call then
    // searches and tries again.
    return TNetworkRootItem::AddIfMounted(this);
}

TPreferredRootItem* TRootItem::GetOrCreateFavoritesRoot() {
    if (auto* found = GetFavoritesRoot()) return found;
    return AddNamed<TPreferredRootItem>(this, "My Favorite Explorations");
}

TManualRootItem* TRootItem::GetOrCreateManualRoot() {
    if (auto* found = GetManualRoot()) return found;
    return AddNamed<TManualRootItem>(this, "My Manual Explorations");
}

// Without create, a tree that has never loaded a scan returns null.
TLoadedRootItem* TRootItem::LoadedExplorations(bool create) {
    return create ? GetOrCreateLoadedRoot() : GetLoadedRoot();
}

TLoadedRootItem* TRootItem::GetOrCreateLoadedRoot() {
    if (auto* found = GetLoadedRoot()) return found;
    return AddNamed<TLoadedRootItem>(this, "My Loaded Explorations");
}

bool TRootItem::Explore() {
    // The batch spans all five creations and the final recompute.
    TRecomputeBatch batch;
    GetOrCreateComputerRoot();
    GetOrCreateNetworkRoot();
    GetOrCreateFavoritesRoot();
    GetOrCreateManualRoot();
    GetOrCreateLoadedRoot();
    SetComplete(false);
    SetListed(true);
    SetSubLevelListed(true);
    RecomputeFromTop();
    return true;
}

} // namespace qm
