// Which parts of the main window are shown: the tool bar and path bar bands, the tree panel,
// the button captions and map buttons, and the status bar. It applies the stored switches of
// TMainFormSettings at start-up, runs the six View commands (whose checks are the switches)
// and writes every change back into the settings, the tree panel's width included. The
// window owns the parts; this object only arranges them.
#pragma once

#include <QObject>

class QSplitter;
class QStatusBar;

namespace qm {

class TCoolBar;
class TMainActions;
class TTreePanel;
struct TMainFormSettings;

struct TMainLayoutParts {
    TMainActions* Actions;
    TCoolBar* CoolBar;
    TTreePanel* TreePanel; // the splitter's first widget; the list side stretches
    QSplitter* Splitter;
    QStatusBar* StatusBar;
};

class TMainLayout : public QObject {
    Q_OBJECT
  public:
    TMainLayout(const TMainLayoutParts& parts, TMainFormSettings& settings, QObject* parent = nullptr);

    // The window arranged from the settings' switches and tree width, the View commands'
    // checks set from them.
    void ApplySettings();

  private:
    void ShowTreeView(bool shown);
    void ShowToolbar(bool shown);
    void ShowMap(bool shown);
    void ShowButtonLabel(bool shown);
    void ShowPath(bool shown);
    void ShowStatusBar(bool shown);
    void TreePanelClosed();
    void ApplyTreeViewWidth();
    void UpdateCoolBar();

    TMainLayoutParts FParts;
    TMainFormSettings& FSettings;
};

} // namespace qm
