/*
 * Opens a help topic and, when no page could be shown, tells the user through the given message
 * function with an information box.
 */
#include "core/ui/HelpAsk.h"

#include "core/language/KZRWLang.h"
#include "core/ui/HelpTopic.h"
#include "core/ui/MessageKinds.h"

namespace qm {

void ShowHelpOrSay(const QString& topic, const TAskMessage& ask) {
    if (!ShowHelpTopic(topic)) SayHelpMissing(ask);
}

void SayHelpMissing(const TAskMessage& ask) {
    ask(Translate(QStringLiteral("The help pages are not installed, or no program could show them.")),
        Translate(QStringLiteral("Help")), MsgKind::Information, MsgButton::OK);
}

} // namespace qm
