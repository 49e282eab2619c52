/*
 * A dialog that counts the files under the chosen items, lets the user pick MD5 and/or CRC32, and
 * on Calculate runs TItemChecksums over the items through the injected progress runner. Execute
 * follows a fixed order: Prepare stores the items and shows the file count, exec waits, Calculate
 * runs only when the dialog ended with ResultOk, and then the item list is cleared. Button1Click
 * refuses an empty choice with an error message and keeps the dialog open. After a run, files that
 * could not be read and links that were not followed are reported together in one information
 * message.
 */
#include "gui/dialogs/CalculateHashForm.h"

#include "core/formatting/ConvertHelp.h"
#include "core/language/KZRWLang.h"
#include "core/ui/DialogParts.h"
#include "core/ui/HeaderBand.h"
#include "core/ui/HelpAsk.h"
#include "core/ui/MessageKinds.h"
#include "engine/columns/ItemChecksums.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int CalculateHashClientWidth = 400;

// The form's type bits are handed unchanged to TItemChecksums as its mask, so the two enums must
// agree; this assertion stops the build if they drift apart.
static_assert(int32_t{TCalculateHashForm::TypeMD5} == int32_t{TItemChecksums::TypeMD5} &&
              int32_t{TCalculateHashForm::TypeCRC32} == int32_t{TItemChecksums::TypeCRC32});

} // namespace

TCalculateHashForm::TCalculateHashForm(QWidget* parent)
    : QDialog(parent),
      Header(new HeaderBand(
          Translate(QStringLiteral("Calculate Hash/Checksum")),
          Translate(QStringLiteral("This tool will calculate hash or checksum on selected files.")), this)),
      GroupBox1(new QGroupBox(Translate(QStringLiteral("Information")), this)),
      Label1(MakeDialogLabel(Translate(QStringLiteral("Number of files to process:")), "Label1", GroupBox1)),
      FileLabel(MakeDialogLabel(QString(), "FileLabel", GroupBox1)),
      GroupBox2(new QGroupBox(Translate(QStringLiteral("Hash/Checksum type")), this)),
      Label2(MakeDialogLabel(Translate(QStringLiteral("Hash or checksum to calculate (select one or more):")),
                             "Label2", GroupBox2)),
      CheckBox1(MakeDialogCheckBox(Translate(QStringLiteral("MD5 Hash")), "CheckBox1", GroupBox2)),
      CheckBox2(MakeDialogCheckBox(Translate(QStringLiteral("CRC32 Checksum")), "CheckBox2", GroupBox2)),
      Button3(MakeDialogButton(Translate(QStringLiteral("&Help")), "Button3", this)),
      Button1(MakeDialogButton(Translate(QStringLiteral("C&alculate...")), "Button1", this)),
      Button2(MakeDialogButton(Translate(QStringLiteral("&Cancel")), "Button2", this)) {
    setObjectName(QStringLiteral("CalculateHashForm"));
    setWindowTitle(Translate(QStringLiteral("Calculate Hash/Checksum")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    CheckBox1->setChecked(true);

    auto* count = new QHBoxLayout(GroupBox1);
    count->addWidget(Label1);
    count->addWidget(FileLabel, 1);
    auto* types = new QVBoxLayout(GroupBox2);
    types->addWidget(Label2);
    types->addWidget(CheckBox1);
    types->addWidget(CheckBox2);

    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TCalculateHashForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TCalculateHashForm::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { ShowHelpOrSay(QStringLiteral("hash.htm"), Ask); });
    LayOutBandedDialog(this, Header, {GroupBox1, GroupBox2}, MakeButtonRow(Button3, {Button1, Button2}),
                       CalculateHashClientWidth);
    // Starting at zero keeps Calculate disabled until Prepare supplies a real count.
    ShowFileTotal(0);
}

void TCalculateHashForm::ShowFileTotal(int64_t total) {
    FFileTotal = total;
    FileLabel->setText(
        TranslateFormat(QString::fromLatin1(total > 1 ? "%s files" : "%s file"), {FormatBytes(total)}));
    // With no files there is nothing to compute, so Calculate stays disabled.
    Button1->setEnabled(total > 0);
}

void TCalculateHashForm::Prepare(const std::vector<TItem*>& items) {
    FItems = items;
    ShowFileTotal(TItemChecksums::CountFiles(items));
}

int TCalculateHashForm::Execute(const std::vector<TItem*>& items) {
    Prepare(items);
    // Only Button1Click ends the dialog with ResultOk; every other way out gives ResultCancel.
    const bool calculate = exec() == ResultOk;
    if (calculate) Calculate();
    FItems.clear(); // borrowed for this run only
    return calculate ? ResultOk : ResultCancel;
}

void TCalculateHashForm::reject() {
    done(ResultCancel);
}

void TCalculateHashForm::Button1Click() {
    // The check boxes combine into a bit mask: both checked gives 1|2 = 3, and only CRC32 gives 2.
    const int32_t types = (CheckBox1->isChecked() ? TypeMD5 : 0) | (CheckBox2->isChecked() ? TypeCRC32 : 0);
    if (types == 0) {
        Ask(Translate(QStringLiteral("Select at least one hash/checksum type.")),
            Translate(QStringLiteral("No type selected")), MsgKind::Error, MsgButton::OK);
        return;
    }
    // FTypes is updated only on a valid choice, so a refused click keeps the earlier selection.
    FTypes = types;
    done(ResultOk);
}

void TCalculateHashForm::Calculate() {
    TItemChecksums checksums(FTypes);
    // checksums is a local variable used inside the lambda, and its counts are read only after
    // RunProgress returns.
    RunProgress(this,
                {Translate(QStringLiteral("Calculating hash/checksum...")),
                 Translate(QStringLiteral("Processing files...")),
                 Translate(QStringLiteral("Please wait..."))},
                [&](IProgressWindow&) { checksums.Run(FItems); });
    // The counts are stored for UnreadableCount and LinkCount even when no message follows.
    FUnreadable = checksums.UnreadableCount();
    FLinks = checksums.LinkCount();
    // Those files show no checksum; say why rather than leave the user guessing.
    QStringList lines;
    // Each non-zero count adds one line. For example, 3 unreadable files and 1 link give the
    // plural file sentence and the singular link sentence, joined by a newline.
    if (FUnreadable > 0)
        lines << TranslateFormat(
            QString::fromLatin1(FUnreadable > 1 ? "%s files could not be read, so they have no hash or checksum."
                                                : "%s file could not be read, so it has no hash or checksum."),
            {FormatBytes(FUnreadable)});
    if (FLinks > 0)
        lines << TranslateFormat(
            QString::fromLatin1(FLinks > 1 ? "%s links were not followed." : "%s link was not followed."),
            {FormatBytes(FLinks)});
    // When every file was read and no link was skipped, no message appears.
    if (lines.isEmpty()) return;
    Ask(lines.join(QLatin1Char('\n')), Translate(QStringLiteral("Calculate Hash/Checksum")),
        MsgKind::Information, MsgButton::OK);
}

} // namespace qm
