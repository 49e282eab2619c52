// The main window's loading of saved-scan files as loaded explorations, and their closing.
// Loading reads each chosen file into a file node under "My Loaded Explorations" in its own
// turn, tells the window about each loaded node (to add its tree node) and names every file
// that failed; closing takes loaded files out of the tree and frees them. Dialogs, the
// progress window and the message box are values that tests replace.
#pragma once

#include "core/ui/MessageAsk.h"
#include "core/ui/ProgressRun.h"

#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace qm {

class TFileRootItem;
class TItem;
class TRootTopItem;

class TExplorationLoad {
  public:
    TExplorationLoad(TRootTopItem* root, QWidget* owner);

    // Asks for files ("Load" dialog) and loads them; the result of each (none when the user
    // cancelled the dialog).
    std::vector<int> OpenLoadDialog();
    // Loads the files in their order in one progress window: each result (TLoadResult).
    std::vector<int> LoadExplorationFiles(const QStringList& files);

    // What the chain asks through; tests replace them.
    TAskMessage Ask = AskThroughSkinForm;
    TProgressRunner RunProgress = RunInProgressForm;
    // The load dialog: the chosen files, or none when the user cancelled.
    std::function<QStringList(QWidget* owner)> AskFileNames;
    // Called for each file that loaded, once it is under the loaded root and totalled, so the
    // window can add its node and subtree.
    std::function<void(TFileRootItem* loaded)> OnFileLoaded;

  private:
    int LoadOneFile(const QString& fileName);

    TRootTopItem* FRoot;
    QWidget* FOwner;
};

// The loaded files a command on these items closes: every loaded file among them; when there
// is none, the loaded file holding the items (the last one found).
std::vector<TFileRootItem*> LoadedFilesToClose(const std::vector<TItem*>& items);

// Takes the loaded files out of the loaded root and frees them (each after closeToolWindows
// and removeNode have dropped what shows it). Files that are not children of the loaded
// root any more are skipped. An emptied loaded root is marked not complete and without data.
void CloseLoadedFiles(TRootTopItem* root, const std::vector<TFileRootItem*>& files,
                      const std::function<void(TFileRootItem*)>& closeToolWindows,
                      const std::function<void(TFileRootItem*)>& removeNode);

// Whether a tool window bound to `bound` closes with `closing`: the item lies within it,
// contains it, or lies in a virtual file list.
bool ToolWindowClosesWith(const TItem* bound, const TItem* closing);

// The progress window's texts while the file loads (its name shortened to fit).
TProgressTexts LoadingTexts(const QString& fileName);

// The program's load dialog: title "Load", saved-scan files, several at once, existing only.
QStringList AskLoadFileNamesWithDialog(QWidget* owner);

} // namespace qm
