#include "core/settings/RegistryAccess.h"

namespace qm {

bool WithRegistryKey(RegistryRoot root, const QString& key, KeyAccess access,
                     const std::function<void(TRegistry&)>& use) {
    try {
        TRegistry registry(root);
        const bool open = access == KeyAccess::ReadOnly ? registry.OpenKeyReadOnly(key)
                                                        : registry.OpenKey(key, access == KeyAccess::Write);
        if (open) use(registry);
        return open;
    } catch (const ERegistryException&) {
        return false;
    }
}

} // namespace qm
