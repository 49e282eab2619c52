/*
 * Builds the Export Chart dialog and runs its one action. ExportClick reads the chosen entry:
 * entries from CopyBitmap on hand chart data to SetClipboard, and the first three ask for a file
 * name and save through SaveChartFile. Prepare must run before ExportClick, because it stores the
 * borrowed chart and size that both branches draw from; without it a click does nothing. The entry
 * order built by Translate, the SaveKinds table and the TEntry values must stay aligned. The list
 * index serves as the table index and, once CopyBitmap is subtracted for copies, as the chart
 * format.
 */
#include "output/ui/ExportChartForm.h"

#include "core/language/KZRWLang.h"
#include "core/ui/DialogParts.h"
#include "core/ui/HeaderBand.h"
#include "core/ui/HelpAsk.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/ShellUtilUi.h"
#include "output/chart/Chart.h"
#include "output/chart/ChartExport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

namespace qm {

namespace {

// Creates the label empty, since Prepare fills it from the chart's title; both title labels are
// created bold.
QLabel* PlainLabel(const char* name, QWidget* parent, bool bold) {
    QLabel* label = MakeDialogLabel(QString(), name, parent);
    // Titles hold folder names: never rich text.
    label->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// One save entry's file-dialog filter. FilterName passes through Tr, while FilterTail and
// Extension are appended as they stand, so the first row gives the translated "Windows Bitmap"
// followed by " files (*.bmp)".
struct TSaveKind {
    const char* Extension;
    const char* FilterName;
    const char* FilterTail;
};

// Indexed by the entry number, so its rows must follow SaveBitmap, SaveEmf and SaveWmf in that
// order.
constexpr TSaveKind SaveKinds[] = {
    {"bmp", "Windows Bitmap", " files (*.bmp)"},
    {"emf", "Enhanced MetaFile", " (*.emf)"},
    {"wmf", "Windows MetaFile", " (*.wmf)"},
};

} // namespace

// The form lives on the stack, so it is freed as soon as Execute returns.
int RunExportChartDialog(QWidget* owner, const TChart& chart, QSize size) {
    TExportChartForm form(owner);
    TShellUtilUi::CenterForm(&form, owner);
    return form.Execute(chart, size);
}

TExportChartForm::TExportChartForm(QWidget* parent)
    : QDialog(parent),
      Header(new HeaderBand(Tr("Export Chart"),
                            Tr("This tool let you save the current chart in a file or copy it in "
                               "the clipboard.\nJust select the operation and type of image in "
                               "the drop down list."),
                            this)),
      TitleCaption(MakeDialogLabel(Tr("Title:"), "TitleCaption", this)),
      TitleLabel1(PlainLabel("TitleLabel1", this, true)), TitleLabel2(PlainLabel("TitleLabel2", this, true)),
      ExportLabel(MakeDialogLabel(Tr("E&xport as:"), "ExportLabel", this)), ComboBox1(new QComboBox(this)),
      Button3(MakeDialogButton(Tr("&Help"), "Button3", this)),
      Button1(MakeDialogButton(Tr("&Export..."), "Button1", this)),
      Button2(MakeDialogButton(Tr("&Cancel"), "Button2", this)) {
    setObjectName(QStringLiteral("ExportChartForm"));
    setWindowTitle(Tr("Export Chart"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ExportLabel->setBuddy(ComboBox1);
    // The default target is the system clipboard; tests can replace it after construction.
    SetClipboard = [](QMimeData* data) { QGuiApplication::clipboard()->setMimeData(data); };

    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(TitleCaption, 0, 0);
    grid->addWidget(TitleLabel1, 0, 1);
    grid->addWidget(TitleLabel2, 1, 1);
    grid->addWidget(ExportLabel, 2, 0);
    grid->addWidget(ComboBox1, 2, 1);
    grid->setColumnStretch(1, 1);
    for (QLabel* label : {TitleCaption, TitleLabel1, TitleLabel2, ExportLabel})
        label->setParent(group);
    ComboBox1->setParent(group);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(Header);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(group);
    body->addStretch(1);
    body->addLayout(MakeButtonRow(Button3, {Button1, Button2}));
    layout->addLayout(body, 1);
    setFixedSize(467, 224);

    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TExportChartForm::ExportClick);
    connect(Button2, &QPushButton::clicked, this, &TExportChartForm::reject);
    connect(Button3, &QPushButton::clicked, this,
            [this] { ShowHelpOrSay(QStringLiteral("export.htm"), Ask); });
    Translate();
}

void TExportChartForm::Translate() {
    // Keeps the current choice across the rebuild. When called from the constructor the list is
    // still empty, currentIndex is -1, and the first entry is picked.
    const int selected = ComboBox1->currentIndex();
    ComboBox1->clear();
    // The three save entries must come first and the three copies after them, matching TEntry.
    ComboBox1->addItem(Tr("Windows Bitmap File") + QStringLiteral(" (.bmp)"));
    ComboBox1->addItem(Tr("Enhanced MetaFile") + QStringLiteral(" (.emf)"));
    ComboBox1->addItem(Tr("Windows MetaFile") + QStringLiteral(" (.wmf)"));
    ComboBox1->addItem(Tr("Copy to clipboard (as Windows Bitmap)"));
    ComboBox1->addItem(Tr("Copy to clipboard (as Enhanced MetaFile)"));
    ComboBox1->addItem(Tr("Copy to clipboard (as Windows MetaFile)"));
    ComboBox1->setCurrentIndex(selected < 0 ? 0 : selected);
}

void TExportChartForm::Prepare(const TChart& chart, QSize size) {
    FChart = &chart;
    FSize = size;
    TitleLabel1->setText(chart.Title.value(0));
    TitleLabel2->setText(chart.Title.value(1));
    ComboBox1->setCurrentIndex(0);
}

int TExportChartForm::Execute(const TChart& chart, QSize size) {
    Prepare(chart, size);
    return exec() == QDialog::Accepted ? ResultOk : ResultCancel;
}

void TExportChartForm::SetBusy(bool busy) {
    for (QWidget* control : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(Button1),
                             static_cast<QWidget*>(Button2), static_cast<QWidget*>(Button3)})
        control->setEnabled(!busy);
    // The override cursor stacks, so each SetBusy(true) needs one SetBusy(false). Both branches of
    // ExportClick pair them before any message box shows, so no box appears under a wait cursor.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TExportChartForm::ExportClick() {
    if (!FChart) return;
    const int entry = ComboBox1->currentIndex();
    if (entry >= CopyBitmap) {
        SetBusy(true);
        std::unique_ptr<QMimeData> data =
            ChartMimeData(*FChart, FSize, static_cast<TChartFormat>(entry - CopyBitmap));
        const bool made = data != nullptr;
        if (made) SetClipboard(data.release()); // the clipboard owns it from here
        SetBusy(false);
        // When no data was made, nothing reaches the clipboard, the error is shown and the dialog
        // stays open.
        if (!made) {
            Ask(Tr("Clipboard copy error!"), Tr("Error"), MsgKind::Error, MsgButton::OK);
            return;
        }
        Ask(Tr("Chart copied successfully!"), Tr("Success"), MsgKind::Information, MsgButton::OK);
        accept();
        return;
    }
    // An index of -1, which only an empty list can give, falls back to the bitmap row here and in
    // the format passed below.
    const TSaveKind& kind = SaveKinds[entry < 0 ? 0 : entry];
    TSaveFileQuestion question;
    question.Caption = Tr("Save As");
    question.Filter = Tr(kind.FilterName) + QString::fromLatin1(kind.FilterTail);
    question.Extension = QString::fromLatin1(kind.Extension);
    question.OverwritePrompt = true;
    const QString path = AskFileName(this, question);
    // A cancelled save dialog leaves this dialog open for another choice.
    if (path.isEmpty()) return;
    SetBusy(true);
    QString error;
    const bool saved =
        SaveChartFile(*FChart, FSize, static_cast<TChartFormat>(entry < 0 ? 0 : entry), path, error);
    SetBusy(false);
    // After an error the dialog stays open for another try; after success accept() ends Execute
    // with ResultOk.
    if (!saved) {
        Ask(TranslateFormat(
                QStringLiteral("Unable to generate file due to a file error!\\nFilename: \"%s\"\\n"
                               "Error message: %s"),
                {path, error}),
            Tr("Error"), MsgKind::Error, MsgButton::OK);
        return;
    }
    Ask(Tr("File generated successfully!"), Tr("Success"), MsgKind::Information, MsgButton::OK);
    accept();
}

} // namespace qm
