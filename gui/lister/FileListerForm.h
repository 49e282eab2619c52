// The flat lister: one window listing, across all levels of a folder, the files or folders one
// question selects (all files, an analyzer row's files, the 100 biggest, all folders, search
// results, files of size zero, duplicates), hosting one item list window and the commands
// that act on its rows. The caller creates it with the main window as owner, calls Execute
// and, when it ran modally, frees it.
#pragma once

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qm {

class ClipboardFileList;
class IFileOperations;
class ModalStepDepth;
class TAnalyzerDataGroup;
class TItem;
class TSearchForm;

// What a lister needs from the window that opened it; a nested lister gets its opener's host.
struct TListerHost {
    // Rows' items left the exploration tree (deleted or moved): the main window refreshes its view.
    std::function<void()> RefreshView;
    // The main window's clipboard source, so a cut or copy survives the lister.
    ClipboardFileList* Clipboard = nullptr;
    // The main window's count of running modal steps.
    ModalStepDepth* ModalSteps = nullptr;
    // Where the rows' file operations go; null means the desktop's own.
    std::shared_ptr<IFileOperations> FileOperations;
};

// The lister's modes; the duplicates modes are DuplicatesBase + the criteria mask (1 to 15).
namespace ListerMode {
inline constexpr int32_t Files = 0;
inline constexpr int32_t Top100 = 100;
inline constexpr int32_t Folders = 200;
inline constexpr int32_t SearchFiles = 300;
inline constexpr int32_t SearchFolders = 400;
inline constexpr int32_t SizeZero = 500;
inline constexpr int32_t DuplicatesBase = 600;
} // namespace ListerMode

class TFileListerForm : public QMainWindow {
    Q_OBJECT
  public:
    explicit TFileListerForm(QWidget* owner = nullptr);
    ~TFileListerForm() override;

    // Sets the lister up and shows it. Returns -1 when a modal lister closed after files were
    // deleted, moved or may have changed (the caller refreshes its views), else 0; a modeless
    // lister returns 0 at once. group and ids serve the analyzer modes 2 to 10; searchForm
    // selects the rows of modes 300 and 400 and narrows any other mode; ownsItem makes the
    // lister free item when it goes.
    // Called before Execute.
    void SetHost(TListerHost host) { FHost = std::move(host); }
    const TListerHost& Host() const { return FHost; }

    int Execute(TItem* item, TItem* root, int32_t mode, TAnalyzerDataGroup* group,
                const std::vector<int32_t>& ids, bool modeless, TSearchForm* searchForm, bool ownsItem);

  private:
    TListerHost FHost;
};

} // namespace qm
