// The path dialog of the main window: the folder (or mounted drive) to explore by hand, or to
// add to the favourites with its auto-explore choice. It checks that the path is a folder the
// program can read before it closes with OK. The command line uses it unshown, only to
// normalise and check a path. The caller creates, centres and frees it.
#pragma once

#include "core/ui/MessageAsk.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class HeaderBand;

class TManualScanForm : public QDialog {
    Q_OBJECT
  public:
    explicit TManualScanForm(QWidget* parent = nullptr);

    // Sets the texts of the mode (manual or favourite), clears and focuses the path field
    // and shows the dialog modally. Accepted means the path was checked.
    int Execute(bool favourite);
    // Everything Execute does before it shows the dialog.
    void Prepare(bool favourite);

    QString GetPath() const;
    void SetPath(const QString& path);
    // The path field names a mounted drive: it is the mount point of one of the mounted
    // file systems the exploration tree shows as drives.
    bool IsDriveRoot() const;
    // The path to check: empty for an empty field and for a lone character other than "/"
    // (there are no drive letters here); an absolute path without "." and ".." steps, doubled
    // or trailing separators, "~" and a leading "~/" standing for the home folder; any other
    // text unchanged (and refused by ValidatePath).
    QString GetNormalizedPath() const;
    // True when the normalised path is an absolute path of an existing folder (links
    // followed) that may be listed and entered; the path field then receives it.
    bool ValidatePath();
    bool IsAutoExplore() const;

    // What the dialog asks through; tests replace them.
    TAskMessage Ask = AskThroughSkinForm;
    // The folder picker: the chosen folder, or empty when the user cancelled.
    std::function<QString(QWidget* owner, const QString& start)> PickFolder;

  private:
    void Button1Click();
    void BrowseButtonClick();

    HeaderBand* Header;
    QGroupBox* PathGroupBox;
    QLabel* Label1;
    QLineEdit* PathEdit;
    QPushButton* BrowseButton;
    QGroupBox* OptionGroupBox;
    QCheckBox* AutoCheckBox;
    QPushButton* Button3;
    QPushButton* Button1;
    QPushButton* Button2;
};

// The folder picker the dialog uses unless told otherwise: titled "Select folder", folders only.
QString PickFolderWithDialog(QWidget* owner, const QString& start);

} // namespace qm
