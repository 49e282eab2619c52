/*
 * Builds the options dialog, moves a TOptionsValues record into and out of its controls, and
 * checks a newly chosen skin or language file before OK closes it. The constructor builds the
 * pages first, because the connections and SetValues reach into their widgets, and it sets the
 * search folders before SetValues fills the file lists. Each getter reads the control's current
 * state, so the values of hidden viewer controls come back exactly as they were set. Only the font
 * override is written to the settings, and only by Execute after OK.
 */
#include "gui/options/OptionsForm.h"

#include "core/language/KZRWLang.h"
#include "core/settings/Edition.h"
#include "core/settings/FontHook.h"
#include "core/settings/Options.h"
#include "core/ui/DialogParts.h"
#include "core/ui/HelpAsk.h"
#include "core/ui/KZRFont.h"
#include "core/ui/MessageKinds.h"
#include "gui/options/SkinPreviewForm.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

// Starts the font dialog from the given family and writes back the chosen family only when the
// user confirms, so on cancel the caller's string is untouched.
bool AskFontWithDialog(QWidget* owner, QString& family) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, QFont(family), owner, Translate(QStringLiteral("Font")));
    if (ok) family = font.family();
    return ok;
}

// The index of a unit in its group: the listed units keep theirs, any other takes the fallback.
int UnitIndex(int32_t unit, std::initializer_list<int32_t> listed, int fallback) {
    // The listed units are their own radio indexes, so a unit is returned as it is. For example,
    // list unit 7 is not in {0, 2, 3} and falls back to index 1 (KB).
    for (const int32_t known : listed)
        if (unit == known) return unit;
    return fallback;
}

// The first checked radio wins; when none is checked, the fallback matches the one SetUnits uses
// for that group.
int32_t CheckedIndex(const std::array<QRadioButton*, 4>& radios, int32_t fallback) {
    for (int i = 0; i < 4; ++i)
        if (radios[i]->isChecked()) return i;
    return fallback;
}

QString EntryPath(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    // The item must be both current and selected. KeepUsableFile's clearSelection leaves a current
    // item without a selection, and then this returns an empty path.
    return item && item->isSelected() ? item->data(Qt::UserRole).toString() : QString();
}

} // namespace

TOptionsForm::TOptionsForm(QWidget* parent)
    : QDialog(parent), PageControl1(new QTabWidget(this)),
      Button1(MakeDialogButton(Translate(QStringLiteral("O&K")), "Button1", this)),
      Button2(MakeDialogButton(Translate(QStringLiteral("&Cancel")), "Button2", this)),
      Button3(MakeDialogButton(Translate(QStringLiteral("&Help")), "Button3", this)) {
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(Translate(QStringLiteral("Options")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The default asker; tests replace this member after construction.
    AskFont = AskFontWithDialog;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(BuildGeneralPage(), Translate(QStringLiteral("General")));
    PageControl1->addTab(BuildSizePage(), Translate(QStringLiteral("Size")));
    PageControl1->addTab(BuildIconsPage(), Translate(QStringLiteral("Icons")));
    PageControl1->addTab(BuildSkinPage(), Translate(QStringLiteral("Skin")));
    PageControl1->addTab(BuildLanguagePage(), Translate(QStringLiteral("Language")));
    PageControl1->addTab(BuildFontPage(), Translate(QStringLiteral("Font")));
    PageControl1->addTab(BuildExcludePage(), Translate(QStringLiteral("Exclude Folders")));

    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TOptionsForm::OkClick);
    connect(Button2, &QPushButton::clicked, this, &TOptionsForm::reject);
    connect(Button3, &QPushButton::clicked, this, [] { ShowHelpOrSay(QStringLiteral("options.htm")); });
    // The preview is rebuilt whenever the Skin page comes into view, so it never shows a stale
    // skin.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == SkinPage) UpdatePreview();
    });
    connect(SkinListBox, &QListWidget::itemSelectionChanged, this, &TOptionsForm::UpdatePreview);
    connect(SkinRadio1, &QRadioButton::clicked, this, &TOptionsForm::UpdatePreview);
    connect(SkinRadio2, &QRadioButton::clicked, this, &TOptionsForm::UpdatePreview);
    connect(FontCheckBox, &QCheckBox::toggled, FontLabel, &QLabel::setEnabled);
    connect(FontCheckBox, &QCheckBox::toggled, FontButton, &QPushButton::setEnabled);
    connect(FontButton, &QPushButton::clicked, this, &TOptionsForm::ChangeFontClick);
    connect(ExcludeCheckBox, &QCheckBox::toggled, this, &TOptionsForm::UpdateExcludeEnabling);
    connect(AddButton, &QPushButton::clicked, this, &TOptionsForm::AddClick);
    connect(RemoveButton, &QPushButton::clicked, this, &TOptionsForm::RemoveClick);
    // Clear All empties the list directly; no confirmation is asked.
    connect(ClearButton, &QPushButton::clicked, ListBox1, &QListWidget::clear);
    // Lets eventFilter catch Return and Enter in the edit field before the dialog's default button
    // acts on them.
    Edit1->installEventFilter(this);

    SkinFolders = {ProgramSkinFolder()};
    LanguageFolders = {ProgramLanguageFolder()};
    // Without a settings object, only the program's own folders are searched.
    if (Options) {
        SkinFolders << Options->GetSkinPackPath();
        LanguageFolders << Options->GetLangPackPath();
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(MakeButtonRow(Button3, {Button1, Button2}));
    resize(560, 500);
    // Fills every control with default values so the dialog is consistent before the caller's
    // SetValues; this also builds both file lists and the first preview.
    SetValues(TOptionsValues());
    ShowStoredFont();
    if (IsViewerEdition()) HideWhatTheViewerLacks();
    new TKZRFont(this); // the dialog follows the user-interface font like every window
}

TOptionsForm::~TOptionsForm() = default;

// The viewer explores nothing, changes no file and registers no desktop integration, and it
// keeps none of these settings: their controls go, so their values pass through unchanged.
void TOptionsForm::HideWhatTheViewerLacks() {
    for (QWidget* control : std::initializer_list<QWidget*>{SaveCheckBox, ShellCheckBox, OwnerCheckBox,
                                                            OwnerLabel, DragCheckBox})
        control->hide();
    // A hidden tab is still reached by Ctrl+Tab; a disabled one is skipped.
    for (const Page page : {IconsPage, ExcludePage}) {
        PageControl1->setTabVisible(page, false);
        PageControl1->setTabEnabled(page, false);
    }
}

void TOptionsForm::SetFlags(bool showTips, bool askSave, bool bypassAccessDenied, bool dragDrop,
                            bool ownerInformation, bool shellIntegration) {
    TipsCheckBox->setChecked(showTips);
    SaveCheckBox->setChecked(askSave);
    DeniedCheckBox->setChecked(bypassAccessDenied);
    DragCheckBox->setChecked(dragDrop);
    OwnerCheckBox->setChecked(ownerInformation);
    ShellCheckBox->setChecked(shellIntegration);
}

void TOptionsForm::SetUnits(int32_t listUnit, int32_t analyzerUnit, int32_t driveUnit) {
    // The drive group's fallback is GB (index 3), while the other two groups fall back to KB
    // (index 1), matching the getters' fallbacks.
    ListUnitRadios[UnitIndex(listUnit, {0, 2, 3}, 1)]->setChecked(true);
    AnalyzerUnitRadios[UnitIndex(analyzerUnit, {0, 2, 3}, 1)]->setChecked(true);
    DriveUnitRadios[UnitIndex(driveUnit, {0, 1, 2}, 3)]->setChecked(true);
}

void TOptionsForm::SetIcons(bool local, bool removable, bool network) {
    const bool real[] = {local, removable, network};
    // Each drive kind has its own pair of radios, so checking one member of a pair unchecks the
    // other.
    for (int i = 0; i < 3; ++i)
        (real[i] ? RealIconRadios[i] : DefaultIconRadios[i])->setChecked(true);
}

void TOptionsForm::SetExclude(const QString& text, bool active) {
    ListBox1->clear();
    // CR LF is turned into LF first, so text using either line ending splits into the same
    // entries.
    QStringList lines =
        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    // An empty text splits into one empty line, which this removes, so the list ends up empty
    // rather than holding one blank entry.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast(); // the text ends with a line break
    ListBox1->addItems(lines);
    ExcludeCheckBox->setChecked(active);
    UpdateExcludeEnabling();
}

void TOptionsForm::SetSkin(bool skinForm, const QString& skinFile) {
    // Kept so that OkClick re-reads the file only when the choice has changed, and so it can fall
    // back to this one.
    FInitialSkin = skinFile;
    (skinForm ? SkinRadio2 : SkinRadio1)->setChecked(true);
    FillList(SkinListBox, SkinFileEntries(SkinFolders), skinFile);
    UpdatePreview();
}

void TOptionsForm::SetLanguage(const QString& langFile) {
    FInitialLanguage = langFile;
    FillList(LangListBox, LanguageFileEntries(LanguageFolders), langFile);
}

void TOptionsForm::FillList(QListWidget* list, const std::vector<TOptionsFileEntry>& entries,
                            const QString& selected) {
    // Blocks itemSelectionChanged while the list is rebuilt, so UpdatePreview does not run once
    // per item. SetSkin calls it a single time afterwards.
    const QSignalBlocker quiet(list);
    list->clear();
    QListWidgetItem* chosen = nullptr;
    for (const TOptionsFileEntry& entry : entries) {
        auto* item = new QListWidgetItem(entry.Text, list);
        item->setData(Qt::UserRole, entry.Path);
        // The built-in entry has an empty path, so an empty selected value picks it. When no path
        // matches, nothing becomes current and the getter returns an empty path.
        if (entry.Path == selected) chosen = item; // the last one with that path
    }
    if (chosen) list->setCurrentItem(chosen);
}

bool TOptionsForm::ShowTips() const {
    return TipsCheckBox->isChecked();
}
bool TOptionsForm::AskSave() const {
    return SaveCheckBox->isChecked();
}
bool TOptionsForm::BypassAccessDenied() const {
    return DeniedCheckBox->isChecked();
}
bool TOptionsForm::DragDrop() const {
    return DragCheckBox->isChecked();
}
bool TOptionsForm::OwnerInformation() const {
    return OwnerCheckBox->isChecked();
}
bool TOptionsForm::ShellIntegration() const {
    return ShellCheckBox->isChecked();
}
int32_t TOptionsForm::ListUnit() const {
    return CheckedIndex(ListUnitRadios, 1);
}
int32_t TOptionsForm::AnalyzerUnit() const {
    return CheckedIndex(AnalyzerUnitRadios, 1);
}
int32_t TOptionsForm::DriveUnit() const {
    return CheckedIndex(DriveUnitRadios, 3);
}
bool TOptionsForm::LocalRealIcons() const {
    return RealIconRadios[0]->isChecked();
}
bool TOptionsForm::RemovableRealIcons() const {
    return RealIconRadios[1]->isChecked();
}
bool TOptionsForm::NetworkRealIcons() const {
    return RealIconRadios[2]->isChecked();
}
bool TOptionsForm::ExcludeActive() const {
    return ExcludeCheckBox->isChecked();
}
bool TOptionsForm::SkinForm() const {
    return SkinRadio2->isChecked();
}
QString TOptionsForm::SkinFile() const {
    return EntryPath(SkinListBox);
}
QString TOptionsForm::LangFile() const {
    return EntryPath(LangListBox);
}

QString TOptionsForm::ExcludeText() const {
    QString text;
    for (int row = 0; row < ListBox1->count(); ++row)
        text += ListBox1->item(row)->text() + QStringLiteral("\r\n");
    return text;
}

void TOptionsForm::SetValues(const TOptionsValues& values) {
    SetFlags(values.ShowTips, values.AskSave, values.BypassAccessDenied, values.DragDrop,
             values.OwnerInformation, values.ShellIntegration);
    SetUnits(values.ListUnit, values.AnalyzerUnit, values.DriveUnit);
    SetIcons(values.LocalRealIcons, values.RemovableRealIcons, values.NetworkRealIcons);
    SetExclude(values.ExcludeText, values.ExcludeActive);
    SetSkin(values.SkinForm, values.SkinFile);
    SetLanguage(values.LangFile);
}

TOptionsValues TOptionsForm::Values() const {
    // The initializer is positional, so its order must follow the field order of TOptionsValues.
    return {ShowTips(),         AskSave(),          BypassAccessDenied(), DragDrop(),
            OwnerInformation(), ShellIntegration(), ListUnit(),           AnalyzerUnit(),
            DriveUnit(),        LocalRealIcons(),   RemovableRealIcons(), NetworkRealIcons(),
            ExcludeText(),      ExcludeActive(),    SkinForm(),           SkinFile(),
            LangFile()};
}

int TOptionsForm::Execute() {
    PageControl1->setCurrentIndex(GeneralPage);
    ShowStoredFont();
    // A rejected dialog leaves the stored font untouched.
    if (exec() != QDialog::Accepted) return 2;
    // With the box unchecked, an empty name is stored, which ShowStoredFont later reads as no
    // override.
    if (Options) Options->SetFontName(FontCheckBox->isChecked() ? FontLabel->text() : QString());
    return 1;
}

// The override is on when the stored name is another than the desktop's own font.
void TOptionsForm::ShowStoredFont() {
    const QString stored = FontConfigure ? FontConfigure->GetFontName() : QString();
    // For example, a stored name equal to the desktop font's name leaves the box unchecked, but
    // the label still shows that name.
    const bool overridden = !stored.isEmpty() && stored != TKZRFontConfigure::GetDefaultFontName();
    FontCheckBox->setChecked(overridden);
    FontLabel->setText(stored.isEmpty() ? TKZRFontConfigure::GetDefaultFontName() : stored);
    FontLabel->setEnabled(overridden);
    FontButton->setEnabled(overridden);
}

// A chosen skin or language file is read again before it is taken: it comes from elsewhere
// and may be damaged, or gone since the list was built. Then the current one stays selected.
void TOptionsForm::OkClick() {
    // A file that fails to load triggers an error message, after which the initial entry is
    // selected again; the dialog still closes with OK.
    if (SkinFile() != FInitialSkin) KeepUsableFile(SkinListBox, SkinFileProblem(SkinFile()), FInitialSkin);
    if (LangFile() != FInitialLanguage)
        KeepUsableFile(LangListBox, LanguageFileProblem(LangFile()), FInitialLanguage);
    accept();
}

void TOptionsForm::KeepUsableFile(QListWidget* list, const QString& problem, const QString& current) {
    if (problem.isEmpty()) return;
    Ask(problem, QString(), MsgKind::Error, MsgButton::OK);
    // Searches from the bottom so that, like FillList, the last entry with the current path is the
    // one chosen.
    for (int row = list->count() - 1; row >= 0; --row)
        if (list->item(row)->data(Qt::UserRole).toString() == current) {
            list->setCurrentRow(row);
            return;
        }
    // When the current file is no longer listed, nothing stays selected, so the getter returns an
    // empty path.
    list->clearSelection();
}

TSkinPreviewForm* TOptionsForm::Preview() const {
    return FPreview;
}

void TOptionsForm::UpdatePreview() {
    // Deleting a null QPointer's data is a no-op, so this also holds for the first call.
    delete FPreview.data();
    FPreview = new TSkinPreviewForm(PreviewPanel);
    // Stays hidden unless the skin loads and ShowSkin accepts it, so an unreadable file leaves the
    // panel blank instead of showing a broken preview.
    FPreview->hide();
    PreviewPanel->layout()->addWidget(FPreview);
    const QString path = SkinFile();
    TSkinData skin;
    // No selection previews the built-in skin, the same one the empty-path Default entry stands
    // for.
    const bool loaded = skin.LoadFromFile(path.isEmpty() ? BuiltInSkinPath() : path);
    if (loaded && FPreview->ShowSkin(skin, SkinForm())) FPreview->show();
}

void TOptionsForm::ChangeFontClick() {
    QString family = FontLabel->text();
    // The label keeps its text when AskFont is unset or the dialog is cancelled.
    if (AskFont && AskFont(this, family)) FontLabel->setText(family);
}

void TOptionsForm::AddClick() {
    const QString text = Edit1->text();
    // Whitespace-only text is refused. Duplicates are matched exactly and case-sensitively, so
    // "\Temp\" and "\temp\" are both kept, and the text is added untrimmed.
    if (!text.trimmed().isEmpty() &&
        ListBox1->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        ListBox1->addItem(text);
    // The field is emptied and refocused even when nothing was added, ready for the next entry.
    Edit1->clear();
    Edit1->setFocus();
}

void TOptionsForm::RemoveClick() {
    // Removes from the bottom so that taking an item does not shift the rows still to be visited.
    for (int row = ListBox1->count() - 1; row >= 0; --row)
        if (ListBox1->item(row)->isSelected()) delete ListBox1->takeItem(row);
}

void TOptionsForm::UpdateExcludeEnabling() {
    const bool active = ExcludeCheckBox->isChecked();
    // Only enabling changes, so the entries still come back through ExcludeText while exclusion is
    // off.
    for (QWidget* control :
         std::initializer_list<QWidget*>{ListBox1, Edit1, RemoveButton, ClearButton, AddButton})
        control->setEnabled(active);
}

// Enter in the field adds its text instead of closing the dialog.
bool TOptionsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AddClick();
            // Consuming the key keeps it from reaching the dialog, where Return would trigger the
            // default OK button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qm
