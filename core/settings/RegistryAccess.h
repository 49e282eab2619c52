// One guarded registry access for the settings code: a value that is missing, of another type
// or cannot be written counts as absent or unwritten, and the caller carries on with defaults.
#pragma once

#include "platform/settings/Registry.h"

#include <QString>

#include <functional>

namespace qm {

enum class KeyAccess {
    Read,     // an existing key
    ReadOnly, // an existing key, opened without write access (machine-wide settings)
    Write     // the key, created when missing
};

// Opens `key` under `root` and runs `use` on it. Returns false when the key could not be
// opened or `use` stopped on a registry error; other errors pass on. With `error`, a registry
// error's message lands there (a write the disk refused names the settings file and the
// reason), for callers that tell the user.
bool WithRegistryKey(RegistryRoot root, const QString& key, KeyAccess access,
                     const std::function<void(TRegistry&)>& use, QString* error = nullptr);

} // namespace qm
