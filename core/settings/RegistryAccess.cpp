#include "core/settings/RegistryAccess.h"

namespace qm {

bool WithRegistryKey(RegistryRoot root, const QString& key, KeyAccess access,
                     const std::function<void(TRegistry&)>& use, QString* error) {
    try {
        TRegistry registry(root);
        // Created first on its own, so that a key the store cannot write says why.
        if (access == KeyAccess::Write && !registry.KeyExists(key)) registry.CreateKey(key);
        const bool open = access == KeyAccess::ReadOnly ? registry.OpenKeyReadOnly(key)
                                                        : registry.OpenKey(key, access == KeyAccess::Write);
        if (open) use(registry);
        return open;
    } catch (const ERegistryException& failure) {
        if (error) *error = QString::fromStdString(failure.what());
        return false;
    }
}

} // namespace qm
