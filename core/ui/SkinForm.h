// What every window shares: the skin in use and the common message box. Every message of
// the programs goes through MessageBox or MessageBoxShowAgain, so that messages look and
// translate alike. Created by the program right after its main window; `SkinForm` points
// to it while it lives.
#pragma once

#include "core/ui/MessageKinds.h"
#include "core/ui/SkinData.h"

#include <QObject>
#include <QString>

class QWidget;

namespace qm {

class TSkinForm : public QObject {
    Q_OBJECT
  public:
    // Takes the skin the main window applied (an empty one for the style's own look).
    explicit TSkinForm(const TSkinData& skin = {}, QObject* parent = nullptr);
    ~TSkinForm() override;

    // Shows the modal message box over the active window and returns the pressed button's
    // result (MsgResult). kind: MsgKind; buttons: a set of MsgButton bits. An empty caption
    // takes the kind's caption.
    int MessageBox(const QString& text, const QString& caption, int kind, int buttons);
    // As MessageBox with the check box "Do not display this message again": it starts
    // unticked when showAgain is true; on return showAgain = not ticked.
    int MessageBoxShowAgain(const QString& text, const QString& caption, bool& showAgain, int kind,
                            int buttons);

    const TSkinData& SkinData() const { return FSkinData; }

  private:
    TSkinData FSkinData;
};

// The program's skin form while it lives; null before and after.
extern TSkinForm* SkinForm;

// The window a message box is shown over: the active modal window, else the active
// window, else none.
QWidget* MessageOwner();

} // namespace qm
