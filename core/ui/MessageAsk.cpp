/*
 * Routes a message through SkinForm, answering Cancel without showing anything while there is no
 * SkinForm.
 */
#include "core/ui/MessageAsk.h"

#include "core/ui/MessageKinds.h"
#include "core/ui/SkinForm.h"

namespace qm {

int AskThroughSkinForm(const QString& text, const QString& caption, int kind, int buttons) {
    if (!SkinForm) return MsgResult::Cancel;
    return SkinForm->MessageBox(text, caption, kind, buttons);
}

} // namespace qm
