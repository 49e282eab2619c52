// Where the compare windows keep their settings, and the guarded reading they share: a value
// that is missing or damaged keeps its default and costs none of the others.
#pragma once

#include "platform/Registry.h"

#include <QString>

namespace qm {

// The compare window's key ("Compare") or the compare lister's ("CompareLister"), under the
// running edition's key.
QString CompareSettingsKey(const char* subKey);

template <typename T, typename ReadFn> void ReadOrKeep(T& target, ReadFn read) {
    try {
        target = read();
    } catch (const ERegistryException&) {
    }
}

} // namespace qm
