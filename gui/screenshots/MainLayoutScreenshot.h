// The main window's frame without its tree and list: menu bar, tool bar and path bar, an
// empty tree panel beside an empty list side, and the status bar, arranged by TMainLayout.
// `make screenshots` shows it, and the layout's tests drive it.
#pragma once

#include "gui/main/MainFormSettings.h"

#include <QMainWindow>

#include <memory>

class QSplitter;

namespace qm {

class TCoolBar;
class TMainActions;
class TMainLayout;
class TTreePanel;

class TMainLayoutSample : public QMainWindow {
    Q_OBJECT
  public:
    explicit TMainLayoutSample(QWidget* parent = nullptr);

    TMainFormSettings Settings{900, 500};
    TMainActions* Actions;
    TCoolBar* CoolBar;
    TTreePanel* TreePanel;
    QSplitter* Splitter;
    TMainLayout* Layout;
};

std::unique_ptr<QWidget> MakeMainLayoutScreenshot(QWidget* parent);

} // namespace qm
