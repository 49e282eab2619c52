/*
 * A dialog that prints one chart on one page through the print-preview component, with margins,
 * orientation and optional centring, printed date and page number. TPrintChartSettings moves these
 * choices between the user's print settings key and the widgets: Prepare loads them into the form,
 * and Execute stores them again when the dialog is accepted. Preview and Print both rebuild the
 * page from the current widget values with BuildPage, then hand the recorded page to the shared
 * print job. The chart and its size are only pointed at, so the caller's chart must outlive
 * Execute.
 */
#include "output/ui/PrintChartForm.h"

#include "core/language/KZRWLang.h"
#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"
#include "core/ui/DialogParts.h"
#include "core/ui/PlainLabel.h"
#include "core/ui/HeaderBand.h"
#include "core/ui/HelpAsk.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/ShellUtilUi.h"
#include "output/chart/Chart.h"
#include "output/preview/PrintPreview.h"
#include "output/ui/PreviewForm.h"
#include "output/ui/PrintJob.h"
#include "output/ui/PrintSettings.h"
#include "output/ui/PrinterChoice.h"
#include "platform/settings/Registry.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace qm {

namespace {

// Each margin box accepts 50 to 300 and starts at 50 until ShowSettings puts the stored value in.
QSpinBox* MarginEdit(const char* name, QWidget* parent) {
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setRange(50, 300);
    edit->setValue(50);
    return edit;
}

// Plain text keeps Qt from treating a title that looks like markup as rich text.
QLabel* BoldPlainLabel(const char* name, QWidget* parent) {
    QLabel* label = MakeDialogLabel(QString(), name, parent);
    label->setTextFormat(Qt::PlainText); // chart titles hold folder names
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// Values the registry does not supply keep the member defaults: 50 for each margin and the
// options' own defaults.
TPrintChartSettings TPrintChartSettings::Load() {
    TPrintChartSettings s;
    WithRegistryKey(RegistryRoot::CurrentUser, PrintSettingsKey(), KeyAccess::Read, [&](TRegistry& registry) {
        s.Top = registry.ReadInteger(QStringLiteral("MarginChartTop"));
        s.Bottom = registry.ReadInteger(QStringLiteral("MarginChartBottom"));
        s.Left = registry.ReadInteger(QStringLiteral("MarginChartLeft"));
        s.Right = registry.ReadInteger(QStringLiteral("MarginChartRight"));
        s.Options.Center = registry.ReadBool(QStringLiteral("ChartCenter"));
        s.Options.PageNumber = registry.ReadBool(QStringLiteral("ChartPage"));
        s.Options.Date = registry.ReadBool(QStringLiteral("ChartDate"));
    });
    return s;
}

// Writes under the same key and value names that Load reads, so a saved set comes back unchanged
// on the next run.
void TPrintChartSettings::Save() const {
    WithRegistryKey(RegistryRoot::CurrentUser, PrintSettingsKey(), KeyAccess::Write, [&](TRegistry& registry) {
        registry.WriteInteger(QStringLiteral("MarginChartTop"), Top);
        registry.WriteInteger(QStringLiteral("MarginChartBottom"), Bottom);
        registry.WriteInteger(QStringLiteral("MarginChartLeft"), Left);
        registry.WriteInteger(QStringLiteral("MarginChartRight"), Right);
        registry.WriteBool(QStringLiteral("ChartCenter"), Options.Center);
        registry.WriteBool(QStringLiteral("ChartPage"), Options.PageNumber);
        registry.WriteBool(QStringLiteral("ChartDate"), Options.Date);
    });
}

// The form lives on the stack, so it is freed when Execute returns, whatever the outcome.
bool RunPrintChartDialog(QWidget* owner, const TChart& chart, QSize size) {
    TPrintChartForm form(owner);
    TShellUtilUi::CenterForm(&form, owner);
    return form.Execute(chart, size);
}

TPrintChartForm::TPrintChartForm(QWidget* parent)
    : QDialog(parent), Preview(new TPreviewForm(this)),
      Header(new HeaderBand(Tr("Print Chart"), Tr("This tool let you print the current chart."), this)),
      TitleLabel1(BoldPlainLabel("TitleLabel1", this)), TitleLabel2(BoldPlainLabel("TitleLabel2", this)),
      PrinterLabel(MakeDialogLabel(QString(), "PrinterLabel", this)),
      SetupButton(MakeDialogButton(Tr("&Setup"), "SetupButton", this)),
      PortraitRadio(new QRadioButton(Tr("Po&rtrait"), this)),
      LandscapeRadio(new QRadioButton(Tr("&Landscape"), this)), Shape1(new QLabel(this)),
      CenterCheckBox(MakeDialogCheckBox(Tr("C&enter on page"), "CenterCheckBox", this)),
      DateCheckBox(MakeDialogCheckBox(Tr("Include printed &date"), "DateCheckBox", this)),
      PageCheckBox(MakeDialogCheckBox(Tr("Include page &number"), "PageCheckBox", this)),
      SpinEdit1(MarginEdit("SpinEdit1", this)), SpinEdit2(MarginEdit("SpinEdit2", this)),
      SpinEdit3(MarginEdit("SpinEdit3", this)), SpinEdit4(MarginEdit("SpinEdit4", this)),
      Button1(MakeDialogButton(Tr("&Help"), "Button1", this)),
      PreviewButton(MakeDialogButton(Tr("Previe&w"), "PreviewButton", this)),
      PrintButton(MakeDialogButton(Tr("&Print"), "PrintButton", this)),
      CancelButton(MakeDialogButton(Tr("&Cancel"), "CancelButton", this)) {
    // Radio and check-box states set here emit no signal yet, because the connections are made at
    // the end of the constructor.
    setObjectName(QStringLiteral("PrintChartForm"));
    setWindowTitle(Tr("Print Chart"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    PortraitRadio->setObjectName(QStringLiteral("PortraitRadio"));
    LandscapeRadio->setObjectName(QStringLiteral("LandscapeRadio"));
    PortraitRadio->setChecked(true);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setStyleSheet(QStringLiteral("background: white"));

    auto* print = new QGroupBox(Tr("Print"), this);
    auto* printGrid = new QGridLayout(print);
    printGrid->addWidget(MakeDialogLabel(Tr("Title:"), "Label1", print), 0, 0);
    printGrid->addWidget(TitleLabel1, 0, 1);
    printGrid->addWidget(TitleLabel2, 1, 1);
    printGrid->setColumnStretch(1, 1);
    auto* printer = new QGroupBox(Tr("Current Printer"), this);
    auto* printerRow = new QHBoxLayout(printer);
    printerRow->addWidget(PrinterLabel, 1);
    printerRow->addWidget(SetupButton);
    auto* orientation = new QGroupBox(Tr("Orientation"), this);
    auto* orientationGrid = new QGridLayout(orientation);
    orientationGrid->addWidget(PortraitRadio, 0, 0);
    orientationGrid->addWidget(LandscapeRadio, 1, 0);
    orientationGrid->addWidget(Shape1, 0, 1, 2, 1, Qt::AlignCenter);
    auto* options = new QGroupBox(Tr("Options"), this);
    auto* optionRows = new QVBoxLayout(options);
    for (QCheckBox* box : {CenterCheckBox, DateCheckBox, PageCheckBox})
        optionRows->addWidget(box);
    auto* margins = new QGroupBox(Tr("Margins"), this);
    auto* marginGrid = new QGridLayout(margins);
    const std::pair<const char*, QSpinBox*> edits[] = {
        {"Top:", SpinEdit1}, {"Bottom:", SpinEdit2}, {"Left:", SpinEdit3}, {"Right:", SpinEdit4}};
    int row = 0;
    for (const auto& [caption, edit] : edits) {
        // Two margins share each grid row, each taking three columns for caption, box and unit:
        // Top (row 0) uses columns 0 to 2 and Bottom (row 1) columns 3 to 5 of grid row 0; Left
        // and Right fill grid row 1 the same way.
        marginGrid->addWidget(MakePlainLabel(Tr(caption), margins), row / 2, (row % 2) * 3);
        marginGrid->addWidget(edit, row / 2, (row % 2) * 3 + 1);
        marginGrid->addWidget(MakePlainLabel(Tr("mm"), margins), row / 2, (row % 2) * 3 + 2);
        ++row;
    }

    auto* middle = new QHBoxLayout;
    middle->addWidget(orientation);
    middle->addWidget(options);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(print);
    body->addWidget(printer);
    body->addLayout(middle);
    body->addWidget(margins);
    body->addStretch(1);
    body->addLayout(MakeButtonRow(Button1, {PreviewButton, PrintButton, CancelButton}));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(Header);
    layout->addLayout(body, 1);
    setFixedSize(505, 447);

    PreviewButton->setDefault(true);
    PrinterLabel->setTextFormat(Qt::PlainText); // a PDF file's name
    // The default setup hook is installed before ApplyPrinterChoice, and tests may replace it
    // after construction.
    SetupPrinter = SetupWithPrintDialog;
    // Applies the remembered printer choice to the preview's printer before any page is built.
    ApplyPrinterChoice(*Preview->PrintPreview());
    connect(PreviewButton, &QPushButton::clicked, this, &TPrintChartForm::PreviewClick);
    connect(PrintButton, &QPushButton::clicked, this, &TPrintChartForm::PrintClick);
    connect(CancelButton, &QPushButton::clicked, this, &TPrintChartForm::reject);
    connect(Button1, &QPushButton::clicked, this,
            [this] { ShowHelpOrSay(QStringLiteral("print.htm"), Ask); });
    // toggled fires on both check and uncheck of the portrait radio, so its state alone decides
    // between portrait and landscape.
    connect(PortraitRadio, &QRadioButton::toggled, this,
            [this](bool portrait) { SetOrientation(!portrait); });
    connect(SetupButton, &QPushButton::clicked, this, &TPrintChartForm::SetupClick);
}

TPrintChartForm::~TPrintChartForm() = default;

// The outline's 32 by 44 size is swapped for landscape, and the preview component is given the
// same orientation.
void TPrintChartForm::SetOrientation(bool landscape) {
    Shape1->setFixedSize(landscape ? QSize(44, 32) : QSize(32, 44));
    Preview->PrintPreview()->SetOrientation(landscape ? poLandscape : poPortrait);
}

// Checking a radio emits toggled only when its state changes, so SetOrientation is also called
// directly to cover a printer whose orientation matches the radio already checked.
void TPrintChartForm::TakeFromPrinter() {
    TKZRPrintPreview& component = *Preview->PrintPreview();
    const bool landscape = TakePaperFromPrinter(component);
    (landscape ? LandscapeRadio : PortraitRadio)->setChecked(true);
    SetOrientation(landscape);
    PrinterLabel->setText(PrinterCaption(component));
    // Without an available printer, both buttons that would build a page stay disabled.
    PreviewButton->setEnabled(component.PrinterAvailable());
    PrintButton->setEnabled(component.PrinterAvailable());
}

void TPrintChartForm::SetupClick() {
    TKZRPrintPreview& component = *Preview->PrintPreview();
    // A cancelled setup changes nothing: the choice is neither remembered nor read back into the
    // form.
    if (!SetupPrinter(this, *component.Printer())) return;
    RememberPrinterChoice(*component.Printer());
    TakeFromPrinter();
}

void TPrintChartForm::ShowSettings(const TPrintChartSettings& s) {
    SpinEdit1->setValue(s.Top);
    SpinEdit2->setValue(s.Bottom);
    SpinEdit3->setValue(s.Left);
    SpinEdit4->setValue(s.Right);
    CenterCheckBox->setChecked(s.Options.Center);
    PageCheckBox->setChecked(s.Options.PageNumber);
    DateCheckBox->setChecked(s.Options.Date);
}

// Reads the current widget values, so it reflects edits the user has not saved yet.
TPrintChartSettings TPrintChartForm::Settings() const {
    TPrintChartSettings s;
    s.Top = SpinEdit1->value();
    s.Bottom = SpinEdit2->value();
    s.Left = SpinEdit3->value();
    s.Right = SpinEdit4->value();
    s.Options.Center = CenterCheckBox->isChecked();
    s.Options.PageNumber = PageCheckBox->isChecked();
    s.Options.Date = DateCheckBox->isChecked();
    return s;
}

// Title lines past the chart's list come back empty from value(), so a one-line title leaves the
// second label blank.
void TPrintChartForm::Prepare(const TChart& chart, QSize size) {
    FChart = &chart;
    FSize = size;
    TitleLabel1->setText(chart.Title.value(0));
    TitleLabel2->setText(chart.Title.value(1));
    TakeFromPrinter();
    // Stored settings are applied after the printer is read, because they cover margins and
    // options only, not orientation.
    ShowSettings(TPrintChartSettings::Load());
}

bool TPrintChartForm::Execute(const TChart& chart, QSize size) {
    Prepare(chart, size);
    const bool ok = exec() == QDialog::Accepted;
    // Settings are saved only on acceptance, which happens only after a print job succeeds in
    // PrintBuilt.
    if (ok) Settings().Save();
    return ok;
}

void TPrintChartForm::BuildPage() {
    // Without Prepare there is no chart, and the component keeps whatever it held.
    if (!FChart) return;
    const TPrintChartSettings s = Settings();
    TKZRPrintPreview* component = Preview->PrintPreview();
    component->Clear();
    // Units are set before the margins so the margin numbers are read as tenths of a millimetre.
    component->SetUnits(TUnits::mmLoMetric);
    component->SetPrintJobTitle(QStringLiteral("Quarrymapper Chart"));
    component->SetMarginTop(s.Top);
    component->SetMarginBottom(s.Bottom);
    component->SetMarginLeft(s.Left);
    component->SetMarginRight(s.Right);
    component->BeginDoc();
    // With no canvas the document is still ended, leaving an empty page rather than an open
    // document.
    if (QPainter* canvas = component->GetCanvas())
        DrawChartPage(*canvas, component->GetPageRect(), *FChart, FSize, s.Options,
                      QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    component->EndDoc();
    // Print is offered in the preview only when a printer is available.
    Preview->SetPrintEnabled(component->PrinterAvailable());
}

void TPrintChartForm::PrintBuilt() {
    const TPrintJob job{QStringLiteral("Quarrymapper Chart"), QStringLiteral("The chart could not be printed: %s"),
                        Tr("Print Chart")};
    // The dialog closes only when the job reports Printed; after a failure or cancel it stays open
    // for another try.
    if (RunPrintJob(this, *Preview, job, RunProgress, Ask) == TPrintOutcome::Printed) accept();
}

void TPrintChartForm::PreviewClick() {
    // Saving before previewing keeps the choices even if the preview is left without printing.
    Settings().Save();
    BuildPage();
    Preview->SelectZoom(7); // "Full Page"
    // The page is printed only when the preview closes with its OK result.
    if (Preview->Execute() == TPreviewForm::ResultOk) PrintBuilt();
}

// Print rebuilds from the current widgets without saving first; Execute saves them once the print
// job has accepted the dialog.
void TPrintChartForm::PrintClick() {
    BuildPage();
    PrintBuilt();
}

} // namespace qm
