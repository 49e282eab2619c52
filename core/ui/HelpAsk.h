// The help buttons and commands of the windows. The help pages are installed apart from the
// programs: without them the user is told, rather than left wondering why nothing opened.
#pragma once

#include "core/ui/MessageAsk.h"

#include <QString>

namespace qm {

// Opens the topic's page (empty: the table of contents), or says that it cannot.
void ShowHelpOrSay(const QString& topic, const TAskMessage& ask = AskThroughSkinForm);
// The message given when no help page could be shown.
void SayHelpMissing(const TAskMessage& ask = AskThroughSkinForm);

} // namespace qm
