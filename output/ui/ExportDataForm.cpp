/*
 * Builds the Export Data dialog and drives one export through it. Prepare stores the borrowed
 * rows, columns and context in FJob and loads the saved choices. Button1Click copies the controls
 * into FJob and asks for the file name, then SettleAppend decides between overwrite and append,
 * and RunJob runs FJob inside the progress window. The combo index is used as the ExportFormats
 * index throughout, so the list must keep the order ExportFormats gives it. Execute saves the
 * choices and then drops the borrowed pointers, so the job object outlives a run without referring
 * to the caller's data.
 */
#include "output/ui/ExportDataForm.h"

#include "core/formatting/ConvertHelp.h"
#include "core/language/KZRWLang.h"
#include "core/ui/BusyCursor.h"
#include "core/ui/DialogParts.h"
#include "core/ui/HeaderBand.h"
#include "core/ui/HelpAsk.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/ShellUtilUi.h"
#include "output/ui/ExportFormats.h"
#include "output/ui/ExportSettings.h"
#include "platform/LosslessText.h"
#include "platform/RegularFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int ExportDataClientWidth = 445;

} // namespace

// Opens a modal save dialog. When OverwritePrompt is false the dialog does not confirm an existing
// name, which leaves that question to the caller. Returns the first selected path, or an empty
// string when the user cancels or selects nothing.
QString AskSaveFileName(QWidget* owner, const TSaveFileQuestion& question) {
    QFileDialog dialog(owner, question.Caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(question.Filter);
    dialog.setDefaultSuffix(question.Extension);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !question.OverwritePrompt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

// The dialog lives on the stack and is freed when Execute returns.
int RunExportDialog(QWidget* owner, const TExportRequest& request) {
    TExportDataForm dialog(owner);
    TShellUtilUi::CenterForm(&dialog, owner);
    return dialog.Execute(request.Mode, request.Rows, request.Columns, request.Title, request.Subtitle,
                          request.AnalyzerRows, request.ColumnContext);
}

TExportDataForm::TExportDataForm(QWidget* parent)
    : QDialog(parent),
      Header(new HeaderBand(
          Translate(QStringLiteral("Export Data")),
          Translate(QStringLiteral("This tool let you save the current list view data in a file.")) + u'\n' +
              Translate(
                  QStringLiteral("Just select the type of file to be generated and the desired options.")) +
              u'\n' +
              Translate(QStringLiteral(
                  "The data will be exported in the same order they appear in the list view.")),
          this)),
      TabControl(new QTabWidget(this)), TitleLabel1(MakeBoldPlainLabel("TitleLabel1", this)),
      TitleLabel2(MakeBoldPlainLabel("TitleLabel2", this)), ComboBox1(new QComboBox(this)),
      CheckBox1(MakeDialogCheckBox(Translate(QStringLiteral("Include &title line")), "CheckBox1", this)),
      CheckBox2(MakeDialogCheckBox(Translate(QStringLiteral("Include co&lumn headers")), "CheckBox2", this)),
      CheckBox3(
          MakeDialogCheckBox(Translate(QStringLiteral("Include t&otals (if available)")), "CheckBox3", this)),
      CheckBox4(
          MakeDialogCheckBox(Translate(QStringLiteral("Quote all data (i.e. ")) + QStringLiteral("\"data\")"),
                             "CheckBox4", this)),
      CheckBox5(MakeDialogCheckBox(
          Translate(QStringLiteral("Export empty value as ")) + QStringLiteral("\"\""), "CheckBox5", this)),
      RadioButton1(MakeDialogRadio(Translate(QStringLiteral("&bytes (B)")), "RadioButton1", this)),
      RadioButton2(MakeDialogRadio(Translate(QStringLiteral("&kilobytes (KB)")), "RadioButton2", this)),
      RadioButton3(MakeDialogRadio(Translate(QStringLiteral("&megabytes (MB)")), "RadioButton3", this)),
      RadioButton4(MakeDialogRadio(Translate(QStringLiteral("gigabytes (GB)")), "RadioButton4", this)),
      Button3(MakeDialogButton(Translate(QStringLiteral("&Help")), "Button3", this)),
      Button1(MakeDialogButton(Translate(QStringLiteral("&Export...")), "Button1", this)),
      Button2(MakeDialogButton(Translate(QStringLiteral("&Cancel")), "Button2", this)) {
    setObjectName(QStringLiteral("ExportDataForm"));
    setWindowTitle(Translate(QStringLiteral("Export Data")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    TabControl->setObjectName(QStringLiteral("TabControl"));
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Entries are added in ExportFormats order, so combo index i names ExportFormats::At(i) in
    // FillJob, SettleAppend and Button1Click.
    for (int i = 0; i < ExportFormats::Count(); ++i)
        ComboBox1->addItem(ExportFormats::ComboText(i));

    auto* exportPage = new QWidget(TabControl);
    exportPage->setObjectName(QStringLiteral("ExportPage"));
    auto* titleGrid = new QGridLayout;
    QLabel* titleCaption = MakeDialogLabel(Translate(QStringLiteral("Title:")), "Label1", exportPage);
    QLabel* formatCaption = MakeDialogLabel(Translate(QStringLiteral("E&xport as:")), "Label2", exportPage);
    formatCaption->setBuddy(ComboBox1);
    titleGrid->addWidget(titleCaption, 0, 0, Qt::AlignTop);
    titleGrid->addWidget(TitleLabel1, 0, 1);
    titleGrid->addWidget(TitleLabel2, 1, 1);
    titleGrid->addWidget(formatCaption, 2, 0);
    titleGrid->addWidget(ComboBox1, 2, 1);
    titleGrid->setColumnStretch(1, 1);
    TitleLabel1->setMinimumWidth(1); // a long path must not widen the fixed dialog
    TitleLabel2->setMinimumWidth(1);

    auto* includes = new QGroupBox(Translate(QStringLiteral("Includes")), exportPage);
    includes->setObjectName(QStringLiteral("GroupBox1"));
    auto* includesLayout = new QVBoxLayout(includes);
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3})
        includesLayout->addWidget(box);
    auto* units = new QGroupBox(Translate(QStringLiteral("Export file size in")), exportPage);
    units->setObjectName(QStringLiteral("GroupBox2"));
    auto* unitsLayout = new QVBoxLayout(units);
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        unitsLayout->addWidget(radio);
    auto* groups = new QHBoxLayout;
    groups->addWidget(includes, 1);
    groups->addWidget(units, 1);
    auto* exportLayout = new QVBoxLayout(exportPage);
    exportLayout->addLayout(titleGrid);
    exportLayout->addLayout(groups);
    exportLayout->addStretch(1);

    auto* optionsPage = new QWidget(TabControl);
    optionsPage->setObjectName(QStringLiteral("OptionsPage"));
    auto* csv = new QGroupBox(Translate(QStringLiteral("CSV Settings")), optionsPage);
    csv->setObjectName(QStringLiteral("GroupBox3"));
    auto* csvLayout = new QVBoxLayout(csv);
    csvLayout->addWidget(CheckBox4);
    csvLayout->addWidget(CheckBox5);
    auto* optionsLayout = new QVBoxLayout(optionsPage);
    optionsLayout->addWidget(csv);
    optionsLayout->addStretch(1);

    TabControl->addTab(exportPage, Translate(QStringLiteral("Export")));
    TabControl->addTab(optionsPage, Translate(QStringLiteral("Options")));

    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TExportDataForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TExportDataForm::reject);
    connect(Button3, &QPushButton::clicked, this,
            [this] { ShowHelpOrSay(QStringLiteral("export.htm"), Ask); });
    LayOutBandedDialog(this, Header, {TabControl}, MakeButtonRow(Button3, {Button1, Button2}),
                       ExportDataClientWidth);
}

// Out-of-range stored values fall back to defaults. A Type outside 0..Count()-1 selects the first
// format, and a Size outside 1..4 selects bytes. Size 3, for example, checks the third radio,
// megabytes.
void TExportDataForm::ApplySettings(const TExportSettings& settings) {
    ComboBox1->setCurrentIndex(settings.Type >= 0 && settings.Type < ExportFormats::Count() ? settings.Type
                                                                                            : 0);
    CheckBox1->setChecked(settings.Title);
    CheckBox2->setChecked(settings.Headers);
    CheckBox3->setChecked(settings.Totals);
    CheckBox4->setChecked(settings.Quote);
    CheckBox5->setChecked(settings.Empty);
    QRadioButton* unit[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    unit[settings.Size >= 1 && settings.Size <= 4 ? settings.Size - 1 : 0]->setChecked(true);
}

void TExportDataForm::Prepare(uint8_t mode, const std::vector<TColumnObject>& rows,
                              const TColumnGroup* columns, const QString& title, const QString& subtitle,
                              bool analyzerRows, const TColumnContext& columnContext) {
    FJob.Rows = &rows;
    FJob.Columns = columns;
    FJob.Title = title;
    FJob.Subtitle = subtitle;
    FJob.AnalyzerRows = analyzerRows;
    FJob.ColumnContext = columnContext;
    // Only rows from the main window's list get partial folders marked; analyzer and lister rows
    // never do.
    FJob.MarkPartialFolders = mode == ModeMainList;
    FAnalyzerRows = analyzerRows;
    // The first line ends in the translated "of", so the two labels read as one phrase with the
    // subtitle below it.
    TitleLabel1->setText(title + u' ' + Translate(QStringLiteral("of")));
    TitleLabel2->setText(subtitle);
    // Saved choices are reloaded on every run. The totals box is then enabled only for analyzer
    // rows, but its checked state still comes from the settings and is saved back even while it is
    // disabled.
    ApplySettings(TExportSettings::Load());
    CheckBox3->setEnabled(analyzerRows);
    TabControl->setCurrentIndex(0);
}

int TExportDataForm::Execute(uint8_t mode, const std::vector<TColumnObject>& rows,
                             const TColumnGroup* columns, const QString& title, const QString& subtitle,
                             bool analyzerRows, const TColumnContext& columnContext) {
    Prepare(mode, rows, columns, title, subtitle, analyzerRows, columnContext);
    // reject() finishes with ResultCancel and Button1Click with ResultOk, so any other value
    // exec() returns also counts as a cancel.
    const int result = exec() == ResultOk ? ResultOk : ResultCancel;
    SaveSettings();
    FJob.Rows = nullptr; // borrowed for this run only
    FJob.Columns = nullptr;
    FJob.ColumnContext = {};
    return result;
}

void TExportDataForm::SaveSettings() const {
    TExportSettings settings;
    settings.Type = ComboBox1->currentIndex();
    settings.Title = CheckBox1->isChecked();
    settings.Headers = CheckBox2->isChecked();
    settings.Totals = CheckBox3->isChecked();
    settings.Quote = CheckBox4->isChecked();
    settings.Empty = CheckBox5->isChecked();
    // The inverse of the mapping in ApplySettings; with no radio checked the unit is stored as 1,
    // bytes.
    settings.Size = RadioButton2->isChecked()   ? 2
                    : RadioButton3->isChecked() ? 3
                    : RadioButton4->isChecked() ? 4
                                                : 1;
    settings.Save();
}

// Escape and the close box both come here, so Execute sees ResultCancel rather than
// QDialog::Rejected.
void TExportDataForm::reject() {
    done(ResultCancel);
}

void TExportDataForm::FillJob() {
    // The format code and options are copied from the controls on each click, so the job reflects
    // what was on screen when Export was pressed.
    FJob.FormatCode = QString::fromLatin1(ExportFormats::At(ComboBox1->currentIndex()).Code);
    // Unit letters follow the radios: K, M or G for kilobytes, megabytes and gigabytes, and B when
    // bytes or nothing is checked.
    FJob.NumberUnit = RadioButton2->isChecked()   ? u'K'
                      : RadioButton3->isChecked() ? u'M'
                      : RadioButton4->isChecked() ? u'G'
                                                  : u'B';
    FJob.IncludeTitles = CheckBox1->isChecked();
    FJob.IncludeHeaders = CheckBox2->isChecked();
    FJob.IncludeTotals = CheckBox3->isChecked();
    FJob.QuoteAll = CheckBox4->isChecked();
    FJob.EmptyAsQuotes = CheckBox5->isChecked();
}

void TExportDataForm::SetControlsEnabled(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             Button1, Button2, Button3, ComboBox1, CheckBox1, CheckBox2, CheckBox4, CheckBox5, RadioButton1,
             RadioButton2, RadioButton3, RadioButton4, TabControl})
        control->setEnabled(enabled);
    // The totals box is set apart so that re-enabling the controls keeps it off for rows that are
    // not analyzer rows.
    CheckBox3->setEnabled(enabled && FAnalyzerRows);
}

bool TExportDataForm::SettleAppend(int format) {
    // Formats that always replace had their overwrite question in the save dialog, and a file that
    // does not exist needs none, so both go ahead without asking.
    if (ExportFormats::At(format).AlwaysReplaces || !QFileInfo::exists(FJob.FileName)) return true;
    const int answer =
        Ask(TranslateFormat(QStringLiteral("The file %s already exists."), {FJob.FileName}) +
                Translate(QStringLiteral("\n\n")) + Translate(QStringLiteral("Click Yes to overwrite it.")) +
                Translate(QStringLiteral("\n")) +
                Translate(QStringLiteral("Click No to append data to the file.")),
            Translate(QStringLiteral("Overwrite")), MsgKind::Warning,
            MsgButton::YesNoCancel | MsgButton::DefaultNo);
    // Yes overwrites, No (the default button) appends, and Cancel or any other answer stops the
    // export.
    if (answer == MsgResult::Yes) {
        FJob.Append = false;
        return true;
    }
    if (answer != MsgResult::No) return false;
    // Adding rows of one format to a file of another would leave a file no reader takes whole.
    // A FIFO or a device by that name is not read, since reading it could wait for ever: the
    // writer refuses it at once, with the same words as for Yes.
    const TFileHead head =
        ReadFileHead(LosslessEncode(FJob.FileName).toStdString(), ExportFormats::AppendHeadSize);
    if (!head.NotRegular() && !ExportFormats::CanAppendTo(format, QByteArray::fromStdString(head.Bytes))) {
        Ask(TranslateFormat(QStringLiteral("The file %s is not a file of the chosen type, so no data can be "
                                           "appended to it."),
                            {FJob.FileName}) +
                Translate(QStringLiteral("\n\n")) +
                Translate(QStringLiteral("Choose the type of that file, or overwrite it.")),
            Translate(QStringLiteral("Export Data")), MsgKind::Error, MsgButton::OK);
        return false;
    }
    FJob.Append = true;
    return true;
}

void TExportDataForm::RunJob() {
    // Reset first, so that a stale code from an earlier click is never reported. If the progress
    // window never runs the work, the code stays kExportNotRun and no message is shown.
    FJob.ResultCode = kExportNotRun;
    RunProgress(this,
                {Translate(QStringLiteral("Exporting...")),
                 Translate(QStringLiteral("Exporting data to")) + u' ' + ShortenPath(FJob.FileName, 55) +
                     QStringLiteral("..."),
                 Translate(QStringLiteral("Please wait..."))},
                [this](IProgressWindow&) { FJob.Run(); });
    // A finished export is reported as information; any other code the job set is shown as an
    // error, using the job's own message and caption.
    if (FJob.ResultCode == kExportDone)
        Ask(FJob.ResultMessage, FJob.ResultCaption, MsgKind::Information, MsgButton::OK);
    else if (FJob.ResultCode != kExportNotRun)
        Ask(FJob.ResultMessage, FJob.ResultCaption, MsgKind::Error, MsgButton::OK);
}

void TExportDataForm::Button1Click() {
    // FillJob runs before the save dialog, so FJob holds the chosen format and options even when
    // the user then cancels.
    FillJob();
    const int format = ComboBox1->currentIndex();
    const TExportFormat& kind = ExportFormats::At(format);
    const QString fileName =
        AskFileName(this, {Translate(QStringLiteral("Save As")), ExportFormats::FileFilter(format),
                           QString::fromLatin1(kind.Extension), kind.AlwaysReplaces});
    if (fileName.isEmpty()) return;
    // Controls stay disabled for the whole save. The BusyCursor's scope ends before they are
    // re-enabled, so the wait cursor never outlasts the work.
    SetControlsEnabled(false);
    bool finished = false;
    {
        BusyCursor busy;
        FJob.FileName = fileName;
        if (SettleAppend(format)) {
            RunJob();
            finished = FJob.ResultCode == kExportDone;
        }
    }
    SetControlsEnabled(true);
    // The dialog closes only after a finished export. A cancelled question, a refused append or a
    // failed job leave it open for another try.
    if (finished) done(ResultOk);
}

} // namespace qm
