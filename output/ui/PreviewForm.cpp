/*
 * Builds the preview dialog around a print-preview component: a tool bar with a zoom combo box,
 * four page buttons and Print, Setup and Close buttons, the component set to letter paper in
 * LoMetric units with 60-unit margins, and a status bar of three panels. Print, Setup and Close
 * end the dialog with ResultOk, ResultRetry and ResultCancel, and the window frame, Escape and a
 * failed build also give ResultCancel. The component's change signal keeps the page text, the page
 * buttons and the recording text current. Its print-progress signal feeds the status bar and the
 * calling dialog's progress window.
 */
#include "output/ui/PreviewForm.h"

#include "core/ui/PlainLabel.h"
#include "core/language/KZRWLang.h"
#include "core/scanning/ProgressManager.h"
#include "core/scanning/ProgressWindow.h"
#include "output/preview/PrintPreview.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace qm {

namespace {

constexpr int PreviewClientWidth = 538;
constexpr int PreviewClientHeight = 449;
// Entry 5, right after the five percentages, is the first fitted zoom, "Page Width".
constexpr int PageWidthEntry = 5;
constexpr int ZoomPercents[] = {50, 100, 150, 200, 500};
// FittedZooms and FittedZoomNames run in the same order, so combo entry 5 + k uses element k of
// both.
constexpr TZoomState FittedZooms[] = {TZoomState::zsZoomToWidth, TZoomState::zsZoomToHeight,
                                      TZoomState::zsZoomToFit};
const char* const FittedZoomNames[] = {"Page Width", "Page Height", "Full Page"};

} // namespace

struct TPreviewForm::Impl {
    TKZRPrintPreview* Preview = nullptr;
    QLabel* ZoomLabel = nullptr;
    QComboBox* ZoomComboBox = nullptr;
    std::array<QToolButton*, 4> PageButtons{}; // first, previous, next, last
    QToolButton* PrintButton = nullptr;
    QToolButton* SetupButton = nullptr;
    QToolButton* CloseButton = nullptr;
    std::array<QLabel*, 3> StatusPanels{};
    IProgressWindow* ProgressWindow = nullptr;
    // This flag lets the recording text be cleared once when recording ends, not on every later
    // change, since PrintProgress writes to the same panel.
    bool ShowsRecording = false; // StatusPanel2 tells of the pages being recorded
};

TPreviewForm::TPreviewForm(QWidget* parent) : QDialog(parent), d(new Impl) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(PreviewClientWidth, PreviewClientHeight);
    // The tool bar comes first, because the layout below finds it with findChild and Retranslate
    // needs its widgets.
    BuildToolBar();
    d->Preview = new TKZRPrintPreview(this);
    d->Preview->SetUnits(TUnits::mmLoMetric);
    d->Preview->SetPaperType(TPaperType::pLetter);
    d->Preview->SetMarginLeft(60);
    d->Preview->SetMarginRight(60);
    d->Preview->SetMarginTop(60);
    d->Preview->SetMarginBottom(60);
    // The area around the pages takes the palette's button color instead of its window color.
    QPalette palette = d->Preview->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    d->Preview->setPalette(palette);
    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    for (QLabel*& panel : d->StatusPanels)
        panel = new QLabel(status);
    // Panel 0 holds the print percentage and panel 1 the page text. Panel 2 takes the remaining
    // width and holds the recording or printing text.
    d->StatusPanels[0]->setFixedWidth(50);
    d->StatusPanels[1]->setFixedWidth(150);
    status->addWidget(d->StatusPanels[0]);
    status->addWidget(d->StatusPanels[1]);
    status->addWidget(d->StatusPanels[2], 1);
    for (QLabel* panel : d->StatusPanels)
        panel->setTextFormat(Qt::PlainText);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(findChild<QToolBar*>());
    layout->addWidget(d->Preview, 1);
    layout->addWidget(status);

    connect(d->Preview, &TKZRPrintPreview::OnChange, this, &TPreviewForm::PreviewChanged);
    connect(d->Preview, &TKZRPrintPreview::OnPrintProgress, this, &TPreviewForm::PrintProgress);
    // A page that could not be recorded ends the preview; the calling dialog says why.
    connect(d->Preview, &TKZRPrintPreview::OnBuildFailed, this, [this] {
        if (isVisible()) done(ResultCancel);
    });
    // Retranslate fills the zoom combo box and calls PreviewChanged, so it must follow the
    // creation of the preview component.
    Retranslate();
    PreviewChanged();
}

TPreviewForm::~TPreviewForm() {
    delete d;
}

void TPreviewForm::BuildToolBar() {
    auto* bar = new QToolBar(this);
    d->ZoomLabel = MakePlainLabel(QString(), bar);
    d->ZoomComboBox = new QComboBox(bar);
    d->ZoomComboBox->setObjectName(QStringLiteral("ZoomComboBox"));
    d->ZoomLabel->setBuddy(d->ZoomComboBox);
    bar->addWidget(d->ZoomLabel);
    bar->addWidget(d->ZoomComboBox);
    bar->addSeparator();
    const QStyle::StandardPixmap pageIcons[] = {QStyle::SP_MediaSkipBackward, QStyle::SP_ArrowLeft,
                                                QStyle::SP_ArrowRight, QStyle::SP_MediaSkipForward};
    for (size_t i = 0; i < d->PageButtons.size(); ++i) {
        d->PageButtons[i] = new QToolButton(bar);
        d->PageButtons[i]->setIcon(style()->standardIcon(pageIcons[i]));
        // The first three page buttons are named ToolButton3 to ToolButton5, and the last is named
        // ToolButton7.
        d->PageButtons[i]->setObjectName(QStringLiteral("ToolButton%1").arg(i < 3 ? i + 3 : 7));
        bar->addWidget(d->PageButtons[i]);
        // i is captured by value, so each button passes its own index to GoToPage.
        connect(d->PageButtons[i], &QToolButton::clicked, this, [this, i] { GoToPage(int(i)); });
    }
    bar->addSeparator();
    const auto textButton = [&](const char* name, const QIcon& icon) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(icon);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->addWidget(button);
        return button;
    };
    d->PrintButton =
        textButton("PrintButton", QIcon::fromTheme(QStringLiteral("document-print"),
                                                   style()->standardIcon(QStyle::SP_DialogOkButton)));
    d->SetupButton =
        textButton("SetupButton", QIcon::fromTheme(QStringLiteral("document-properties"),
                                                   style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    bar->addSeparator();
    d->CloseButton = textButton("CloseButton", style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(d->PrintButton, &QToolButton::clicked, this, [this] { done(ResultOk); });
    connect(d->SetupButton, &QToolButton::clicked, this, [this] { done(ResultRetry); });
    connect(d->CloseButton, &QToolButton::clicked, this, [this] { done(ResultCancel); });
    // activated fires only on a user's choice, not on setCurrentIndex, so SelectZoom's own
    // setCurrentIndex does not call it again.
    connect(d->ZoomComboBox, &QComboBox::activated, this, &TPreviewForm::SelectZoom);
}

void TPreviewForm::Retranslate() {
    setWindowTitle(Tr("Print Preview"));
    d->ZoomLabel->setText(QLatin1Char(' ') + Tr("&Zoom:").trimmed() + QLatin1Char(' '));
    // clear resets the current index, so the selection is kept across the refilling. Before the
    // first filling it is -1, and the combo box stays unselected until Execute.
    const int selected = d->ZoomComboBox->currentIndex();
    d->ZoomComboBox->clear();
    for (const int percent : ZoomPercents)
        d->ZoomComboBox->addItem(QStringLiteral("%1%").arg(percent));
    for (const char* name : FittedZoomNames)
        d->ZoomComboBox->addItem(Tr(name));
    d->ZoomComboBox->setCurrentIndex(selected);
    const char* const pageHints[] = {"First Page", "Previous Page", "Next Page", "Last Page"};
    for (size_t i = 0; i < d->PageButtons.size(); ++i)
        d->PageButtons[i]->setToolTip(Tr(pageHints[i]));
    d->PrintButton->setText(Tr("Print"));
    d->PrintButton->setToolTip(Tr("Print"));
    d->SetupButton->setText(Tr("Setup"));
    d->SetupButton->setToolTip(Tr("Printer Setup"));
    d->CloseButton->setText(Tr("Close"));
    d->CloseButton->setToolTip(Tr("Close preview"));
    // The tool bar fits: none of its buttons (Close least of all) hides behind its "»".
    if (const QToolBar* bar = findChild<QToolBar*>()) {
        const int needed = bar->sizeHint().width();
        setMinimumWidth(needed);
        if (width() < needed) resize(needed, height());
    }
    // The page and status texts are translated too, so they are rebuilt here.
    PreviewChanged();
}

void TPreviewForm::changeEvent(QEvent* event) {
    // A language change at run time rebuilds every translated text.
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QDialog::changeEvent(event);
}

int TPreviewForm::Execute() {
    // Each showing starts on entry 5, "Page Width", whatever zoom was chosen before.
    SelectZoom(PageWidthEntry);
    return exec();
}

void TPreviewForm::reject() {
    // Escape and the frame's close button end with ResultCancel rather than QDialog's own rejected
    // code 0.
    done(ResultCancel);
}

TKZRPrintPreview* TPreviewForm::PrintPreview() const {
    return d->Preview;
}

void TPreviewForm::SetPrintEnabled(bool enabled) {
    d->PrintButton->setEnabled(enabled);
}

void TPreviewForm::SelectZoom(int index) {
    constexpr int percentCount = static_cast<int>(std::size(ZoomPercents));
    // An index outside the combo box is ignored, so a call made before Retranslate filled it does
    // nothing.
    if (index < 0 || index >= d->ZoomComboBox->count()) return;
    d->ZoomComboBox->setCurrentIndex(index);
    // Entries 0 to 4 set a percentage, and for index 6, 6 - 5 = 1 selects zsZoomToHeight.
    if (index < percentCount)
        d->Preview->SetZoom(ZoomPercents[index]);
    else
        d->Preview->SetZoomState(FittedZooms[index - percentCount]);
    d->Preview->setFocus();
}

void TPreviewForm::SetProgressWindow(IProgressWindow* window) {
    d->ProgressWindow = window;
}

void TPreviewForm::GoToPage(int button) {
    TKZRPrintPreview& preview = *d->Preview;
    // button indexes targets in PageButtons order: first, previous, next, last. PreviewChanged
    // disables any button whose target would lie before page 1 or after the last page.
    const int targets[] = {1, preview.CurrentPage() - 1, preview.CurrentPage() + 1,
                           preview.DocumentPageCount()};
    preview.SetCurrentPage(targets[button]);
    preview.setFocus();
}

void TPreviewForm::PreviewChanged() {
    const TKZRPrintPreview& preview = *d->Preview;
    const int page = preview.CurrentPage();
    // While the pages are still being recorded the count is the one the document will have.
    const int pages = preview.DocumentPageCount();
    // Page 0 means no page is shown, and then all four page buttons are off. On page 5 of 5, first
    // and previous are on and next and last are off.
    if (page == 0)
        d->StatusPanels[1]->setText(Tr("No Page"));
    else
        d->StatusPanels[1]->setText(TranslateFormat(QStringLiteral("Page %d of %d"), {page, pages}));
    d->PageButtons[0]->setEnabled(page > 1);
    d->PageButtons[1]->setEnabled(page > 1);
    d->PageButtons[2]->setEnabled(page > 0 && page < pages);
    d->PageButtons[3]->setEnabled(page > 0 && page < pages);
    // The text names page PageCount() + 1 of the document's count: with PageCount() 2 and 10 pages
    // it reads "Processing page 3 of 10...". Nothing shows before the first page is in.
    if (preview.Recording() && preview.PageCount() > 0) {
        d->StatusPanels[2]->setText(TranslateFormat(QStringLiteral("Processing page %d of %d..."),
                                                    {preview.PageCount() + 1, pages}));
        d->ShowsRecording = true;
    } else if (d->ShowsRecording) {
        d->StatusPanels[2]->clear();
        d->ShowsRecording = false;
    }
}

void TPreviewForm::PrintProgress(int pageNum, int progress, bool* abortIt) {
    // At 100 the printing text and the percentage are cleared. Any other value shows the page
    // being printed and the percentage, for example "Printing: Page 2 of 8..." and "40%".
    if (progress == 100) {
        d->StatusPanels[2]->clear();
        d->StatusPanels[0]->clear();
    } else {
        d->StatusPanels[2]->setText(TranslateFormat(QStringLiteral("Printing: Page %d of %d..."),
                                                    {pageNum, d->Preview->PageCount()}));
        d->StatusPanels[0]->setText(QStringLiteral("%1%").arg(progress));
    }
    IProgressWindow* window = d->ProgressWindow;
    // Without a progress window only the status bar tells of the printing, and the print cannot be
    // cancelled from here.
    if (!window) return;
    window->SetTexts(Tr("Printing..."),
                     TranslateFormat(QStringLiteral("Printing page %s"), {QString::number(pageNum)}),
                     Tr("Please wait..."));
    // The position goes through the progress manager, which scales it to the gauge.
    if (ProgressManager) ProgressManager->SetPosition(pageNum);
    // abortIt may be null, and a cancel in the progress window is passed back only through it.
    if (window->IsCancelled() && abortIt) *abortIt = true;
}

} // namespace qm
