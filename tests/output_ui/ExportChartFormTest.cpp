// The "Export Chart" dialog: every entry writes or copies the chart in its format, read back
// here (BMP through QImage, the metafiles by their record streams, the clipboard by its MIME
// types); failures and cancels keep the dialog open.

#include "output/ui/ExportChartForm.h"

#include "output_chart/MetafileReader.h"

#include "core/ui/MessageKinds.h"
#include "output/chart/Chart.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace qm;
using namespace qm::test;

namespace {

// Size the chart is exported at; every image read back is compared with it.
const QSize kSize(420, 300);

void SampleChart(TChart& chart) {
    // The second title line looks like markup, so it shows whether the text is kept literal on
    // screen and in the metafile.
    chart.Title = QStringList{QStringLiteral("File Type Distribution of"), QStringLiteral("<i>/srv</i>")};
    TChartSeries& bars = chart.AddSeries(TChartSeriesKind::HorizontalBar);
    bars.MarkStyle = TMarkStyle::Label;
    bars.Add(12, QStringLiteral("Text"), QColor(0x80, 0x80, 0xFF));
    bars.Add(30, QStringLiteral("Pictures"), QColor(0xFF, 0x80, 0x80));
}

// Records each message as "caption: text" and answers every one with OK.
struct Answers {
    QStringList messages;
    TAskMessage Ask() {
        // The lambda holds this, so the Answers must outlive every use of the form's Ask.
        return [this](const QString& text, const QString& caption, int, int) {
            messages << caption + QStringLiteral(": ") + text;
            return MsgResult::OK;
        };
    }
};

// An unreadable or missing file reads as empty.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ExportChartFormTest : public QObject {
    Q_OBJECT
  private slots:
    void showsTheTitleLinesAsPlainTextAndStartsOnTheFirstEntry() {
        TChart chart;
        SampleChart(chart);
        TExportChartForm form;
        // Entry 4 is chosen before Prepare to show that Prepare goes back to entry 0.
        form.EntryList()->setCurrentIndex(4);
        form.Prepare(chart, kSize);
        QCOMPARE(form.EntryList()->currentIndex(), 0);
        // Six entries: 0 to 2 write BMP, EMF and WMF files, 3 to 5 copy those formats to the
        // clipboard.
        QCOMPARE(form.EntryList()->count(), 6);
        auto* line2 = form.findChild<QLabel*>(QStringLiteral("TitleLabel2"));
        QVERIFY(line2);
        QCOMPARE(line2->text(), QStringLiteral("<i>/srv</i>"));
        // Plain text keeps "<i>" from being drawn as italics.
        QCOMPARE(line2->textFormat(), Qt::PlainText);
    }

    void filesAreWrittenInTheirFormats() {
        TChart chart;
        SampleChart(chart);
        QTemporaryDir dir;
        for (int entry : {0, 1, 2}) {
            TExportChartForm form;
            Answers answers;
            form.Ask = answers.Ask();
            const QString path = dir.filePath(QStringLiteral("chart%1").arg(entry));
            QString extension;
            // Captures the extension the form asks for, so each entry's format can be checked.
            form.AskFileName = [&](QWidget*, const TSaveFileQuestion& question) {
                extension = question.Extension;
                return path;
            };
            form.Prepare(chart, kSize);
            form.EntryList()->setCurrentIndex(entry);
            form.ExportClick();
            QCOMPARE(form.result(), int(QDialog::Accepted));
            QCOMPARE(answers.messages.size(), 1);
            QVERIFY(answers.messages[0].contains(QStringLiteral("File generated successfully!")));
            const QByteArray bytes = ReadAll(path);
            std::vector<TMetaRecord> records;
            switch (entry) {
            case 0: {
                QCOMPARE(extension, QStringLiteral("bmp"));
                QImage image;
                QVERIFY(image.loadFromData(bytes, "BMP"));
                QCOMPARE(image.size(), kSize);
                break;
            }
            case 1:
                QCOMPARE(extension, QStringLiteral("emf"));
                QVERIFY(ReadEmfRecords(bytes, records));
                // In EMF the first record is the header (type 1) and the last the end-of-file
                // record (type 14).
                QCOMPARE(records.front().Type, 1u);
                QCOMPARE(records.back().Type, 14u);
                QVERIFY(EmfTexts(records).contains(QStringLiteral("<i>/srv</i>")));
                break;
            default:
                QCOMPARE(extension, QStringLiteral("wmf"));
                // A WMF file starts with the placeable metafile key and ends with a record of type
                // 0.
                QCOMPARE(U32(bytes, 0), 0x9AC6CDD7u);
                QVERIFY(ReadWmfRecords(bytes, records));
                QCOMPARE(records.back().Type, 0u);
                QVERIFY(WmfTexts(records).contains(QStringLiteral("Pictures")));
                break;
            }
        }
    }

    void cancelledOrFailedSavesKeepTheDialogOpen() {
        TChart chart;
        SampleChart(chart);
        TExportChartForm form;
        Answers answers;
        form.Ask = answers.Ask();
        form.Prepare(chart, kSize);
        // An empty file name counts as a cancelled save: no message, and the result stays 0, the
        // dialog open.
        form.AskFileName = [](QWidget*, const TSaveFileQuestion&) { return QString(); };
        form.ExportClick();
        QVERIFY(answers.messages.isEmpty());
        QCOMPARE(form.result(), 0);
        form.AskFileName = [](QWidget*, const TSaveFileQuestion&) {
            // A folder that does not exist makes the write fail with ENOENT.
            return QStringLiteral("/nonexistent-folder/chart.bmp");
        };
        form.ExportClick();
        QCOMPARE(answers.messages.size(), 1);
        QVERIFY(answers.messages[0].contains(QStringLiteral("Unable to generate file due to a file error!")));
        // The file and the system's reason are named.
        QVERIFY2(answers.messages[0].contains(QStringLiteral("\"/nonexistent-folder/chart.bmp\"")) &&
                     answers.messages[0].contains(QString::fromLocal8Bit(std::strerror(ENOENT))),
                 qPrintable(answers.messages[0]));
        QCOMPARE(form.result(), 0);
    }

    // Each clipboard entry puts its own format and a PNG on the clipboard.
    void clipboardHoldsTheFormatAndAPng() {
        TChart chart;
        SampleChart(chart);
        // Indexed by entry - 3, one MIME type per clipboard entry.
        const char* types[] = {"image/bmp", "image/x-emf", "image/x-wmf"};
        for (int entry : {3, 4, 5}) {
            TExportChartForm form;
            Answers answers;
            form.Ask = answers.Ask();
            form.Prepare(chart, kSize);
            form.EntryList()->setCurrentIndex(entry);
            form.ExportClick();
            // On failure the recorded messages, joined by "|", give the reason.
            QVERIFY2(form.result() == int(QDialog::Accepted), qPrintable(answers.messages.join(u'|')));
            // value(0) yields an empty string when no message came, so the check fails instead of
            // reading past the list.
            QVERIFY(answers.messages.value(0).contains(QStringLiteral("Chart copied successfully!")));
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            QVERIFY(data);
            const QByteArray bytes = data->data(QString::fromLatin1(types[entry - 3]));
            QVERIFY2(!bytes.isEmpty(), types[entry - 3]);
            QImage png;
            // Each clipboard entry also carries a PNG of the same size.
            QVERIFY(png.loadFromData(data->data(QStringLiteral("image/png")), "PNG"));
            QCOMPARE(png.size(), kSize);
            std::vector<TMetaRecord> records;
            if (entry == 3) {
                QImage bmp;
                QVERIFY(bmp.loadFromData(bytes, "BMP"));
                QCOMPARE(bmp.size(), kSize);
            } else if (entry == 4) {
                QVERIFY(ReadEmfRecords(bytes, records));
                QCOMPARE(records.back().Type, 14u);
            } else {
                QCOMPARE(U32(bytes, 0), 0x9AC6CDD7u);
                QVERIFY(ReadWmfRecords(bytes, records));
            }
        }
    }
};

QM_TEST_MAIN(ExportChartFormTest)
#include "ExportChartFormTest.moc"
