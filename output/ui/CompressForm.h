// The modal "Compress in ZIP file" dialog: shows how many files and bytes the chosen items
// hold, lets the user choose how paths are stored and how hard to compress, asks for the
// archive's name and writes it inside a progress window. The caller creates, centres and
// frees it, and keeps the items alive meanwhile (the progress window lets events run).
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qm {

class HeaderBand;
class IProgressWindow;
class TItem;
class TKZRZip;

class TCompressForm : public QDialog {
    Q_OBJECT
  public:
    // Results of Execute: the archive was written; writing failed or was cancelled, or the
    // user closed the dialog.
    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;

    // How names are stored: the item's name, its path from the selected folder's parent, or
    // its whole path.
    enum TPathMode { PathNone = 0, PathRelative = 1, PathFull = 2 };

    explicit TCompressForm(QWidget* parent = nullptr);

    // Shows the dialog for the items (borrowed) and writes the archive the user named.
    int Execute(const std::vector<TItem*>& items);

    // Everything Execute does before it shows the dialog.
    void Prepare(const std::vector<TItem*>& items);
    // The counts shown and whether there is anything to add.
    void ShowTotals(int64_t files, int64_t bytes);
    int64_t FileTotal() const { return FFileTotal; }
    TPathMode PathMode() const;
    // The writer's level code of the chosen entry (3 maximum .. 0 none).
    int LevelCode() const;
    const QString& ArchiveFileName() const { return FFileName; }

    // The name a file is stored under, as bytes of its path: its path from basePath (empty:
    // its whole path) in the relative mode, with the root, drive or server and the
    // separators made ZIP-like.
    static std::string ArchiveName(const TItem* file, const std::string& basePath, TPathMode mode);
    // What the files of a selected folder are relative to: the folder's parent on disk, also
    // for the top folder of an exploration (whose parent in the tree is the exploration's
    // root); ends with the separator, empty for a root.
    static std::string FolderBase(const TItem* folder);

    // What the dialog asks and runs through; tests replace them.
    // The common message box (text, caption, MsgKind, MsgButton bits); its MsgResult.
    std::function<int(const QString&, const QString&, int, int)> Ask;
    // The archive's name from the save dialog; empty when the user cancelled.
    std::function<QString(QWidget* owner)> AskFileName;
    // Runs the work inside a progress window over the dialog.
    std::function<void(QWidget* owner, const std::function<void(IProgressWindow&)>& work)> RunProgress;
    // The registry key the settings live under (the viewer edition has its own).
    QString SettingsKey;

  public slots:
    void reject() override;

  private:
    void ZipButtonClick();
    void LoadSettings();
    void SaveSettings() const;
    bool CreateZip();
    bool WriteZip(IProgressWindow& window);
    int AddItems(TKZRZip& zip, QString& detail) const;
    void ShowProgress(TKZRZip& zip, IProgressWindow& window) const;

    HeaderBand* Header;
    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLabel* FileLabel;
    QLabel* Label2;
    QLabel* SizeLabel;
    QGroupBox* GroupBox2;
    QRadioButton* Path1CheckBox;
    QRadioButton* Path2CheckBox;
    QRadioButton* Path3CheckBox;
    QGroupBox* GroupBox3;
    QLabel* Label3;
    QComboBox* LevelComboBox;
    QPushButton* ZipButton;
    QPushButton* Button3;

    std::vector<TItem*> FItems;
    int64_t FFileTotal = 0;
    QString FFileName;
};

} // namespace qm
