// Where the compare windows keep their settings, and the guarded reading they share: a value
// that is missing or damaged keeps its default and costs none of the others.
#pragma once

#include "platform/settings/Registry.h"

#include <QRect>
#include <QString>

namespace qm {

// The compare window's key ("Compare") or the compare lister's ("CompareLister"), under the
// running edition's key.
QString CompareSettingsKey(const char* subKey);

// A stored window frame put back on the desktop: no larger than the desktop, left and top
// not before the desktop's, and moved back so that it ends within the desktop.
QRect KeepOnDesktop(const QRect& frame, const QRect& desktop);

template <typename T, typename ReadFn> void ReadOrKeep(T& target, ReadFn read) {
    try {
        target = read();
    } catch (const ERegistryException&) {
    }
}

} // namespace qm
