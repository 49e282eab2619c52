/*
 * A two-tab dialog that prints a list of rows: the first tab holds the printer, orientation and
 * which headers, column titles and totals to include; the second holds margins, spacing and five
 * fonts. Prepare points the page layout at the caller's rows, columns and titles and loads the
 * stored settings into the widgets. Preview and Print both save the settings and run
 * BuildDocument, which counts the pages in one pass and then records them from the layout in a
 * second pass under a progress window. Print records every page before the print job starts.
 * Preview records only the first page and lets the component record the rest while the preview
 * shows. The hooks for messages, progress, preview, font choice and printer setup can be replaced
 * after construction.
 */
#include "output/ui/PrintForm.h"

#include "core/formatting/DateTime.h"
#include "core/language/KZRWLang.h"
#include "core/scanning/ProgressManager.h"
#include "core/scanning/ProgressWindow.h"
#include "core/settings/Edition.h"
#include "core/ui/DialogParts.h"
#include "core/ui/HeaderBand.h"
#include "core/ui/HelpAsk.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/ShellUtilUi.h"
#include "engine/columns/DateText.h"
#include "output/preview/PrintPreview.h"
#include "output/ui/ListPageLayout.h"
#include "output/ui/PreviewForm.h"
#include "output/ui/PrintJob.h"
#include "output/ui/PrinterChoice.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace qm {

namespace {

// Passed to LayOutBandedDialog as the width of the dialog's client area.
constexpr int PrintClientWidth = 571;
// Used both as the component's job title and as the print job's title, so both show the same name.
const char* const JobTitle = "Quarrymapper Listing";

// No value is set here, so the box shows its lower bound until ApplySettings runs.
QSpinBox* MakeSpin(const char* name, int low, int high, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(low, high);
    return spin;
}

// The print font as the dialog shows it on the screen: its points at the screen's size.
QFont ScreenFont(const TPrintFont& font) {
    // Sizes of zero or below become 1, because QFont needs a positive point size.
    QFont result(PageFontFamily(font.Name));
    result.setPointSize(std::max(1, font.Size));
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    result.setUnderline(font.Underline);
    result.setStrikeOut(font.StrikeOut);
    return result;
}

// The name and size go through the translated format, followed by two spaces and a letter for each
// style: a 10-point bold italic font named N gives "N 10 pts   B I".
QString FontDescription(const TPrintFont& font) {
    QString text =
        TranslateFormat(QStringLiteral("%s %d pts"), {font.Name, font.Size}) + QStringLiteral("  ");
    if (font.Bold) text += QStringLiteral(" B");
    if (font.Italic) text += QStringLiteral(" I");
    if (font.Underline) text += QStringLiteral(" U");
    if (font.StrikeOut) text += QStringLiteral(" S");
    return text;
}

// The font is changed only when the user confirms the dialog; otherwise the caller's font is left
// as it was.
bool AskFontWithDialog(QWidget* owner, QFont& font) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, owner, Translate(QStringLiteral("Font")));
    if (ok) font = chosen;
    return ok;
}

} // namespace

// The widgets and state behind d. Fonts is the working copy that the Change buttons edit and
// Settings copies out; Layout points at the caller's rows from Prepare until Execute ends.
struct TPrintForm::Impl {
    HeaderBand* Header = nullptr;
    QTabWidget* Pages = nullptr;
    QLabel* TitleLabel1 = nullptr;
    QLabel* TitleLabel2 = nullptr;
    QLabel* PrinterLabel = nullptr;
    QPushButton* SetupButton = nullptr;
    QRadioButton* PortraitRadio = nullptr;
    QRadioButton* LandscapeRadio = nullptr;
    QFrame* Shape1 = nullptr;
    QCheckBox* ColumnCheckBox = nullptr;
    QCheckBox* ColumnFirstCheckBox = nullptr;
    QCheckBox* PageCheckBox = nullptr;
    QCheckBox* DateCheckBox = nullptr;
    QCheckBox* TitleCheckBox = nullptr;
    QCheckBox* TitleFirstCheckBox = nullptr;
    QCheckBox* TotalCheckBox = nullptr;
    std::array<QSpinBox*, 4> Margins{}; // top, bottom, left, right
    QSpinBox* ColGapEdit = nullptr;
    QSpinBox* LineGapEdit = nullptr;
    std::array<QLabel*, TPrintSettings::FontCount> FontTexts{};
    std::array<QLabel*, TPrintSettings::FontCount> Samples{};
    QPushButton* ResetButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* PreviewButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* CancelButton = nullptr;

    TPreviewForm* Preview = nullptr;
    // Starts from the default fonts until ApplySettings copies stored or default settings in.
    std::array<TPrintFont, TPrintSettings::FontCount> Fonts = TPrintSettings::DefaultFonts();
    TListPageLayout Layout;
    uint8_t Mode = 0;
    // Why the pages could not be recorded, until it is shown.
    QString BuildFailure;

    // Every use goes through the preview form's component, so the preview and this form print the
    // same pages.
    TKZRPrintPreview& Component() const { return *Preview->PrintPreview(); }
};

// Turns Execute's true or false into the form's result codes for the caller.
int RunPrintDialog(QWidget* owner, const TPrintRequest& request) {
    TPrintForm dialog(owner);
    TShellUtilUi::CenterForm(&dialog, owner);
    return dialog.Execute(request.Mode, request.Rows, request.Columns, request.Title, request.Subtitle,
                          request.AnalyzerRows, request.DuplicatesMode, request.ColumnContext)
               ? TPrintForm::ResultOk
               : TPrintForm::ResultCancel;
}

// The hooks get their defaults first, so a test can replace any of them before Execute. d is
// created here and deleted in the destructor.
TPrintForm::TPrintForm(QWidget* parent) : QDialog(parent), d(new Impl) {
    setObjectName(QStringLiteral("PrintForm"));
    setWindowTitle(Translate(QStringLiteral("Print Data")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ShowPreview = [](TPreviewForm& preview) { return preview.Execute(); };
    AskFont = AskFontWithDialog;
    SetupPrinter = SetupWithPrintDialog;

    d->Header = new HeaderBand(
        Translate(QStringLiteral("Print Data")),
        Translate(QStringLiteral("This tool let you print the current list view data.")) + u'\n' +
            Translate(QStringLiteral(
                "The data will be printed in the same order and width they appear in the list view.")),
        this);
    d->Pages = new QTabWidget(this);
    d->Pages->setObjectName(QStringLiteral("PageControl1"));

    // The "Print" page.
    auto* printPage = new QWidget(d->Pages);
    printPage->setObjectName(QStringLiteral("TabSheet1"));
    d->TitleLabel1 = MakeBoldPlainLabel("TitleLabel1", printPage);
    d->TitleLabel2 = MakeBoldPlainLabel("TitleLabel2", printPage);
    auto* titleGrid = new QGridLayout;
    titleGrid->addWidget(MakeDialogLabel(Translate(QStringLiteral("Title:")), "TitleLabel", printPage), 0, 0,
                         Qt::AlignTop);
    titleGrid->addWidget(d->TitleLabel1, 0, 1);
    titleGrid->addWidget(d->TitleLabel2, 1, 1);
    titleGrid->setColumnStretch(1, 1);

    auto* printerGroup = new QGroupBox(Translate(QStringLiteral("Current Printer")), printPage);
    printerGroup->setObjectName(QStringLiteral("GroupBox1"));
    d->PrinterLabel = MakeDialogLabel(QString(), "PrinterLabel", printerGroup);
    d->PrinterLabel->setTextFormat(Qt::PlainText);
    // A set minimum width lets a long printer caption shrink inside the group instead of forcing
    // the dialog wider.
    d->PrinterLabel->setMinimumWidth(1);
    d->SetupButton = MakeDialogButton(Translate(QStringLiteral("&Setup")), "SetupButton", printerGroup);
    auto* printerLayout = new QHBoxLayout(printerGroup);
    printerLayout->addWidget(d->PrinterLabel, 1);
    printerLayout->addWidget(d->SetupButton);

    auto* orientationGroup = new QGroupBox(Translate(QStringLiteral("Orientation")), printPage);
    orientationGroup->setObjectName(QStringLiteral("GroupBox2"));
    d->PortraitRadio =
        MakeDialogRadio(Translate(QStringLiteral("Po&rtrait")), "PortraitRadio", orientationGroup);
    d->LandscapeRadio =
        MakeDialogRadio(Translate(QStringLiteral("&Landscape")), "LandscapeRadio", orientationGroup);
    d->PortraitRadio->setChecked(true);
    d->Shape1 = new QFrame(orientationGroup);
    d->Shape1->setObjectName(QStringLiteral("Shape1"));
    d->Shape1->setFrameShape(QFrame::Box);
    MakeWhite(d->Shape1);
    // Starts at the portrait size; ApplyOrientation resizes and re-centres the outline.
    d->Shape1->setFixedSize(49, 65);
    auto* radios = new QVBoxLayout;
    radios->addWidget(d->PortraitRadio);
    radios->addWidget(d->LandscapeRadio);
    radios->addStretch(1);
    auto* orientationLayout = new QHBoxLayout(orientationGroup);
    orientationLayout->addLayout(radios, 1);
    auto* shapeBox = new QWidget(orientationGroup);
    shapeBox->setFixedSize(67, 67); // the page lies or stands without moving the radios
    // Outside any layout, the outline is placed by hand through move() in ApplyOrientation.
    d->Shape1->setParent(shapeBox);
    orientationLayout->addWidget(shapeBox);

    auto* columnsGroup = new QGroupBox(Translate(QStringLiteral("Columns")), printPage);
    columnsGroup->setObjectName(QStringLiteral("GroupBox3"));
    d->ColumnCheckBox = MakeDialogCheckBox(Translate(QStringLiteral("Include column &headers")),
                                           "ColumnCheckBox", columnsGroup);
    d->ColumnFirstCheckBox = MakeDialogCheckBox(Translate(QStringLiteral("Include on f&irst page only")),
                                                "ColumnFirstCheckBox", columnsGroup);
    auto* columnsLayout = new QVBoxLayout(columnsGroup);
    columnsLayout->addWidget(d->ColumnCheckBox);
    columnsLayout->addWidget(d->ColumnFirstCheckBox);

    auto* headersGroup = new QGroupBox(Translate(QStringLiteral("Headers")), printPage);
    headersGroup->setObjectName(QStringLiteral("GroupBox4"));
    d->PageCheckBox =
        MakeDialogCheckBox(Translate(QStringLiteral("Include page &number")), "PageCheckBox", headersGroup);
    d->DateCheckBox =
        MakeDialogCheckBox(Translate(QStringLiteral("Include printed &date")), "DateCheckBox", headersGroup);
    d->TitleCheckBox =
        MakeDialogCheckBox(Translate(QStringLiteral("Include &title line")), "TitleCheckBox", headersGroup);
    d->TitleFirstCheckBox = MakeDialogCheckBox(Translate(QStringLiteral("Include on &first page only")),
                                               "TitleFirstCheckBox", headersGroup);
    auto* headersLayout = new QVBoxLayout(headersGroup);
    for (QCheckBox* box : {d->PageCheckBox, d->DateCheckBox, d->TitleCheckBox, d->TitleFirstCheckBox})
        headersLayout->addWidget(box);

    auto* totalsGroup = new QGroupBox(Translate(QStringLiteral("Totals")), printPage);
    totalsGroup->setObjectName(QStringLiteral("GroupBox5"));
    d->TotalCheckBox = MakeDialogCheckBox(Translate(QStringLiteral("Include t&otals (if available)")),
                                          "TotalCheckBox", totalsGroup);
    (new QVBoxLayout(totalsGroup))->addWidget(d->TotalCheckBox);

    auto* printGrid = new QGridLayout;
    printGrid->addWidget(printerGroup, 0, 0, 1, 2);
    printGrid->addWidget(orientationGroup, 1, 0);
    printGrid->addWidget(columnsGroup, 1, 1);
    printGrid->addWidget(headersGroup, 2, 0);
    printGrid->addWidget(totalsGroup, 2, 1, Qt::AlignTop);
    printGrid->setColumnStretch(0, 1);
    printGrid->setColumnStretch(1, 1);
    auto* printLayout = new QVBoxLayout(printPage);
    printLayout->addLayout(titleGrid);
    printLayout->addLayout(printGrid);
    printLayout->addStretch(1);

    // The "Options" page.
    auto* optionsPage = new QWidget(d->Pages);
    optionsPage->setObjectName(QStringLiteral("TabSheet2"));
    auto* marginsGroup = new QGroupBox(Translate(QStringLiteral("Margins")), optionsPage);
    marginsGroup->setObjectName(QStringLiteral("GroupBox6"));
    auto* marginsGrid = new QGridLayout(marginsGroup);
    const char* marginNames[] = {"SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4"};
    const char* marginCaptions[] = {"Top:", "Bottom:", "Left:", "Right:"};
    // Same grid as the chart dialog: Top and Bottom share grid row 0, Left and Right grid row 1,
    // with caption, box and "mm" in three columns each.
    for (int i = 0; i < 4; ++i) {
        d->Margins[size_t(i)] = MakeSpin(marginNames[i], 50, 300, marginsGroup);
        QLabel* caption =
            MakeDialogLabel(Translate(QString::fromLatin1(marginCaptions[i])), "MarginLabel", marginsGroup);
        caption->setBuddy(d->Margins[size_t(i)]);
        marginsGrid->addWidget(caption, i / 2, (i % 2) * 3);
        marginsGrid->addWidget(d->Margins[size_t(i)], i / 2, (i % 2) * 3 + 1);
        marginsGrid->addWidget(MakeDialogLabel(Translate(QStringLiteral("mm")), "MmLabel", marginsGroup),
                               i / 2, (i % 2) * 3 + 2);
    }
    auto* spacesGroup = new QGroupBox(Translate(QStringLiteral("Spaces")), optionsPage);
    spacesGroup->setObjectName(QStringLiteral("GroupBox7"));
    d->ColGapEdit = MakeSpin("ColGapEdit", 1, 100, spacesGroup);
    d->LineGapEdit = MakeSpin("LineGapEdit", 1, 100, spacesGroup);
    auto* spacesGrid = new QGridLayout(spacesGroup);
    spacesGrid->addWidget(
        MakeDialogLabel(Translate(QStringLiteral("Space between columns:")), "ColGapLabel", spacesGroup), 0,
        0);
    spacesGrid->addWidget(d->ColGapEdit, 0, 1);
    spacesGrid->addWidget(
        MakeDialogLabel(Translate(QStringLiteral("Space between lines:")), "LineGapLabel", spacesGroup), 1,
        0);
    spacesGrid->addWidget(d->LineGapEdit, 1, 1);

    auto* fontsGroup = new QGroupBox(Translate(QStringLiteral("Fonts")), optionsPage);
    fontsGroup->setObjectName(QStringLiteral("GroupBox8"));
    auto* fontsGrid = new QGridLayout(fontsGroup);
    const char* fontCaptions[] = {"Column headers:", "Data:", "Date/Page:", "Title line 1:", "Title line 2:"};
    // i is captured by value, so each Change button edits its own font. The object names are
    // numbered from 1.
    for (int i = 0; i < TPrintSettings::FontCount; ++i) {
        const QByteArray number = QByteArray::number(i + 1);
        fontsGrid->addWidget(MakeDialogLabel(Translate(QString::fromLatin1(fontCaptions[i])),
                                             ("FontLabel" + number).constData(), fontsGroup),
                             i, 0);
        d->FontTexts[size_t(i)] = MakeDialogLabel(QString(), ("FontText" + number).constData(), fontsGroup);
        d->FontTexts[size_t(i)]->setTextFormat(Qt::PlainText);
        d->Samples[size_t(i)] =
            MakeDialogLabel(Translate(QStringLiteral("Sample")), ("Sample" + number).constData(), fontsGroup);
        MakeWhite(d->Samples[size_t(i)]);
        d->Samples[size_t(i)]->setAlignment(Qt::AlignCenter);
        d->Samples[size_t(i)]->setMinimumWidth(110);
        QPushButton* change = MakeDialogButton(Translate(QStringLiteral("Change")),
                                               ("FontButton" + number).constData(), fontsGroup);
        // Each Change button edits the font in the same row, because i is captured by value.
        connect(change, &QPushButton::clicked, this, [this, i] { FontClick(i); });
        fontsGrid->addWidget(d->FontTexts[size_t(i)], i, 1);
        fontsGrid->addWidget(d->Samples[size_t(i)], i, 2);
        fontsGrid->addWidget(change, i, 3);
    }
    fontsGrid->setColumnStretch(1, 1);
    d->ResetButton = MakeDialogButton(Translate(QStringLiteral("Reset")), "ResetButton", optionsPage);
    auto* upper = new QHBoxLayout;
    upper->addWidget(marginsGroup, 1);
    upper->addWidget(spacesGroup, 1);
    auto* optionsLayout = new QVBoxLayout(optionsPage);
    optionsLayout->addLayout(upper);
    optionsLayout->addWidget(fontsGroup);
    optionsLayout->addWidget(d->ResetButton, 0, Qt::AlignRight);
    optionsLayout->addStretch(1);

    d->Pages->addTab(printPage, Translate(QStringLiteral("Print")));
    d->Pages->addTab(optionsPage, Translate(QStringLiteral("Options")));

    d->HelpButton = MakeDialogButton(Translate(QStringLiteral("&Help")), "Button1", this);
    d->PreviewButton = MakeDialogButton(Translate(QStringLiteral("Previe&w")), "PreviewButton", this);
    d->PrintButton = MakeDialogButton(Translate(QStringLiteral("&Print")), "PrintButton", this);
    d->CancelButton = MakeDialogButton(Translate(QStringLiteral("&Cancel")), "CancelButton", this);
    d->PreviewButton->setDefault(true);

    d->Preview = new TPreviewForm(this);
    ApplyPrinterChoice(d->Component());

    // The reason is kept until ShowBuildFailure shows it, so it reaches the user after the
    // progress run has returned.
    connect(&d->Component(), &TKZRPrintPreview::OnBuildFailed, this,
            [this](const QString& reason) { d->BuildFailure = reason; });
    connect(d->HelpButton, &QPushButton::clicked, this,
            [this] { ShowHelpOrSay(QStringLiteral("print.htm"), Ask); });
    connect(d->PreviewButton, &QPushButton::clicked, this, &TPrintForm::PreviewClick);
    connect(d->PrintButton, &QPushButton::clicked, this, &TPrintForm::PrintClick);
    connect(d->CancelButton, &QPushButton::clicked, this, &TPrintForm::reject);
    connect(d->SetupButton, &QPushButton::clicked, this, &TPrintForm::SetupClick);
    connect(d->ResetButton, &QPushButton::clicked, this, &TPrintForm::ResetClick);
    connect(d->PortraitRadio, &QRadioButton::toggled, this, &TPrintForm::ApplyOrientation);
    // A first-page-only box can be used only while its parent box is checked. ApplySettings sets
    // the same states directly, because setChecked without a change emits no toggled.
    connect(d->ColumnCheckBox, &QCheckBox::toggled, d->ColumnFirstCheckBox, &QCheckBox::setEnabled);
    connect(d->TitleCheckBox, &QCheckBox::toggled, d->TitleFirstCheckBox, &QCheckBox::setEnabled);

    // Fills the widgets with default values so the font labels and samples have content before
    // Prepare loads the stored settings.
    ApplySettings(TPrintSettings());
    LayOutBandedDialog(this, d->Header, {d->Pages},
                       MakeButtonRow(d->HelpButton, {d->PreviewButton, d->PrintButton, d->CancelButton}),
                       PrintClientWidth);
}

TPrintForm::~TPrintForm() {
    delete d;
}

TPreviewForm* TPrintForm::PreviewWindow() const {
    return d->Preview;
}

// Both Cancel and closing the window end with ResultCancel, the code Execute compares against
// ResultOk.
void TPrintForm::reject() {
    done(ResultCancel);
}

// The fonts come from the working copy, since no widget holds them.
TPrintSettings TPrintForm::Settings() const {
    TPrintSettings settings;
    settings.IncludePageNumber = d->PageCheckBox->isChecked();
    settings.IncludeDate = d->DateCheckBox->isChecked();
    settings.IncludeTitle = d->TitleCheckBox->isChecked();
    settings.IncludeTitleFirst = d->TitleFirstCheckBox->isChecked();
    settings.IncludeTotals = d->TotalCheckBox->isChecked();
    settings.IncludeColumn = d->ColumnCheckBox->isChecked();
    settings.IncludeColumnFirst = d->ColumnFirstCheckBox->isChecked();
    settings.MarginTop = d->Margins[0]->value();
    settings.MarginBottom = d->Margins[1]->value();
    settings.MarginLeft = d->Margins[2]->value();
    settings.MarginRight = d->Margins[3]->value();
    settings.ColumnSpace = d->ColGapEdit->value();
    settings.LineSpace = d->LineGapEdit->value();
    settings.Fonts = d->Fonts;
    return settings;
}

void TPrintForm::ApplySettings(const TPrintSettings& settings) {
    d->PageCheckBox->setChecked(settings.IncludePageNumber);
    d->DateCheckBox->setChecked(settings.IncludeDate);
    d->TitleCheckBox->setChecked(settings.IncludeTitle);
    d->TitleFirstCheckBox->setChecked(settings.IncludeTitleFirst);
    d->TotalCheckBox->setChecked(settings.IncludeTotals);
    d->ColumnCheckBox->setChecked(settings.IncludeColumn);
    d->ColumnFirstCheckBox->setChecked(settings.IncludeColumnFirst);
    // Enabled states are set here because setChecked emits no toggled when a box keeps its state.
    d->ColumnFirstCheckBox->setEnabled(settings.IncludeColumn);
    d->TitleFirstCheckBox->setEnabled(settings.IncludeTitle);
    d->Margins[0]->setValue(settings.MarginTop);
    d->Margins[1]->setValue(settings.MarginBottom);
    d->Margins[2]->setValue(settings.MarginLeft);
    d->Margins[3]->setValue(settings.MarginRight);
    d->ColGapEdit->setValue(settings.ColumnSpace);
    d->LineGapEdit->setValue(settings.LineSpace);
    d->Fonts = settings.Fonts;
    // Without this call the font labels and samples would still show the previous fonts.
    UpdateFontTexts();
}

void TPrintForm::SaveSettings() const {
    Settings().Save();
}

// Colour goes through the sample's palette, because ScreenFont carries none.
void TPrintForm::UpdateFontTexts() {
    for (size_t i = 0; i < d->Fonts.size(); ++i) {
        d->FontTexts[i]->setText(FontDescription(d->Fonts[i]));
        d->Samples[i]->setFont(ScreenFont(d->Fonts[i]));
        QPalette palette = d->Samples[i]->palette();
        palette.setColor(QPalette::WindowText, d->Fonts[i].Color);
        d->Samples[i]->setPalette(palette);
    }
}

// The layout keeps a pointer to rows, so the caller's vector must live until Execute returns.
void TPrintForm::Prepare(uint8_t mode, const std::vector<TColumnObject>& rows, const TColumnGroup* columns,
                         const QString& title, const QString& subtitle, bool analyzerRows,
                         bool duplicatesMode, const TColumnContext& columnContext) {
    d->Mode = mode;
    TListPageLayout& layout = d->Layout;
    layout.Rows = &rows;
    layout.Columns = columns;
    layout.Title = title;
    layout.Subtitle = subtitle;
    layout.AnalyzerRows = analyzerRows;
    layout.DuplicatesMode = duplicatesMode;
    layout.Context = columnContext;
    // The first title line ends with a translated "of", and the subtitle follows on the second
    // line.
    d->TitleLabel1->setText(title + u' ' + Translate(QStringLiteral("of")));
    d->TitleLabel2->setText(subtitle);
    TakeFromPrinter();
    // Stored settings are applied after the printer's orientation is taken, and they do not touch
    // the orientation.
    ApplySettings(TPrintSettings::Load());
    d->Pages->setCurrentIndex(0);
    // Totals can be chosen only for analyzer rows.
    d->TotalCheckBox->setEnabled(analyzerRows);
    UpdatePrinterLabel();
}

bool TPrintForm::Execute(uint8_t mode, const std::vector<TColumnObject>& rows, const TColumnGroup* columns,
                         const QString& title, const QString& subtitle, bool analyzerRows,
                         bool duplicatesMode, const TColumnContext& columnContext) {
    Prepare(mode, rows, columns, title, subtitle, analyzerRows, duplicatesMode, columnContext);
    // ResultOk comes only from PrintDocument after a successful print job, so the settings are
    // saved only then.
    const bool ok = exec() == ResultOk;
    if (ok) SaveSettings();
    d->Component().Clear(); // the pages hold no rows, but nothing should outlive the run
    // The layout stops pointing at the caller's data once the run ends.
    d->Layout.Rows = nullptr;
    d->Layout.Columns = nullptr;
    d->Layout.Context = {};
    return ok;
}

void TPrintForm::UpdatePrinterLabel() {
    TKZRPrintPreview& component = d->Component();
    d->PrinterLabel->setText(PrinterCaption(component));
    d->PreviewButton->setEnabled(component.PrinterAvailable());
    d->PrintButton->setEnabled(component.PrinterAvailable());
}

// Centres the outline in its 67 by 67 box: portrait 49 by 65 moves to (9, 1) and landscape 65 by
// 49 to (1, 9). The printer takes the orientation only when one is available, and the component
// always does.
void TPrintForm::ApplyOrientation() {
    const bool portrait = d->PortraitRadio->isChecked();
    d->Shape1->setFixedSize(portrait ? QSize(49, 65) : QSize(65, 49));
    d->Shape1->move((67 - d->Shape1->width()) / 2, (67 - d->Shape1->height()) / 2);
    TKZRPrintPreview& component = d->Component();
    if (component.PrinterAvailable())
        component.Printer()->setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    component.SetOrientation(portrait ? poPortrait : poLandscape);
}

// The orientation and the paper the printer has; without a printer, portrait on the paper
// the component has.
void TPrintForm::TakeFromPrinter() {
    // ApplyOrientation is called directly because checking an already checked radio emits no
    // toggled.
    const bool landscape = TakePaperFromPrinter(d->Component());
    (landscape ? d->LandscapeRadio : d->PortraitRadio)->setChecked(true);
    ApplyOrientation();
}

// A cancelled setup changes nothing. After a choice is made, the paper, orientation, caption and
// button states are all read again from the printer.
void TPrintForm::SetupClick() {
    TKZRPrintPreview& component = d->Component();
    if (!SetupPrinter(this, *component.Printer())) return;
    RememberPrinterChoice(*component.Printer());
    TakeFromPrinter();
    UpdatePrinterLabel();
}

void TPrintForm::FontClick(int index) {
    TPrintFont& font = d->Fonts[size_t(index)];
    QFont chosen = ScreenFont(font);
    // The working font stays as it was if the dialog is cancelled.
    if (!AskFont(this, chosen)) return;
    font.Name = chosen.family();
    // pointSize() is -1 for a font sized in pixels, and the old size is kept then. The colour is
    // not changed here.
    font.Size = chosen.pointSize() > 0 ? chosen.pointSize() : font.Size;
    font.Bold = chosen.bold();
    font.Italic = chosen.italic();
    font.Underline = chosen.underline();
    font.StrikeOut = chosen.strikeOut();
    UpdateFontTexts();
}

// Restores the fonts, spacing and margins only; the check boxes keep their states. Every margin
// takes the default top value.
void TPrintForm::ResetClick() {
    const TPrintSettings defaults;
    d->Fonts = defaults.Fonts;
    d->LineGapEdit->setValue(defaults.LineSpace);
    d->ColGapEdit->setValue(defaults.ColumnSpace);
    for (QSpinBox* margin : d->Margins)
        margin->setValue(defaults.MarginTop);
    UpdateFontTexts();
}

// Progress over both passes: the counting pass fills the first half of the gauge, the
// recording of the pages the second.
TPageStep TPrintForm::ProgressStep(const QString& line, int base) const {
    // A false return stops the pass. Without a progress manager, the step always continues. base
    // shifts the gauge position: with 200 rows the maximum is 400, and row 50 of the recording
    // pass sits at 250.
    return [line, base](int page, int nextRow) {
        if (!ProgressManager) return true;
        ProgressManager->SetPosition(base + nextRow);
        ProgressManager->SetTexts(Translate(QStringLiteral("Print creation...")),
                                  line + u' ' + QString::number(page),
                                  Translate(QStringLiteral("Please wait...")));
        return !ProgressManager->IsCancelled();
    };
}

// With toTheEnd false, this returns as soon as one page is recorded, so only the first page is
// made. Otherwise it records until no page is left or the step reports a cancel, which returns
// false. A layout that yields no page also returns false.
bool TPrintForm::RecordPages(bool toTheEnd) {
    TKZRPrintPreview& component = d->Component();
    const int rows = d->Layout.Rows ? static_cast<int>(d->Layout.Rows->size()) : 0;
    const TPageStep step = ProgressStep(Translate(QStringLiteral("Processing page")), rows);
    while (component.RecordNextPage()) {
        if (!toTheEnd) return true;
        if (!step(d->Layout.PageNumber, d->Layout.NextRow)) return false;
    }
    return component.PageCount() > 0;
}

// The counting pass runs on a throwaway document to learn the page count. It is cleared before the
// real document is started with the drawing callback, so the recorded pages hold only the second
// pass.
bool TPrintForm::BuildDocument(bool wholeDocument) {
    TKZRPrintPreview& component = d->Component();
    TListPageLayout& layout = d->Layout;
    const TPrintSettings settings = Settings();
    // The layout's lengths are tenths of a millimetre, whatever unit the window left set.
    component.SetUnits(TUnits::mmLoMetric);
    component.SetMarginTop(settings.MarginTop);
    component.SetMarginBottom(settings.MarginBottom);
    component.SetMarginLeft(settings.MarginLeft);
    component.SetMarginRight(settings.MarginRight);
    layout.Options = settings;
    layout.FooterText = Translate(QStringLiteral("Generated by")) + u' ' + ProductName();
    layout.DateText = DateTimeText(DateTimeNow(), true);
    // Reset so a failed count leaves no page total from an earlier build.
    layout.PageCount = 0;
    d->BuildFailure.clear();
    const int rows = layout.Rows ? static_cast<int>(layout.Rows->size()) : 0;
    const QString caption = Translate(QStringLiteral("Print creation..."));
    const QString wait = Translate(QStringLiteral("Please wait..."));
    bool finished = false;
    RunProgress(this, {caption, Translate(QStringLiteral("Preprocessing page")) + QStringLiteral(" 1"), wait},
                [&](IProgressWindow&) {
                    try {
                        // The doubled row count is computed in 64 bits so that a large list cannot
                        // overflow it.
                        if (ProgressManager) ProgressManager->SetMax(2 * int64_t(rows));
                        component.Clear();
                        component.BeginDoc();
                        const QRect page = component.GetPageRect();
                        const int pages = layout.CountPages(
                            *component.GetCanvas(), page,
                            ProgressStep(Translate(QStringLiteral("Preprocessing page")), 0));
                        component.EndDoc();
                        // With no pages, finished stays false and the component is cleared after
                        // the run.
                        if (pages == 0) return;
                        layout.PageCount = pages;
                        if (ProgressManager) {
                            ProgressManager->SetPosition(rows);
                            ProgressManager->SetTexts(
                                caption, Translate(QStringLiteral("Processing page")) + QStringLiteral(" 1"),
                                wait);
                        }
                        component.Clear();
                        component.SetPrintJobTitle(QString::fromLatin1(JobTitle));
                        // Without Restart, the recording pass would start where the counting pass
                        // ended.
                        layout.Restart();
                        // The pages are recorded one at a time from the layout: the first here,
                        // the others here too (printing) or while the preview shows.
                        component.BeginDoc(
                            [this, page](QPainter& canvas) { return d->Layout.DrawNextPage(canvas, page); },
                            pages);
                        finished = RecordPages(wholeDocument);
                    } catch (const std::exception& error) {
                        // A page that cannot be recorded (out of memory) ends the build here.
                        d->BuildFailure = QString::fromLocal8Bit(error.what());
                        finished = false;
                    }
                });
    // A cancelled, empty or failed build leaves no pages behind for a later preview or print.
    if (!finished) component.Clear();
    ShowBuildFailure();
    d->Preview->SetPrintEnabled(component.PrinterAvailable());
    d->Preview->SelectZoom(7);
    return finished;
}

// The reason is taken out before the message is shown, so a later call does not show it again.
void TPrintForm::ShowBuildFailure() {
    if (d->BuildFailure.isEmpty()) return;
    const QString reason = std::exchange(d->BuildFailure, QString());
    Ask(reason, Translate(QStringLiteral("Print Data")), MsgKind::Error, MsgButton::OK);
}

bool TPrintForm::RecordRemainingPages() {
    TKZRPrintPreview& component = d->Component();
    // When the component is no longer recording, every page already exists and printing can go on.
    if (!component.Recording()) return true;
    const int rows = d->Layout.Rows ? static_cast<int>(d->Layout.Rows->size()) : 0;
    bool finished = false;
    RunProgress(this,
                {Translate(QStringLiteral("Print creation...")),
                 Translate(QStringLiteral("Processing page")) + u' ' + QString::number(d->Layout.PageNumber),
                 Translate(QStringLiteral("Please wait..."))},
                [&](IProgressWindow&) {
                    if (ProgressManager) {
                        ProgressManager->SetMax(2 * int64_t(rows));
                        // The gauge resumes in its second half at the row where background
                        // recording stopped.
                        ProgressManager->SetPosition(rows + d->Layout.NextRow);
                    }
                    finished = RecordPages(true);
                });
    if (finished) return true;
    // Cancelled or failed: nothing is printed and the pages go.
    component.Clear();
    ShowBuildFailure();
    return false;
}

bool TPrintForm::PrintDocument() {
    // Pages the preview has not recorded yet come first; Cancel there prints nothing.
    if (!RecordRemainingPages()) return false;
    const TPrintJob job{QString::fromLatin1(JobTitle), QStringLiteral("The list could not be printed: %s"),
                        Translate(QStringLiteral("Print Data"))};
    // The dialog stays open when the job does not print.
    if (RunPrintJob(this, *d->Preview, job, RunProgress, Ask) != TPrintOutcome::Printed) return false;
    done(ResultOk);
    return true;
}

// Print records every page before the job starts, so no progress dialog is needed during printing.
void TPrintForm::PrintClick() {
    SaveSettings();
    if (BuildDocument(true)) PrintDocument();
}

void TPrintForm::PreviewClick() {
    SaveSettings();
    // Only the first page is made before the preview opens; the rest follows while it shows.
    if (!BuildDocument(false)) return;
    TKZRPrintPreview& component = d->Component();
    // The pages after the first are recorded while the preview window is open.
    component.RecordInBackground();
    if (ShowPreview(*d->Preview) == TPreviewForm::ResultOk) {
        PrintDocument();
        return;
    }
    // Leaving the preview without printing stops the recording and frees its pages (and the
    // temporary file); the next preview builds them again.
    component.Clear();
    ShowBuildFailure();
}

} // namespace qm
