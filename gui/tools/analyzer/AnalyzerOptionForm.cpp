/*
 * Edits one analyzer page's options in three tabs: chart and data settings; the fourteen data
 * colours plus background and title; and the page's column set. Prepare must run before the dialog
 * shows. It binds the column set, loads the page's stored settings into the controls and, on the
 * date report, loads the stored reference-date style. Any control change enables Apply. OK and
 * Apply both go through WriteAll, which first refuses a half-typed custom date and then writes
 * settings, columns and date style. Apply also calls OnApply and makes the applied date style the
 * new baseline for DateStyleChanged.
 */
#include "gui/tools/analyzer/AnalyzerOptionForm.h"

#include "core/formatting/DateTime.h"
#include "core/language/KZRWLang.h"
#include "core/ui/DialogParts.h"
#include "core/ui/MessageKinds.h"
#include "gui/columns/ColumnsSingleForm.h"
#include "gui/tools/analyzer/AnalyzerPageSettings.h"
#include "gui/tools/analyzer/ColorSwatch.h"
#include "gui/tools/analyzer/WindowsColor.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace qm {

namespace {

// Page kind of the date report, the only page that shows the reference-date group.
constexpr int32_t kDatePage = 2;
// Data colours use tags 1..14.
constexpr int kDataSwatches = 14;
constexpr int kBackgroundTag = 15;
constexpr int kTitleTag = 16;

// Stored day numbers count days from this base day.
const QDate kDayZero(1899, 12, 30);

// Days before the base day give negative numbers.
int32_t DayNumber(const QDate& date) {
    return static_cast<int32_t>(kDayZero.daysTo(date));
}

bool ShownOn(int32_t pageKind, std::initializer_list<int32_t> pages) {
    return std::find(pages.begin(), pages.end(), pageKind) != pages.end();
}

QGroupBox* MakeGroup(const QString& title, const char* name, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

QRadioButton* MakeRadio(const QString& text, const char* name, QWidget* parent) {
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QString::fromLatin1(name));
    return radio;
}

// Stacks the widgets top to bottom inside the group and returns the layout, so callers can append
// more.
QVBoxLayout* Stack(QGroupBox* group, std::initializer_list<QWidget*> widgets) {
    auto* layout = new QVBoxLayout(group);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return layout;
}

} // namespace

struct TAnalyzerOptionForm::Impl {
    int32_t PageKind = -1;
    TColumnGroup* Columns = nullptr;
    // Date style and day as last loaded or applied; DateStyleChanged compares the controls against
    // them.
    int32_t RememberedStyle = 0;
    int32_t RememberedDay = DayNumber(QDate::currentDate());
    // What the date field held when it was left unfinished; the field itself then goes back
    // to its last whole date.
    QString UnfinishedDate;

    QTabWidget* Tabs = nullptr;
    QGroupBox* ChartGroup = nullptr;
    QCheckBox* LegendCheckBox = nullptr;
    QCheckBox* Show3DCheckBox = nullptr;
    QCheckBox* OtherCheckBox = nullptr;
    QGroupBox* DataGroup = nullptr;
    QRadioButton* NumberRadio = nullptr;
    QRadioButton* SpaceRadio = nullptr;
    QGroupBox* DateKindGroup = nullptr;
    QCheckBox* CreationCheckBox = nullptr;
    QCheckBox* LastWriteCheckBox = nullptr;
    QCheckBox* LastAccessCheckBox = nullptr;
    QGroupBox* ReferenceGroup = nullptr;
    QRadioButton* NowRadio = nullptr;
    QRadioButton* ExpRadio = nullptr;
    QRadioButton* CustomRadio = nullptr;
    QDateEdit* DateEdit = nullptr;
    // Tags 1..14 the data colours, 15 the background, 16 the title.
    std::array<TColorSwatch*, 17> Swatches{};
    QCheckBox* Gradient1 = nullptr;
    QCheckBox* Gradient2 = nullptr;
    QPushButton* ResetButton = nullptr;
    TColumnsSingleForm* ColumnsPage = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* ApplyButton = nullptr;
};

TAnalyzerOptionForm::TAnalyzerOptionForm(QWidget* parent)
    : QDialog(parent), Ask(AskThroughSkinForm), d(new Impl) {
    setObjectName(QStringLiteral("AnalyzerOptionForm"));
    setWindowTitle(Translate(QStringLiteral("Analyzer options")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // A cancelled colour dialog yields an invalid colour, which becomes nullopt so the swatch is
    // left alone.
    PickColor = [](const QColor& initial, QWidget* owner) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, owner, Translate(QStringLiteral("Set color")));
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };

    d->Tabs = new QTabWidget(this);
    d->Tabs->setObjectName(QStringLiteral("TabControl"));

    // "Report" tab.
    auto* report = new QWidget(d->Tabs);
    d->ChartGroup = MakeGroup(Translate(QStringLiteral("Chart options")), "ChartGroup", report);
    d->LegendCheckBox =
        MakeDialogCheckBox(Translate(QStringLiteral("Show legend")), "LegendCheckBox", report);
    d->Show3DCheckBox = MakeDialogCheckBox(Translate(QStringLiteral("Show in 3D")), "Show3DCheckBox", report);
    d->OtherCheckBox =
        MakeDialogCheckBox(Translate(QStringLiteral("Show other items")), "OtherCheckBox", report);
    Stack(d->ChartGroup, {d->LegendCheckBox, d->Show3DCheckBox, d->OtherCheckBox});
    d->DataGroup = MakeGroup(Translate(QStringLiteral("Data to display")), "DataGroup", report);
    d->NumberRadio = MakeRadio(Translate(QStringLiteral("Number of files")), "NumberRadio", report);
    d->SpaceRadio = MakeRadio(Translate(QStringLiteral("Space used")), "SpaceRadio", report);
    Stack(d->DataGroup, {d->NumberRadio, d->SpaceRadio});
    d->DateKindGroup = MakeGroup(Translate(QStringLiteral("Date/time to display")), "DateKindGroup", report);
    d->CreationCheckBox =
        MakeDialogCheckBox(Translate(QStringLiteral("Creation")), "CreationCheckBox", report);
    d->LastWriteCheckBox =
        MakeDialogCheckBox(Translate(QStringLiteral("Last write")), "LastWriteCheckBox", report);
    d->LastAccessCheckBox =
        MakeDialogCheckBox(Translate(QStringLiteral("Last access")), "LastAccessCheckBox", report);
    Stack(d->DateKindGroup, {d->CreationCheckBox, d->LastWriteCheckBox, d->LastAccessCheckBox});
    d->ReferenceGroup =
        MakeGroup(Translate(QStringLiteral("Reference date for date report")), "ReferenceGroup", report);
    d->NowRadio = MakeRadio(Translate(QStringLiteral("Now")), "NowRadio", report);
    d->ExpRadio = MakeRadio(Translate(QStringLiteral("Date of exploration")), "ExpRadio", report);
    d->CustomRadio = MakeRadio(Translate(QStringLiteral("Use this date:")), "CustomRadio", report);
    // Now is checked until Prepare loads a stored style.
    d->NowRadio->setChecked(true);
    d->DateEdit = new QDateEdit(report);
    d->DateEdit->setObjectName(QStringLiteral("DateEdit"));
    d->DateEdit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    // The days the program keeps dates for; the field takes no other.
    d->DateEdit->setDateRange(kDayZero.addDays(static_cast<qint64>(kFirstDateDay)),
                              kDayZero.addDays(static_cast<qint64>(kLastDateDay)));
    // The form watches the date field's focus and key events to catch half-typed dates; see
    // eventFilter.
    d->DateEdit->installEventFilter(this);
    auto* customRow = new QHBoxLayout;
    customRow->addWidget(d->CustomRadio);
    customRow->addWidget(d->DateEdit, 1);
    // The custom radio and the date field share the group's last row.
    Stack(d->ReferenceGroup, {d->NowRadio, d->ExpRadio})->addLayout(customRow);
    auto* reportLayout = new QGridLayout(report);
    reportLayout->addWidget(d->ChartGroup, 0, 0);
    reportLayout->addWidget(d->DataGroup, 1, 0);
    reportLayout->addWidget(d->DateKindGroup, 0, 1);
    reportLayout->addWidget(d->ReferenceGroup, 1, 1);
    reportLayout->setColumnStretch(0, 1);
    reportLayout->setColumnStretch(1, 1);
    reportLayout->setRowStretch(2, 1);
    d->Tabs->addTab(report, Translate(QStringLiteral("Report")));

    // "Colors" tab.
    auto* colors = new QWidget(d->Tabs);
    auto* colorGroup = MakeGroup(Translate(QStringLiteral("Colors")), "ColorGroup", colors);
    auto* colorLayout = new QGridLayout(colorGroup);
    // Tags 1..14 are captioned "Data n", tag 15 "Background" and tag 16 "Title". Each swatch's
    // click opens the picker for its own tag.
    for (int tag = 1; tag <= kTitleTag; ++tag) {
        const QString caption = tag == kBackgroundTag ? Translate(QStringLiteral("Background"))
                                : tag == kTitleTag    ? Translate(QStringLiteral("Title"))
                                                      : TranslateFormat(QStringLiteral("Data %d"), {tag});
        auto* swatch = new TColorSwatch(caption, colorGroup);
        swatch->setObjectName(QStringLiteral("Swatch%1").arg(tag));
        connect(swatch, &TColorSwatch::Clicked, this, [this, tag] { PickSwatchColor(tag); });
        d->Swatches[static_cast<size_t>(tag)] = swatch;
    }
    d->Gradient1 = MakeDialogCheckBox(Translate(QStringLiteral("Gradient effect")), "Gradient1", colorGroup);
    d->Gradient2 = MakeDialogCheckBox(Translate(QStringLiteral("Gradient effect")), "Gradient2", colorGroup);
    d->ResetButton = MakeDialogButton(Translate(QStringLiteral("Reset")), "ResetButton", colorGroup);
    colorLayout->addWidget(d->Swatches[kBackgroundTag], 0, 0);
    colorLayout->addWidget(d->Swatches[kTitleTag], 0, 1);
    colorLayout->addWidget(d->Gradient1, 1, 0);
    for (int tag = 1; tag <= kDataSwatches; ++tag)
        colorLayout->addWidget(d->Swatches[static_cast<size_t>(tag)], 2 + (tag - 1) % 7, (tag - 1) / 7);
    colorLayout->addWidget(d->Gradient2, 9, 0);
    colorLayout->addWidget(d->ResetButton, 10, 1, Qt::AlignRight);
    colorLayout->setRowMinimumHeight(2, 0);
    colorLayout->setVerticalSpacing(4);
    auto* colorsLayout = new QVBoxLayout(colors);
    colorsLayout->addWidget(colorGroup);
    colorsLayout->addStretch();
    d->Tabs->addTab(colors, Translate(QStringLiteral("Colors")));

    // "Columns" tab.
    d->ColumnsPage = new TColumnsSingleForm(d->Tabs);
    // Column edits count as changes too, so they enable Apply.
    d->ColumnsPage->OnChange = [this] { ControlClick(); };
    d->Tabs->addTab(d->ColumnsPage, Translate(QStringLiteral("Columns")));

    d->OKButton = MakeDialogButton(Translate(QStringLiteral("O&K")), "OKButton", this);
    d->CancelButton = MakeDialogButton(Translate(QStringLiteral("&Cancel")), "CancelButton", this);
    d->ApplyButton = MakeDialogButton(Translate(QStringLiteral("&Apply")), "ApplyButton", this);
    d->OKButton->setDefault(true);

    for (QCheckBox* box : {d->LegendCheckBox, d->Show3DCheckBox, d->OtherCheckBox, d->CreationCheckBox,
                           d->LastWriteCheckBox, d->LastAccessCheckBox, d->Gradient1, d->Gradient2})
        connect(box, &QCheckBox::clicked, this, &TAnalyzerOptionForm::ControlClick);
    for (QRadioButton* radio : {d->NumberRadio, d->SpaceRadio})
        connect(radio, &QRadioButton::clicked, this, &TAnalyzerOptionForm::ControlClick);
    for (QRadioButton* radio : {d->NowRadio, d->ExpRadio, d->CustomRadio})
        connect(radio, &QRadioButton::clicked, this, &TAnalyzerOptionForm::ReferenceDateClick);
    // Any date change enables Apply, including the dates Prepare sets.
    connect(d->DateEdit, &QDateEdit::dateChanged, this, &TAnalyzerOptionForm::ControlClick);
    connect(d->ResetButton, &QPushButton::clicked, this, &TAnalyzerOptionForm::ResetButtonClick);
    connect(d->OKButton, &QPushButton::clicked, this, &TAnalyzerOptionForm::OkButtonClick);
    // Cancel writes nothing, but changes already applied stay written.
    connect(d->CancelButton, &QPushButton::clicked, this, [this] { done(ResultCancel); });
    connect(d->ApplyButton, &QPushButton::clicked, this, &TAnalyzerOptionForm::ApplyButtonClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(d->Tabs, 1);
    layout->addLayout(MakeButtonRow(nullptr, {d->OKButton, d->CancelButton, d->ApplyButton}));
    resize(444, 401);
}

TAnalyzerOptionForm::~TAnalyzerOptionForm() {
    delete d;
}

void TAnalyzerOptionForm::Prepare(int32_t pageKind, TColumnGroup& columns) {
    // The steps run in order: the column page is bound, the first tab is shown, and the field is
    // set to today so a non-custom style shows today. PageKind is set before LoadControls because
    // LoadControls reads it.
    d->Columns = &columns;
    d->ColumnsPage->ShowGroup(&columns);
    d->Tabs->setCurrentIndex(0);
    d->DateEdit->setDate(QDate::currentDate());
    d->PageKind = pageKind;
    LoadControls();
    if (pageKind == kDatePage) {
        const TAnalyzerDateStyle stored = ReadDateStyle();
        QRadioButton* radio = stored.Style == 2   ? d->CustomRadio
                              : stored.Style == 1 ? d->ExpRadio
                                                  : d->NowRadio;
        radio->setChecked(true);
        // Only a custom style restores its day, and the field is editable only then.
        if (stored.Style == 2) d->DateEdit->setDate(kDayZero.addDays(stored.Value));
        d->DateEdit->setEnabled(stored.Style == 2);
        // The loaded style becomes the baseline for DateStyleChanged.
        Remember();
    }
    ApplyVisibility();
    // Apply is disabled last, because the setDate calls above emit dateChanged, and that enables
    // Apply.
    d->ApplyButton->setEnabled(false);
}

int TAnalyzerOptionForm::Execute(int32_t pageKind, TColumnGroup& columns) {
    Prepare(pageKind, columns);
    // Any close other than OK counts as Cancel, the window's close button included.
    return exec() == ResultOk ? ResultOk : ResultCancel;
}

bool TAnalyzerOptionForm::DateStyleChanged() const {
    // The day counts only for the custom style. A remembered custom day 100 against a chosen
    // custom day 101 is a change. Now against Now is never a change, whatever the field holds.
    const int32_t style = ChosenDateStyle();
    if (style != d->RememberedStyle) return true;
    return style == 2 && ChosenDay() != d->RememberedDay;
}

void TAnalyzerOptionForm::LoadControls() {
    const TAnalyzerPageSettings s = ReadPageSettings(d->PageKind);
    for (int tag = 1; tag <= kDataSwatches; ++tag)
        d->Swatches[static_cast<size_t>(tag)]->SetColor(
            ColorFromWindows(s.DataColors[static_cast<size_t>(tag - 1)]));
    d->Swatches[kBackgroundTag]->SetColor(ColorFromWindows(s.BackgroundColor));
    d->Swatches[kTitleTag]->SetColor(ColorFromWindows(s.TitleColor));
    d->Gradient1->setChecked(s.BackgroundGradient);
    d->Gradient2->setChecked(s.DataGradient);
    d->LegendCheckBox->setChecked(s.Legend);
    d->Show3DCheckBox->setChecked(s.Show3D);
    // The folders page, kind 0, reads the shared box from ShowPercent.
    d->OtherCheckBox->setChecked(d->PageKind == 0 ? s.ShowPercent : s.ShowOther);
    d->NumberRadio->setChecked(s.NumberOfFiles);
    d->SpaceRadio->setChecked(!s.NumberOfFiles);
    d->CreationCheckBox->setChecked(s.ShowC);
    d->LastWriteCheckBox->setChecked(s.ShowW);
    d->LastAccessCheckBox->setChecked(s.ShowA);
}

// One box serves "Show %" on the Folders page and "Show other items" elsewhere; it is written
// as both, and each page reads only its own.
void TAnalyzerOptionForm::SaveControls() {
    TAnalyzerPageSettings s;
    for (int tag = 1; tag <= kDataSwatches; ++tag)
        s.DataColors[static_cast<size_t>(tag - 1)] =
            ColorToWindows(d->Swatches[static_cast<size_t>(tag)]->Color());
    s.BackgroundColor = ColorToWindows(d->Swatches[kBackgroundTag]->Color());
    s.TitleColor = ColorToWindows(d->Swatches[kTitleTag]->Color());
    s.BackgroundGradient = d->Gradient1->isChecked();
    s.DataGradient = d->Gradient2->isChecked();
    s.Legend = d->LegendCheckBox->isChecked();
    s.Show3D = d->Show3DCheckBox->isChecked();
    s.NumberOfFiles = d->NumberRadio->isChecked();
    s.ShowPercent = d->OtherCheckBox->isChecked();
    s.ShowOther = d->OtherCheckBox->isChecked();
    s.ShowC = d->CreationCheckBox->isChecked();
    s.ShowW = d->LastWriteCheckBox->isChecked();
    s.ShowA = d->LastAccessCheckBox->isChecked();
    WritePageSettings(d->PageKind, s);
}

void TAnalyzerOptionForm::ApplyVisibility() {
    // Page kinds 2 and 3 show the date kinds. The shared box appears on pages 0, 2, 5, 6 and 9,
    // and is captioned "Show %" only on page 0.
    d->ReferenceGroup->setVisible(d->PageKind == kDatePage);
    d->DateKindGroup->setVisible(ShownOn(d->PageKind, {2, 3}));
    d->OtherCheckBox->setVisible(ShownOn(d->PageKind, {0, 2, 5, 6, 9}));
    d->OtherCheckBox->setText(
        Translate(d->PageKind == 0 ? QStringLiteral("Show %") : QStringLiteral("Show other items")));
}

int32_t TAnalyzerOptionForm::ChosenDateStyle() const {
    // When neither Now nor the exploration date is checked, the style is custom (2).
    return d->NowRadio->isChecked() ? 0 : d->ExpRadio->isChecked() ? 1 : 2;
}

int32_t TAnalyzerOptionForm::ChosenDay() const {
    return DayNumber(d->DateEdit->date());
}

void TAnalyzerOptionForm::Remember() {
    d->RememberedStyle = ChosenDateStyle();
    d->RememberedDay = ChosenDay();
}

// The date field takes only whole, existing days, but a day left half-typed falls back to the
// field's last date when the field loses the focus (a click on OK, Enter). Noting the text
// first lets OK and Apply refuse it instead of using a date the user did not choose.
bool TAnalyzerOptionForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == d->DateEdit) {
        const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        const bool leaving = event->type() == QEvent::FocusOut ||
                             (key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter));
        // When the field is left by Enter or focus loss holding text it cannot take, the text is
        // noted before the field reverts to its last date.
        if (leaving && !d->DateEdit->hasAcceptableInput()) d->UnfinishedDate = d->DateEdit->text();
        // Coming back into the field starts a fresh edit, so the note is dropped.
        if (event->type() == QEvent::FocusIn) d->UnfinishedDate.clear();
    }
    return QDialog::eventFilter(watched, event);
}

bool TAnalyzerOptionForm::CustomDateIsValid() {
    // If the field now holds an acceptable date, that date may be one it fell back to after a
    // half-typed entry, so the noted text is the one checked. Otherwise the field's own text is
    // checked.
    const QString typed = d->DateEdit->hasAcceptableInput() ? d->UnfinishedDate : d->DateEdit->text();
    // The note is cleared on every check, so a refused entry is reported only once.
    d->UnfinishedDate.clear();
    // A date is refused only on the date page with "Use this date" chosen. Elsewhere a half-typed
    // entry is dropped without a warning.
    if (d->PageKind != kDatePage || !d->CustomRadio->isChecked() || typed.isEmpty()) return true;
    Ask(TranslateFormat(QStringLiteral("\"%s\" is not a valid date. Please enter a date as year/month/day."),
                        {typed}),
        Translate(QStringLiteral("Analyzer options")), MsgKind::Warning, MsgButton::OK);
    // The dialog returns the user to the date field on the first tab.
    d->Tabs->setCurrentIndex(0);
    d->DateEdit->setFocus();
    return false;
}

bool TAnalyzerOptionForm::WriteAll() {
    // The date is checked before anything is written, so a refused date leaves all settings
    // untouched.
    if (!CustomDateIsValid()) return false;
    SaveControls();
    d->ColumnsPage->ApplyToGroup();
    // The date style is written only on the date page, and the field's day is written along with
    // any style.
    if (d->PageKind == kDatePage) WriteDateStyle({ChosenDateStyle(), ChosenDay()});
    return true;
}

void TAnalyzerOptionForm::OkButtonClick() {
    if (WriteAll()) done(ResultOk);
}

void TAnalyzerOptionForm::ApplyButtonClick() {
    if (!WriteAll()) return;
    if (OnApply) OnApply();
    // After an apply, DateStyleChanged compares against what was just written.
    Remember();
    d->ApplyButton->setEnabled(false);
}

void TAnalyzerOptionForm::ResetButtonClick() {
    // Only the colours and both gradients go back to defaults; the gradients are turned on, and
    // the other options keep their values.
    const TAnalyzerPageSettings defaults = DefaultPageSettings(d->PageKind);
    d->Gradient1->setChecked(true);
    d->Gradient2->setChecked(true);
    d->Swatches[kBackgroundTag]->SetColor(ColorFromWindows(defaults.BackgroundColor));
    d->Swatches[kTitleTag]->SetColor(ColorFromWindows(defaults.TitleColor));
    for (int tag = 1; tag <= kDataSwatches; ++tag)
        d->Swatches[static_cast<size_t>(tag)]->SetColor(
            ColorFromWindows(defaults.DataColors[static_cast<size_t>(tag - 1)]));
    d->ApplyButton->setEnabled(true);
}

void TAnalyzerOptionForm::PickSwatchColor(int tag) {
    TColorSwatch* swatch = d->Swatches[static_cast<size_t>(tag)];
    const std::optional<QColor> chosen = PickColor(swatch->Color(), this);
    // A cancelled picker changes nothing and leaves Apply as it was.
    if (!chosen) return;
    swatch->SetColor(*chosen);
    d->ApplyButton->setEnabled(true);
}

void TAnalyzerOptionForm::ControlClick() {
    d->ApplyButton->setEnabled(true);
}

void TAnalyzerOptionForm::ReferenceDateClick() {
    // The date field is editable only while "Use this date" is chosen.
    d->DateEdit->setEnabled(d->CustomRadio->isChecked());
    ControlClick();
}

} // namespace qm
