/*
 * Builds the path dialog in one of two modes: manual exploration or new favourite. Prepare swaps
 * the texts for the mode, shows the option group only for favourites, and clears and focuses the
 * field. OK runs Button1Click, which accepts only when ValidatePath passes. ValidatePath
 * normalises the field with GetNormalizedPath (home "~", separators, dot steps) and checks the
 * result with stat and access. Browse asks the replaceable PickFolder function. IsDriveRoot
 * compares the normalised path with the mount points of the mounted volumes. Paths go to the
 * system calls as bytes from LosslessEncode.
 */
#include "gui/dialogs/ManualScanForm.h"

#include "core/language/KZRWLang.h"
#include "core/topitems/MountedVolumes.h"
#include "core/ui/DialogParts.h"
#include "core/ui/HeaderBand.h"
#include "core/ui/HelpAsk.h"
#include "core/ui/MessageKinds.h"
#include "platform/LosslessText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

// Client width handed to LayOutBandedDialog.
constexpr int ManualScanClientWidth = 460;

// An existing folder (links followed) that may be listed and entered.
bool IsReadableFolder(const QString& path) {
    // The POSIX calls below take bytes, not a QString.
    const QByteArray bytes = LosslessEncode(path);
    struct stat info {};
    // stat follows symbolic links, so a link to a folder passes; read permission is needed to list
    // the folder and execute permission to enter it.
    return ::stat(bytes.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::access(bytes.constData(), R_OK | X_OK) == 0;
}

} // namespace

// Returns an empty string when the user cancels the picker.
QString PickFolderWithDialog(QWidget* owner, const QString& start) {
    return QFileDialog::getExistingDirectory(owner, Translate(QStringLiteral("Select folder")), start,
                                             QFileDialog::ShowDirsOnly);
}

// PickFolder starts as the real picker; tests may replace it after construction.
TManualScanForm::TManualScanForm(QWidget* parent)
    : QDialog(parent), PickFolder(PickFolderWithDialog), Header(new HeaderBand(QString(), QString(), this)),
      PathGroupBox(new QGroupBox(Translate(QStringLiteral("Path")), this)),
      Label1(MakeDialogLabel(QString(), "Label1", PathGroupBox)), PathEdit(new QLineEdit(PathGroupBox)),
      BrowseButton(MakeDialogButton(Translate(QStringLiteral("&Browse")), "BrowseButton", PathGroupBox)),
      OptionGroupBox(new QGroupBox(Translate(QStringLiteral("Option")), this)),
      AutoCheckBox(new QCheckBox(Translate(QStringLiteral("Auto-Explore on Startup")), OptionGroupBox)),
      Button3(MakeDialogButton(Translate(QStringLiteral("&Help")), "Button3", this)),
      Button1(MakeDialogButton(QString(), "Button1", this)),
      Button2(MakeDialogButton(Translate(QStringLiteral("&Cancel")), "Button2", this)) {
    setObjectName(QStringLiteral("ManualScanForm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    PathGroupBox->setObjectName(QStringLiteral("PathGroupBox"));
    PathEdit->setObjectName(QStringLiteral("PathEdit"));
    OptionGroupBox->setObjectName(QStringLiteral("OptionGroupBox"));
    AutoCheckBox->setObjectName(QStringLiteral("AutoCheckBox"));

    // Examples of what the field takes on this system: the root, a mounted share, a folder.
    auto* examples = new QGridLayout;
    examples->setHorizontalSpacing(12);
    examples->addWidget(MakeDialogLabel(Translate(QStringLiteral("Examples:")), "Label2", PathGroupBox), 0, 0);
    const char* samples[] = {"/", "/mnt/fileserver/share", "/home/user/backup"};
    // The loop bound matches the three samples, which become Label3 to Label5.
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = "Label" + QByteArray::number(i + 3);
        examples->addWidget(MakeDialogLabel(QString::fromLatin1(samples[i]), name.constData(), PathGroupBox), 0,
                            i + 1);
    }
    // Columns 0 to 3 hold the examples; the stretch in column 4 keeps them packed to the left.
    examples->setColumnStretch(4, 1);
    auto* field = new QHBoxLayout;
    field->addWidget(PathEdit, 1);
    field->addWidget(BrowseButton);
    auto* path = new QVBoxLayout(PathGroupBox);
    path->addWidget(Label1);
    path->addLayout(examples);
    path->addLayout(field);
    auto* option = new QVBoxLayout(OptionGroupBox);
    option->addWidget(AutoCheckBox);

    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TManualScanForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TManualScanForm::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { ShowHelpOrSay(QStringLiteral("treeview.htm"), Ask); });
    connect(BrowseButton, &QPushButton::clicked, this, &TManualScanForm::BrowseButtonClick);
    LayOutBandedDialog(this, Header, {PathGroupBox, OptionGroupBox},
                       MakeButtonRow(Button3, {Button1, Button2}), ManualScanClientWidth);
    // The dialog carries the manual-mode texts even if Execute is never called.
    Prepare(false);
}

void TManualScanForm::Prepare(bool favourite) {
    const QString caption = Translate(QString::fromLatin1(favourite ? "New Favorite Exploration" : "Manual Exploration"));
    setWindowTitle(caption);
    Header->TitleLabel()->setText(caption);
    Header->DescLabel()->setText(Translate(QString::fromLatin1(
        favourite ? "This screen let you select the path to add to your Favorites"
                  : "This screen let you select the path to explore")));
    Label1->setText(Translate(
        QString::fromLatin1(favourite ? "Enter the path of the folder to add (/..., ~ or ~/...):"
                                      : "Enter the path of the folder to explore (/..., ~ or ~/...):")));
    Button1->setText(Translate(QString::fromLatin1(favourite ? "&Add" : "E&xplore")));
    // Only the visibility changes; IsAutoExplore reads the box in either mode.
    OptionGroupBox->setVisible(favourite);
    // Clearing here means a path set with SetPath before Execute is lost; it has to be set after
    // Prepare.
    PathEdit->clear();
    PathEdit->setFocus();
}

int TManualScanForm::Execute(bool favourite) {
    Prepare(favourite);
    return exec();
}

QString TManualScanForm::GetPath() const {
    return PathEdit->text();
}

void TManualScanForm::SetPath(const QString& path) {
    PathEdit->setText(path);
}

// The match is exact and byte-wise on the cleaned path, so "/mnt/usb/" becomes "/mnt/usb" and
// matches that mount point. Empty text or a lone non-"/" character gives false.
bool TManualScanForm::IsDriveRoot() const {
    const QString path = GetNormalizedPath();
    if (path.isEmpty()) return false;
    const QByteArray bytes = LosslessEncode(path);
    for (const Volume& volume : MountedVolumes())
        if (volume.mountPoint == bytes.toStdString()) return true;
    return false;
}

QString TManualScanForm::GetNormalizedPath() const {
    QString text = PathEdit->text();
    // The home folder as a shell writes it.
    if (text == u'~' || text.startsWith(QLatin1String("~/"))) text.replace(0, 1, QDir::homePath());
    // For example "C" gives an empty string, while "/" passes through.
    if (text.size() == 1 && text != QLatin1String("/")) return QString();
    if (!text.startsWith(u'/')) return text;
    // cleanPath turns "/home//a/./b/../" into "/home/a".
    return QDir::cleanPath(text);
}

bool TManualScanForm::ValidatePath() {
    // The check touches the file system, which can be slow on a mounted share; the cursor is
    // restored before any message box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString path = GetNormalizedPath();
    const bool valid = path.startsWith(u'/') && IsReadableFolder(path);
    QApplication::restoreOverrideCursor();
    // Writing the normalised form back makes GetPath return it after OK.
    if (valid) PathEdit->setText(path);
    return valid;
}

bool TManualScanForm::IsAutoExplore() const {
    return AutoCheckBox->isChecked();
}

void TManualScanForm::Button1Click() {
    if (ValidatePath()) {
        accept();
        return;
    }
    Ask(Translate(QStringLiteral(
            "Unable to find this path!\\n\\nPlease be sure that this path exists and contains files and/or folders.")),
        Translate(QStringLiteral("Invalid Path")), MsgKind::Error, MsgButton::OK);
    // On failure the dialog stays open with the text unchanged for correction.
    PathEdit->setFocus();
}

void TManualScanForm::BrowseButtonClick() {
    // The start folder is the normalised field, which may be empty or relative; with no picker
    // set, nothing happens.
    const QString chosen = PickFolder ? PickFolder(this, GetNormalizedPath()) : QString();
    // A cancelled pick leaves the field as it was.
    if (!chosen.isEmpty()) PathEdit->setText(chosen);
}

} // namespace qm
