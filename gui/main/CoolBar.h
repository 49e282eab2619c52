// The band area under the main menu: the tool bar over the path bar. Either band may be
// hidden; the owner hides the whole area when both are.
#pragma once

#include <QFrame>

namespace qm {

class TMainActions;
class TMainToolBar;
class TPathBar;

class TCoolBar : public QFrame {
    Q_OBJECT
  public:
    explicit TCoolBar(TMainActions& actions, QWidget* parent = nullptr);

    TMainToolBar* ToolBar() const { return FToolBar; }
    TPathBar* PathBar() const { return FPathBar; }

  private:
    TMainToolBar* FToolBar;
    TPathBar* FPathBar;
};

} // namespace qm
