// The pages of the options dialog: their controls, captions and layout.
#include "core/language/KZRWLang.h"
#include "core/ui/DialogParts.h"
#include "core/ui/PlainLabel.h"
#include "gui/options/OptionsForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {

// Captions are translated from their English text, which serves as the lookup key.
QRadioButton* MakeOptionsRadio(const char* caption, const QString& name, QWidget* parent) {
    auto* radio = new QRadioButton(Translate(QString::fromLatin1(caption)), parent);
    radio->setObjectName(name);
    return radio;
}

// The parent may be null when PageWithGroup later gives the group its page.
QGroupBox* MakeOptionsGroup(const char* caption, QWidget* parent) {
    return new QGroupBox(Translate(QString::fromLatin1(caption)), parent);
}

// A page holding one group that takes the page's room.
QWidget* PageWithGroup(QGroupBox* group) {
    // Created without a parent; addTab reparents it into the tab widget.
    auto* page = new QWidget;
    // Reparents groups built with a null parent before they go into the page's layout.
    group->setParent(page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    return page;
}

QLabel* MakeNote(const char* text, QWidget* parent) {
    QLabel* note = MakePlainLabel(Translate(QString::fromLatin1(text)), parent);
    // Wrapping lets long translated notes fit the page width instead of widening the dialog.
    note->setWordWrap(true);
    return note;
}

// The four size units of a group, numbered from the first radio button's number.
std::array<QRadioButton*, 4> UnitGroup(QVBoxLayout* page, const char* caption, int firstNumber) {
    // The layout's parent widget is the page, so the group lives on the page.
    auto* group = MakeOptionsGroup(caption, page->parentWidget());
    auto* layout = new QHBoxLayout(group);
    // Owned by the group; it keeps the four radios mutually exclusive and independent of the other
    // unit groups.
    auto* exclusive = new QButtonGroup(group);
    const char* const units[] = {"bytes (B)", "kilobytes (KB)", "megabytes (MB)", "gigabytes (GB)"};
    std::array<QRadioButton*, 4> radios{};
    for (int i = 0; i < 4; ++i) {
        // For example, firstNumber 13 names the drive radios RadioButton13 to RadioButton16.
        radios[i] = MakeOptionsRadio(units[i], QStringLiteral("RadioButton%1").arg(firstNumber + i), group);
        exclusive->addButton(radios[i]);
        layout->addWidget(radios[i]);
    }
    page->addWidget(group);
    return radios;
}

} // namespace

QWidget* TOptionsForm::BuildGeneralPage() {
    auto* group = MakeOptionsGroup("General Options", nullptr);
    TipsCheckBox = MakeDialogCheckBox(Translate(QStringLiteral("Sh&ow Tip of the day on Startup")),
                                      "TipsCheckBox", group);
    // The doubled ampersand shows a literal "&" instead of making a shortcut, and trimmed removes
    // the trailing space that is part of the translation key.
    DragCheckBox = MakeDialogCheckBox(Translate(QStringLiteral("Enable &Drag && Drop ")).trimmed(),
                                      "DragCheckBox", group);
    SaveCheckBox =
        MakeDialogCheckBox(Translate(QStringLiteral("&Ask for save on Exit")), "SaveCheckBox", group);
    ShellCheckBox = MakeDialogCheckBox(Translate(QStringLiteral("Sh&ell Integration (Context Menu)")),
                                       "ShellCheckBox", group);
    OwnerCheckBox =
        MakeDialogCheckBox(Translate(QStringLiteral("&Retrieve owner information of files and folders")),
                           "OwnerCheckBox", group);
    DeniedCheckBox = MakeDialogCheckBox(
        Translate(QStringLiteral("&Bypass access denied errors when possible")), "DeniedCheckBox", group);
    auto* layout = new QVBoxLayout(group);
    // DeniedCheckBox is left out here so it can follow the owner note.
    for (QCheckBox* box : {TipsCheckBox, DragCheckBox, SaveCheckBox, ShellCheckBox, OwnerCheckBox})
        layout->addWidget(box);
    OwnerLabel = MakeNote("(Setting this option at off may speed up exploration and refresh)", group);
    OwnerLabel->setObjectName(QStringLiteral("OwnerLabel"));
    // The left margin of 20 indents the note under the owner check box it explains.
    OwnerLabel->setContentsMargins(20, 0, 0, 0);
    layout->addWidget(OwnerLabel);
    layout->addWidget(DeniedCheckBox);
    layout->addStretch();
    return PageWithGroup(group);
}

QWidget* TOptionsForm::BuildSizePage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // The groups appear as list, drive, analyzer, while their radio numbers run 1, 13, 9, so the
    // object names do not follow screen order.
    layout->addWidget(MakeNote("Select in which unit you want the size information to be displayed:", page));
    ListUnitRadios = UnitGroup(layout, "Size In Listview", 1);
    DriveUnitRadios = UnitGroup(layout, "Drive Information", 13);
    AnalyzerUnitRadios = UnitGroup(layout, "Space Used In Analyser", 9);
    layout->addStretch();
    return page;
}

QWidget* TOptionsForm::BuildIconsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("IconTabSheet"));
    auto* layout = new QVBoxLayout(page);
    const char* const groups[] = {"Items from Local Drive", "Items from Removable Drive",
                                  "Items from Network"};
    // Each group's default-icon radio takes the next number: 6, 8 and 18.
    const int numbers[] = {5, 7, 17};
    for (int i = 0; i < 3; ++i) {
        auto* group = MakeOptionsGroup(groups[i], page);
        auto* groupLayout = new QVBoxLayout(group);
        // Both radios share the group box as parent, so Qt's auto-exclusivity pairs them within
        // their group only.
        RealIconRadios[i] = MakeOptionsRadio("Use Real Icons (slower)",
                                             QStringLiteral("RadioButton%1").arg(numbers[i]), group);
        DefaultIconRadios[i] = MakeOptionsRadio("Use Default Icons (faster)",
                                                QStringLiteral("RadioButton%1").arg(numbers[i] + 1), group);
        groupLayout->addWidget(RealIconRadios[i]);
        groupLayout->addWidget(DefaultIconRadios[i]);
        layout->addWidget(group);
    }
    layout->addStretch();
    return page;
}

QWidget* TOptionsForm::BuildSkinPage() {
    auto* page = new QWidget;
    auto* options = MakeOptionsGroup("Skin options", page);
    // The radios still exist and are set and read while their group is hidden; SkinForm reads
    // SkinRadio2.
    SkinRadio1 = MakeOptionsRadio("Apply skin to controls only", QStringLiteral("SkinRadio1"), options);
    SkinRadio2 = MakeOptionsRadio("Apply skin to forms and controls", QStringLiteral("SkinRadio2"), options);
    auto* optionsLayout = new QGridLayout(options);
    optionsLayout->addWidget(SkinRadio1, 0, 0);
    optionsLayout->addWidget(SkinRadio2, 1, 0);
    optionsLayout->addWidget(MakeNote("(not recommended under Vista)", options), 1, 1);
    optionsLayout->setColumnStretch(1, 1);
    // A skin here always styles every window, so there is nothing to choose; the setting
    // passes through unchanged for the settings file's sake.
    options->hide();

    auto* select = MakeOptionsGroup("Select skin", page);
    SkinListBox = new QListWidget(select);
    SkinListBox->setObjectName(QStringLiteral("SkinListBox"));
    PreviewPanel = new QFrame(select);
    PreviewPanel->setObjectName(QStringLiteral("PreviewPanel"));
    PreviewPanel->setFrameShape(QFrame::StyledPanel);
    PreviewPanel->setMinimumSize(220, 170);
    // UpdatePreview adds each new preview form to this layout; the zero margins let the preview
    // fill the framed panel.
    new QVBoxLayout(PreviewPanel);
    PreviewPanel->layout()->setContentsMargins(0, 0, 0, 0);
    auto* selectLayout = new QHBoxLayout(select);
    // The list and the preview share the width in a 2:3 ratio.
    selectLayout->addWidget(SkinListBox, 2);
    selectLayout->addWidget(PreviewPanel, 3);

    // The product has no download site here, so the link shows as a plain, inactive line.
    auto* web = MakeNote("Download the SkinPack for more choice", page);
    web->setObjectName(QStringLiteral("WebLabel"));
    // Disabled, so it reads as inactive and cannot be used.
    web->setEnabled(false);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(options);
    layout->addWidget(select, 1);
    layout->addWidget(web);
    return page;
}

QWidget* TOptionsForm::BuildLanguagePage() {
    auto* group = MakeOptionsGroup("Select language", nullptr);
    LangListBox = new QListWidget(group);
    LangListBox->setObjectName(QStringLiteral("LangListBox"));
    auto* note =
        MakeNote("If you want to participate in translation to your own language please visit:", group);
    auto* link = MakeNote("the translation page of the product's web site", group);
    link->setObjectName(QStringLiteral("LangWebLabel"));
    // Shown greyed out like the skin page's line, with no link behind it.
    link->setEnabled(false);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(LangListBox, 1);
    layout->addWidget(note);
    layout->addWidget(link);
    return PageWithGroup(group);
}

QWidget* TOptionsForm::BuildFontPage() {
    auto* group = MakeOptionsGroup("Font", nullptr);
    FontCheckBox = MakeDialogCheckBox(Translate(QStringLiteral("Override Default Application Font to:")),
                                      "FontCheckBox", group);
    // Starts empty; ShowStoredFont fills in the stored or desktop font name.
    FontLabel = MakeDialogLabel(QString(), "FontLabel", group);
    // Plain text, so a family name is never read as rich text.
    FontLabel->setTextFormat(Qt::PlainText);
    FontButton = MakeDialogButton(Translate(QStringLiteral("Ch&ange")), "FontButton", group);
    auto* row = new QHBoxLayout;
    // Indents the font name and its button under the check box that enables them.
    row->addSpacing(20);
    row->addWidget(FontLabel, 1);
    row->addWidget(FontButton);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(FontCheckBox);
    layout->addLayout(row);
    layout->addStretch();
    return PageWithGroup(group);
}

QWidget* TOptionsForm::BuildExcludePage() {
    auto* group = MakeOptionsGroup("Excluded Folders List", nullptr);
    auto* explanation = MakeNote("This option let you define a list of folders that will be excluded from "
                                 "exploration. Each time the text "
                                 "from an item in the list below will be found in a folder name, this folder "
                                 "will not be explored and will "
                                 "be shown as empty.",
                                 group);
    auto* example = MakeNote("Example: \\BACKUP\\", group);
    // Replaces the note's text with the translated example, turning backslashes into forward
    // slashes so it shows "Example: /BACKUP/".
    example->setText(
        Translate(QStringLiteral("Example: \\BACKUP\\")).replace(QLatin1Char('\\'), QLatin1Char('/')));
    ExcludeCheckBox =
        MakeDialogCheckBox(Translate(QStringLiteral("Enable folders exclusion")), "ExcludeCheckBox", group);
    ListBox1 = new QListWidget(group);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // Several entries can be selected, so Remove can drop them in one click.
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Edit1 = new QLineEdit(group);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    RemoveButton = MakeDialogButton(Translate(QStringLiteral("Remove")), "RemoveButton", group);
    ClearButton = MakeDialogButton(Translate(QStringLiteral("Clear All")), "ClearButton", group);
    AddButton = MakeDialogButton(Translate(QStringLiteral("Add To List")), "AddButton", group);
    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(RemoveButton);
    listButtons->addWidget(ClearButton);
    listButtons->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(ListBox1, 1);
    listRow->addLayout(listButtons);
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(Edit1, 1);
    editRow->addWidget(AddButton);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(explanation);
    layout->addWidget(example);
    layout->addWidget(ExcludeCheckBox);
    layout->addLayout(listRow, 1);
    layout->addLayout(editRow);
    QWidget* page = PageWithGroup(group);
    // Named after the page and not the group, which PageWithGroup wraps.
    page->setObjectName(QStringLiteral("ExcludeTabSheet"));
    return page;
}

} // namespace qm
