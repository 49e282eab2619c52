// Menus whose commands are hidden for an edition or a mode keep their separators tidy.
#pragma once

class QMenu;

namespace qm {

// Hides the separators that no longer stand between visible entries: leading, trailing, and
// all but the first of a run.
void HideSpareSeparators(QMenu& menu);

} // namespace qm
