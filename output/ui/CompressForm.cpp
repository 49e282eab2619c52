/*
 * A dialog that shows how many files and bytes the chosen items hold, lets the user pick a path
 * mode and a compression level, and then writes them to a ZIP file. Execute runs the whole flow:
 * Prepare loads the saved choices and totals, the ZIP button asks for a file name and accepts the
 * dialog, and CreateZip then writes the archive inside a progress window. AddItems gives the
 * writer every file with its archive name, and ShowProgress follows the writer's callbacks. Ask,
 * AskFileName and RunProgress are member functions set in the constructor, so the messages, file
 * dialog and progress window can be replaced.
 */
#include "output/ui/CompressForm.h"

#include "core/formatting/ConvertHelp.h"
#include "core/items/FolderItem.h"
#include "core/items/Item.h"
#include "core/language/KZRWLang.h"
#include "core/scanning/ProgressWindow.h"
#include "core/settings/Edition.h"
#include "core/settings/RegistryAccess.h"
#include "core/ui/DialogParts.h"
#include "core/ui/HeaderBand.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/ProgressForm.h"
#include "core/ui/ShellUtilUi.h"
#include "core/ui/SkinForm.h"
#include "output/zip/KZRZip.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace qm {

namespace {

constexpr int CompressClientWidth = 503;
constexpr int GaugeSteps = 1000;
// ErrorInvalidItem is raised by AddItems itself. ErrorNotFound adds a hint to refresh the
// exploration, and ErrorCancelled from the writer is reported as a cancellation.
constexpr int ErrorInvalidItem = -10;
constexpr int ErrorNotFound = -1;
constexpr int ErrorCancelled = -5;

const QString PathValue = QStringLiteral("ZipPath");
const QString LevelValue = QStringLiteral("ZipCompress");

// The writer's level code of each entry of the level list, in its order.
constexpr int LevelCodes[] = {TKZRZip::LevelMaximum, TKZRZip::LevelDefault, TKZRZip::LevelFastest,
                              TKZRZip::LevelNone};
// The registry keeps the list entry, not the level code, so LevelCodes must stay in the same order
// as the combo box entries.
constexpr int LevelCount = static_cast<int>(std::size(LevelCodes));

// "%s files" or "%s file" for 0 and 1.
QString CountText(int64_t value, const char* plural, const char* singular) {
    // The count is formatted with FormatBytes as well.
    return TranslateFormat(QString::fromLatin1(value > 1 ? plural : singular), {FormatBytes(value)});
}

QString SaveFileName(QWidget* owner) {
    QFileDialog dialog(owner, Tr("Create ZIP file"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    dialog.setNameFilter(Tr("ZIP files") + QStringLiteral(" (*.zip *.ZIP)"));
    // An empty name on cancel leaves the dialog open, because ZipButtonClick returns without
    // closing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

int AskSkinForm(const QString& text, const QString& caption, int kind, int buttons) {
    // Without a skin form nothing is shown, and the answer is Cancel.
    return SkinForm ? SkinForm->MessageBox(text, caption, kind, buttons) : MsgResult::Cancel;
}

// The last part of a byte path, for display.
QString FilePart(const std::string& path) {
    const auto slash = path.rfind('/');
    // A path without a slash is shown whole.
    return QString::fromUtf8(slash == std::string::npos ? path : path.substr(slash + 1));
}

} // namespace

TCompressForm::TCompressForm(QWidget* parent)
    : QDialog(parent), Ask(AskSkinForm), AskFileName(SaveFileName), SettingsKey(EditionProgramKey()),
      Header(new HeaderBand(Tr("Compress in ZIP file"),
                            Tr("This tool let you compress selected files/folders into a new .ZIP file."),
                            this)),
      GroupBox1(new QGroupBox(Tr("Information"), this)),
      Label1(MakeDialogLabel(Tr("Number of files to add:"), "Label1", GroupBox1)),
      FileLabel(MakeDialogLabel(QString(), "FileLabel", GroupBox1)),
      Label2(MakeDialogLabel(Tr("Total uncompressed size:"), "Label2", GroupBox1)),
      SizeLabel(MakeDialogLabel(QString(), "SizeLabel", GroupBox1)),
      GroupBox2(new QGroupBox(Tr("Path"), this)),
      Path1CheckBox(new QRadioButton(Tr("&Do not include path information"), GroupBox2)),
      Path2CheckBox(new QRadioButton(Tr("Include &relative path information"), GroupBox2)),
      Path3CheckBox(new QRadioButton(Tr("Include &full path information"), GroupBox2)),
      GroupBox3(new QGroupBox(Tr("Compression"), this)),
      Label3(MakeDialogLabel(Tr("Compression &Level:"), "Label3", GroupBox3)),
      LevelComboBox(new QComboBox(GroupBox3)),
      ZipButton(MakeDialogButton(Tr("&ZIP as..."), "ZipButton", this)),
      Button3(MakeDialogButton(Tr("&Cancel"), "Button3", this)) {
    setObjectName(QStringLiteral("CompressForm"));
    setWindowTitle(Tr("Compress in ZIP file"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    Path1CheckBox->setObjectName(QStringLiteral("Path1CheckBox"));
    Path2CheckBox->setObjectName(QStringLiteral("Path2CheckBox"));
    Path3CheckBox->setObjectName(QStringLiteral("Path3CheckBox"));
    LevelComboBox->setObjectName(QStringLiteral("LevelComboBox"));
    Path1CheckBox->setChecked(true);
    for (const char* entry : {"Maximum (slowest)", "Normal", "Fast", "None"})
        LevelComboBox->addItem(Tr(entry));
    LevelComboBox->setCurrentIndex(0);
    Label3->setBuddy(LevelComboBox);

    auto* info = new QGridLayout(GroupBox1);
    info->addWidget(Label1, 0, 0);
    info->addWidget(FileLabel, 0, 1);
    info->addWidget(Label2, 1, 0);
    info->addWidget(SizeLabel, 1, 1);
    info->setColumnStretch(1, 1);
    auto* paths = new QVBoxLayout(GroupBox2);
    for (QRadioButton* button : {Path1CheckBox, Path2CheckBox, Path3CheckBox})
        paths->addWidget(button);
    auto* level = new QHBoxLayout(GroupBox3);
    level->addWidget(Label3);
    level->addWidget(LevelComboBox, 1);

    ZipButton->setDefault(true);
    connect(ZipButton, &QPushButton::clicked, this, &TCompressForm::ZipButtonClick);
    connect(Button3, &QPushButton::clicked, this, &TCompressForm::reject);
    // Once the work returns, the progress form gets the OK result whatever WriteZip found;
    // CreateZip learns the outcome through the flag its work lambda captures.
    RunProgress = [](QWidget* owner, const std::function<void(IProgressWindow&)>& work) {
        TProgressForm progress(owner);
        TShellUtilUi::CenterForm(&progress, owner);
        progress.SetTexts(Tr("Creating ZIP file..."), Tr("Creating file list"), Tr("Please wait..."));
        progress.Execute(
            [&work](void*, IProgressWindow& window) {
                work(window);
                window.SetModalResult(TProgressForm::ResultOk);
            },
            nullptr);
    };
    LayOutBandedDialog(this, Header, {GroupBox1, GroupBox2, GroupBox3},
                       MakeButtonRow(nullptr, {ZipButton, Button3}), CompressClientWidth);
}

TCompressForm::TPathMode TCompressForm::PathMode() const {
    // The radio buttons are exclusive, so PathNone is the answer when neither of the other two is
    // checked.
    if (Path2CheckBox->isChecked()) return PathRelative;
    if (Path3CheckBox->isChecked()) return PathFull;
    return PathNone;
}

int TCompressForm::LevelCode() const {
    const int entry = LevelComboBox->currentIndex();
    // An index outside the list, such as -1 for an empty combo box, falls back to the default
    // level.
    return entry >= 0 && entry < LevelCount ? LevelCodes[entry] : TKZRZip::LevelDefault;
}

void TCompressForm::LoadSettings() {
    // A missing value stops the reading; what was read before it stays.
    WithRegistryKey(RegistryRoot::CurrentUser, SettingsKey, KeyAccess::Read, [this](TRegistry& registry) {
        // 1 checks the relative button, 2 the full-path one, and any other value the no-path one.
        const int32_t path = registry.ReadInteger(PathValue);
        (path == 1 ? Path2CheckBox : path == 2 ? Path3CheckBox : Path1CheckBox)->setChecked(true);
        const int32_t level = registry.ReadInteger(LevelValue);
        // Stored values outside the list are ignored, and the current entry stays.
        if (level >= 0 && level < LevelCount) LevelComboBox->setCurrentIndex(level);
    });
}

void TCompressForm::SaveSettings() const {
    WithRegistryKey(RegistryRoot::CurrentUser, SettingsKey, KeyAccess::Write, [this](TRegistry& registry) {
        registry.WriteInteger(PathValue, PathMode());
        registry.WriteInteger(LevelValue, LevelComboBox->currentIndex());
    });
}

// Settings are loaded before the totals. The items are borrowed until Execute clears them.
void TCompressForm::Prepare(const std::vector<TItem*>& items) {
    LoadSettings();
    FItems = items;
    int64_t files = 0;
    int64_t bytes = 0;
    for (const TItem* item : items) {
        files += item->GetFileCount();
        bytes += item->GetSize();
    }
    ShowTotals(files, bytes);
}

void TCompressForm::ShowTotals(int64_t files, int64_t bytes) {
    FFileTotal = files;
    FileLabel->setText(CountText(files, "%s files", "%s file"));
    SizeLabel->setText(CountText(bytes, "%s bytes", "%s byte"));
    // With no files to add, the ZIP button stays disabled.
    ZipButton->setEnabled(files > 0);
}

// Returns ResultOk only when the dialog was accepted and the archive was written; anything else,
// including a failed write, gives ResultCancel. Settings are saved as soon as the dialog is
// accepted, even if writing then fails.
int TCompressForm::Execute(const std::vector<TItem*>& items) {
    Prepare(items);
    const int result = exec();
    int outcome = result;
    if (result == ResultOk) {
        SaveSettings();
        outcome = CreateZip() ? ResultOk : ResultCancel;
    }
    FItems.clear(); // borrowed for this run only
    return outcome == ResultOk ? ResultOk : ResultCancel;
}

// Escape and closing the window both end the dialog with ResultCancel.
void TCompressForm::reject() {
    done(ResultCancel);
}

void TCompressForm::ZipButtonClick() {
    const QString name = AskFileName(this);
    if (name.isEmpty()) return;
    FFileName = name;
    done(ResultOk);
}

bool TCompressForm::CreateZip() {
    bool written = false;
    RunProgress(this, [&](IProgressWindow& window) { written = WriteZip(window); });
    if (written)
        Ask(TranslateFormat(QStringLiteral("ZIP file %s\\ncreated successfully!"), {FFileName}),
            Tr("Success"), MsgKind::Information, MsgButton::OK);
    return written;
}

// Rooted paths lose only their leading slashes, so "/home/a/x.txt" becomes "home/a/x.txt". Other
// paths lose everything up to their first backslash, and their backslashes become '/':
// "C:\dir\x.txt" becomes "dir/x.txt", and "\\srv\share\x.txt" becomes "share/x.txt". Relative mode
// first cuts the base but keeps its last separator: with base "/home/a/", "/home/a/docs/x.txt"
// becomes "/docs/x.txt" and then "docs/x.txt". Files given directly pass an empty base, so in
// relative mode they keep their full path.
std::string TCompressForm::ArchiveName(const TItem* file, const std::string& basePath, TPathMode mode) {
    if (mode == PathNone) return std::string(file->GetNameUTF8());
    std::string path = file->GetFullPathUTF8();
    // Relative: from the base's separator on, so that the rules below see a rooted path.
    if (mode == PathRelative && !basePath.empty() && path.size() > basePath.size() &&
        path.compare(0, basePath.size(), basePath) == 0)
        path.erase(0, basePath.size() - 1);
    if (!path.empty() && path.front() == '/') {
        // A path of this system: its names may hold backslashes, which stay as they are.
        path.erase(0, path.find_first_not_of('/'));
        return path;
    }
    // A path of an exploration made elsewhere: without its drive or server, with '/'.
    if (path.compare(0, 2, "\\\\") == 0) path.erase(0, 2);
    const auto backslash = path.find('\\');
    if (backslash != std::string::npos) path.erase(0, backslash + 1);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Returns the folder's parent with its trailing separator, so relative names begin with the
// folder's own name. For example, "/home/a/docs/" gives "/home/a/", and "/" gives an empty base.
std::string TCompressForm::FolderBase(const TItem* folder) {
    std::string path = folder->GetFullPathUTF8();
    const char separator = !path.empty() && path.front() == '/' ? '/' : '\\';
    while (!path.empty() && path.back() == separator)
        path.pop_back();
    const auto last = path.rfind(separator);
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

// Stops at the first failure and returns its nonzero code with a message in detail. On success it
// returns 0, by which time every file has been given to the writer.
int TCompressForm::AddItems(TKZRZip& zip, QString& detail) const {
    const TPathMode mode = PathMode();
    for (TItem* item : FItems) {
        if (!item->IsFile() && !item->IsFolder()) {
            detail = Tr("Invalid item:") + QLatin1Char(' ') + item->GetName();
            return ErrorInvalidItem;
        }
        if (item->IsFile()) {
            if (const int code = zip.AddFile(item->GetFullPathUTF8(), ArchiveName(item, {}, mode))) {
                detail = zip.ErrorMessage();
                return code;
            }
            continue;
        }
        // A folder's files, children in their list order, walked without recursion so a deep
        // tree cannot exhaust the stack.
        const std::string base = FolderBase(item);
        std::vector<std::pair<const TFolderItem*, int>> stack{{static_cast<const TFolderItem*>(item), 0}};
        while (!stack.empty()) {
            // These references point into the stack's last entry, and next++ advances that entry's
            // position. After emplace_back they may be left dangling, so they are not used again
            // in that pass.
            auto& [folder, next] = stack.back();
            if (next >= folder->GetChildCount()) {
                stack.pop_back();
                continue;
            }
            TItem* child = folder->GetChild(next++);
            if (child->IsFolder()) {
                stack.emplace_back(static_cast<const TFolderItem*>(child), 0);
            } else if (child->IsFile()) {
                if (const int code = zip.AddFile(child->GetFullPathUTF8(), ArchiveName(child, base, mode))) {
                    detail = zip.ErrorMessage();
                    return code;
                }
            } else {
                detail = Tr("Invalid item:") + QLatin1Char(' ') + child->GetName();
                return ErrorInvalidItem;
            }
        }
    }
    return 0;
}

void TCompressForm::ShowProgress(TKZRZip& zip, IProgressWindow& window) const {
    // Called by the writer's progress callback during WriteArchive.
    const uint64_t total = zip.TotalSize();
    const uint64_t done = zip.BytesDone();
    window.SetTexts(Tr("Creating ZIP file..."),
                    TranslateFormat(QStringLiteral("Adding %s...  (%s bytes / %s bytes)"),
                                    {FilePart(zip.CurrentPath()),
                                     FormatBytes(static_cast<int64_t>(zip.CurrentPosition())),
                                     FormatBytes(static_cast<int64_t>(zip.CurrentSize()))}),
                    TranslateFormat(QStringLiteral("File %s of %s"),
                                    {FormatBytes(zip.CurrentFileNumber()), FormatBytes(zip.FileCount())}));
    // Scaled to the gauge's steps: archives may hold more bytes than the gauge counts.
    const double part =
        total == 0 ? 1.0 : static_cast<double>(std::min(done, total)) / static_cast<double>(total);
    // For example, 250 of 1000 bytes done gives 250 steps, and an empty archive shows a full
    // gauge.
    window.SetGaugeValue(static_cast<int>(part * GaugeSteps));
    // Cancelling only asks the writer to stop, and WriteZip reports its ErrorCancelled result as a
    // cancellation.
    if (window.IsCancelled()) zip.Cancel();
}

bool TCompressForm::WriteZip(IProgressWindow& window) {
    TKZRZip zip;
    zip.SetOnProgress([this, &window](TKZRZip& writer) { ShowProgress(writer, window); });
    QString detail;
    if (const int code = AddItems(zip, detail)) {
        const QString gap = Tr("\\n\\n");
        QString text = Tr("An error has occurred while creating the file list:") + gap + detail;
        if (code == ErrorNotFound) text += gap + Tr("Try to refresh your exploration.");
        text += gap + Tr("Operation aborted!");
        Ask(text, Tr("Error"), MsgKind::Error, MsgButton::OK);
        return false;
    }
    // Folders with no files add nothing, so the list can end up empty even though the items were
    // valid.
    if (zip.FileCount() == 0) {
        Ask(Tr("No file to add!"), Tr("Nothing to do"), MsgKind::Error, MsgButton::OK);
        return false;
    }
    // ShowProgress scales its values to GaugeSteps, so the gauge maximum must be set before
    // writing starts.
    window.SetGaugeMax(GaugeSteps);
    // The name is turned into the local 8-bit file-name encoding before the writer gets it.
    const int code = zip.WriteArchive(QFile::encodeName(FFileName).toStdString(), LevelCode());
    if (code == 0) return true;
    if (code == ErrorCancelled)
        Ask(Tr("Operation Cancelled."), Tr("Cancel"), MsgKind::Error, MsgButton::OK);
    else
        Ask(TranslateFormat(
                QStringLiteral(
                    "An error has occurred while creating the ZIP file.\\n\\n%s\\n\\nOperation aborted!"),
                {zip.ErrorMessage()}),
            Tr("File error"), MsgKind::Error, MsgButton::OK);
    return false;
}

} // namespace qm
