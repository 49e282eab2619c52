/*
 * Builds the tool bar from a fixed table of button specs, one per ToolButtonId, each wired to a
 * shared action except the display-unit button, which drops down a menu of the unit actions.
 * Buttons marked FollowsAction mirror their action's enabled state through its changed signal;
 * those marked FollowsSelection are enabled only by Apply from a MainActionState. Widths are
 * recomputed from each caption's text whenever captions, visibility or the selection's captions
 * change, and the bar's height depends on whether captions are shown.
 */
#include "gui/main/MainToolBar.h"

#include "core/language/Accelerators.h"
#include "core/language/KZRWLang.h"
#include "gui/main/MainActions.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace qm {

namespace {

using Id = MainActionId;

// How a button is enabled: by its action, or by Apply from what the selection allows.
enum class Enabling : uint8_t { FollowsAction, FollowsSelection };

// One button: its object name, an untranslated caption and hint passed through Tr, the action it
// triggers, a theme icon name with a style icon to fall back on, and how it is enabled.
struct ToolButtonSpec {
    ToolButtonId Button;
    const char* Name;
    const char* Caption;
    const char* Hint;
    MainActionId Action; // MainActionId::Count for the display-unit drop-down
    const char* ThemeIcon;
    QStyle::StandardPixmap FallbackIcon;
    Enabling Enable;
};

constexpr auto Action = Enabling::FollowsAction;
constexpr auto Selection = Enabling::FollowsSelection;

// Theme icons of the desktop; the style's own where the theme has none.
const ToolButtonSpec Buttons[] = {
    {ToolButtonId::Up, "UpToolButton", "Up", "Go Up One Level", Id::Up, "go-up",
     QStyle::SP_FileDialogToParent, Selection},
    {ToolButtonId::Refresh, "RefreshToolButton", "Refresh", "Explore or Refresh", Id::Refresh, "view-refresh",
     QStyle::SP_BrowserReload, Selection},
    {ToolButtonId::Load, "LoadToolButton", "Load", "Load a file", Id::Load, "document-open",
     QStyle::SP_DialogOpenButton, Action},
    {ToolButtonId::Save, "SaveToolButton", "Save", "Save data", Id::Save, "document-save",
     QStyle::SP_DialogSaveButton, Action},
    {ToolButtonId::Search, "SearchToolButton", "Search", "Search for files", Id::SearchFile, "edit-find",
     QStyle::SP_FileDialogContentsView, Selection},
    {ToolButtonId::Manual, "ManualToolButton", "Manual",
     "Manually enter a drive/folder/network UNC to explore", Id::Manual, "folder-open",
     QStyle::SP_DirOpenIcon, Action},
    {ToolButtonId::Delete, "DeleteToolButton", "Delete", "Delete from disk or Remove from list", Id::Delete,
     "edit-delete", QStyle::SP_TrashIcon, Selection},
    {ToolButtonId::Display, "DisplayToolButton", "Display", "Change display unit for size", Id::Count,
     "view-list-details", QStyle::SP_FileDialogDetailedView, Action},
    {ToolButtonId::MapDrive, "MapToolButton", "Map Drive", "Map a network path to a drive letter", Id::Map,
     "folder-remote", QStyle::SP_DriveNetIcon, Action},
    {ToolButtonId::Disconnect, "DisconnectToolButton", "Disconnect",
     "Disconnect a network path from a drive letter", Id::Disconnect, "network-offline",
     QStyle::SP_BrowserStop, Action},
    {ToolButtonId::FileLister, "FileToolButton", "File Lister", "List all files of current folder/drive",
     Id::FileLister, "text-x-generic", QStyle::SP_FileIcon, Selection},
    {ToolButtonId::FolderLister, "FolderToolButton", "Folder Lister",
     "List all folders of current folder/drive", Id::FolderLister, "folder", QStyle::SP_DirIcon, Selection},
    {ToolButtonId::Analyzer, "AnaToolButton", "Analyzer", "Analyze the current folder/drive", Id::Analyzer,
     "x-office-spreadsheet", QStyle::SP_FileDialogInfoView, Selection},
    {ToolButtonId::Duplicates, "DupToolButton", "Duplicates", "Find duplicates", Id::Duplicates, "edit-copy",
     QStyle::SP_FileDialogListView, Selection},
    {ToolButtonId::Compare, "CompareToolButton", "Compare", "Compare two .qmf files", Id::Compare,
     "edit-find-replace", QStyle::SP_ArrowForward, Action},
};
// Buttons are looked up by an index equal to the ToolButtonId value, so the rows must follow the
// enum order; only the count is checked here.
static_assert(std::size(Buttons) == ToolButtonCount);

// Pixel sizes used by ToolButtonWidth. The drop-down gets a larger margin and floor because no
// glyph width is added for it.
constexpr int PlainMargin = 15;
constexpr int PlainMinimum = 65;
constexpr int PlainIconOnly = 25;
constexpr int DropDownMargin = 18;
constexpr int DropDownMinimum = 79;
constexpr int DropDownIconOnly = 40;

const ToolButtonSpec& SpecOf(std::size_t index) {
    return Buttons[index];
}

} // namespace

// With captions, a plain button with a 16-pixel glyph and a 30-pixel caption gets max(16+30+15,
// 65) = 65, and with an 80-pixel caption 111. Without captions a plain button is 25 pixels and the
// drop-down 40.
int ToolButtonWidth(bool dropDown, bool showCaptions, int glyphWidth, int textWidth) {
    if (dropDown)
        return showCaptions ? std::max(textWidth + DropDownMargin, DropDownMinimum) : DropDownIconOnly;
    return showCaptions ? std::max(glyphWidth + textWidth + PlainMargin, PlainMinimum) : PlainIconOnly;
}

TMainToolBar::TMainToolBar(TMainActions& actions, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ToolBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (std::size_t i = 0; i < ToolButtonCount; ++i)
        AddButton(i, actions, layout);
    layout->addStretch(1);
    // The file and map buttons start hidden. SetShowCaptions then sets the height and lays out
    // every width.
    SetFileButtonsShown(false);
    SetMapButtonsShown(false);
    SetShowCaptions(true);
}

void TMainToolBar::AddButton(std::size_t index, TMainActions& actions, QHBoxLayout* layout) {
    const ToolButtonSpec& spec = SpecOf(index);
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(spec.Name));
    button->setText(Tr(spec.Caption));
    button->setToolTip(Tr(spec.Hint));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(GlyphSize, GlyphSize));
    // QIcon::fromTheme returns the given style icon when the theme lacks the name.
    button->setIcon(
        QIcon::fromTheme(QString::fromLatin1(spec.ThemeIcon), style()->standardIcon(spec.FallbackIcon)));
    // The drop-down has no action of its own, so no enabling is wired to it and it keeps its
    // initial enabled state.
    if (spec.Action == MainActionId::Count) {
        auto* units = new QMenu(button);
        units->setObjectName(QStringLiteral("DisplayUnitMenu"));
        for (MainActionId unit : UnitActions())
            units->addAction(actions.Get(unit));
        button->setMenu(units);
        // InstantPopup opens the menu on any click, with no separate arrow part.
        button->setPopupMode(QToolButton::InstantPopup);
    } else {
        QAction* action = actions.Get(spec.Action);
        // A click triggers the shared action, so the same handlers run as from a menu.
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
        // The initial state is copied once; after that, FollowsSelection buttons change only
        // through Apply.
        button->setEnabled(action->isEnabled());
        if (spec.Enable == Enabling::FollowsAction)
            connect(action, &QAction::changed, button,
                    [button, action] { button->setEnabled(action->isEnabled()); });
    }
    layout->addWidget(button);
    FButtons[index] = button;
}

void TMainToolBar::SetShowCaptions(bool show) {
    FShowCaptions = show;
    // The height is set first because LayoutToolbarButtons gives every button the bar's current
    // height.
    setFixedHeight(show ? HeightWithCaptions : HeightWithoutCaptions);
    for (QToolButton* button : FButtons)
        button->setToolButtonStyle(show ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    LayoutToolbarButtons();
}

void TMainToolBar::SetFileButtonsShown(bool shown) {
    Button(ToolButtonId::Load)->setVisible(shown);
    Button(ToolButtonId::Save)->setVisible(shown);
}

void TMainToolBar::SetMapButtonsShown(bool shown) {
    Button(ToolButtonId::MapDrive)->setVisible(shown);
    Button(ToolButtonId::Disconnect)->setVisible(shown);
    LayoutToolbarButtons();
}

void TMainToolBar::LayoutToolbarButtons() {
    for (std::size_t i = 0; i < ToolButtonCount; ++i) {
        QToolButton* button = FButtons[i];
        // Recognises the drop-down by its missing action, the same test AddButton uses.
        const bool dropDown = SpecOf(i).Action == MainActionId::Count;
        // Measured from the button's current text, so a new caption or language changes the width
        // only once this runs.
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
        button->setFixedSize(ToolButtonWidth(dropDown, FShowCaptions, button->iconSize().width(), textWidth),
                             height());
    }
}

void TMainToolBar::Apply(const MainActionState& state) {
    // The Refresh caption has its accelerator marker removed; the Delete caption is shown as
    // translated.
    Button(ToolButtonId::Refresh)->setText(StripAccelerator(Translate(state.RefreshCaption)));
    Button(ToolButtonId::Delete)->setText(Translate(state.DeleteButtonCaption));
    // Allowed by the selection and the command exists: a button never offers what cannot run.
    for (std::size_t i = 0; i < ToolButtonCount; ++i)
        if (SpecOf(i).Enable == Enabling::FollowsSelection)
            FButtons[i]->setEnabled(state.IsEnabled(SpecOf(i).Action));
    // Lays out again, since both captions may have changed length.
    LayoutToolbarButtons();
}

} // namespace qm
