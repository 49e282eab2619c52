// Captions carry their keyboard accelerators as '&' marks ("Sh&ell", "&&" for an ampersand);
// a caption quoted in a message or shown on a button without them loses the marks here.
#pragma once

#include <QString>

namespace qm {

// The caption without its accelerator marks ("R&efresh" -> "Refresh", "&&" -> "&").
QString StripAccelerator(const QString& caption);

} // namespace qm
