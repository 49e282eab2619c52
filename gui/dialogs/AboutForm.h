// The About window: the program's icon, name and version. The Help menu's command creates
// it over the main window, centres it, runs Execute(true) and frees it.
#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace qm {

class TInitForm : public QDialog {
    Q_OBJECT
  public:
    // Modal results of the two buttons.
    static constexpr int ResultOk = 1;
    static constexpr int ResultClose = 2;

    explicit TInitForm(QWidget* parent = nullptr);

    // Shows the window modally (as the About window when `about`) and returns ResultOk or
    // ResultClose (also for Escape and closing the window).
    int Execute(bool about);
    // Captions the window as the About window.
    void PrepareAbout();

    // Raises the window over others once it is on screen: a window shown during start-up
    // may otherwise come up behind the window that was active before.
    void Timer1Timer();

  public slots:
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QLabel* ProgramIcon;
    QLabel* TitleLabel;
    QLabel* Label1;
    QPushButton* OKButton;
    QPushButton* HelpButton;
    QPushButton* QuitButton;
    QTimer Timer1;
};

} // namespace qm
