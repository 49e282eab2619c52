// The common message box itself: the kind's icon and caption, a plain-text message, one
// button per bit of the set, and the optional "do not show again" check box. TSkinForm shows
// it; tests build it directly and press its buttons (named "<Result>Button", e.g. "YesButton").
#pragma once

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;

namespace qm {

class TMessageDialog : public QDialog {
    Q_OBJECT
  public:
    // An empty caption takes the kind's default caption; an unknown kind shows no icon.
    TMessageDialog(const QString& text, const QString& caption, int kind, int buttons, bool withShowAgain,
                   QWidget* parent = nullptr);

    // The result of the pressed button (MsgResult), or the escape result when the window
    // was closed without one.
    int Result() const { return FResult; }
    // Whether the "do not show again" box is ticked (false without the box).
    bool ShowAgainTicked() const;
    void SetShowAgainTicked(bool ticked);

    // What closing the window without a button means: Cancel, else No, else OK, else the
    // only button's result.
    static int EscapeResult(int buttons);
    // The kind's caption (translated), "" for an unknown kind.
    static QString KindCaption(int kind);

  public slots:
    void reject() override;

  private:
    void AddButtons(int buttons);
    void Finish(int result);

    QDialogButtonBox* FButtons;
    QCheckBox* FShowAgain = nullptr;
    int FEscapeResult;
    int FResult = 0;
};

} // namespace qm
