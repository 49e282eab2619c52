// Rows copied or cut in the list reach other programs through the X clipboard: the file
// URIs and the copied-files mark, read back with xclip while the list owns the clipboard.
#include "ListTestSupport.h"

#include "Patience.h"
#include "core/shell/FileUris.h"

#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace qm;
using namespace qm::test;

class XClipboardTest : public ListTestCase {
    Q_OBJECT

    // xclip's answer for the target; the event loop runs meanwhile, so the list can answer.
    // A loaded machine may be slow to start xclip: it is given the wait limit, and when it
    // never answers the test says what it saw.
    static QByteArray ReadClipboard(const QString& target) {
        QProcess xclip;
        QEventLoop loop;
        QObject::connect(&xclip, &QProcess::finished, &loop, &QEventLoop::quit);
        xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                              QStringLiteral("clipboard"), QStringLiteral("-t"), target});
        QTimer::singleShot(WaitLimitMs(), &loop, &QEventLoop::quit);
        if (xclip.state() != QProcess::NotRunning) loop.exec();
        if (xclip.state() != QProcess::NotRunning) {
            qWarning("xclip gave no answer for %s within %d ms; it wrote: %s", qPrintable(target),
                     WaitLimitMs(), xclip.readAllStandardError().constData());
            xclip.kill();
            xclip.waitForFinished();
        }
        return xclip.readAllStandardOutput();
    }

  private slots:
    void init() {
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            QSKIP("xclip is not installed");
        Start();
    }
    void cleanup() { Stop(); }

    void copyAndCutReachOtherPrograms_data() {
        QTest::addColumn<bool>("cut");
        QTest::addRow("copy") << false;
        QTest::addRow("cut") << true;
    }
    void copyAndCutReachOtherPrograms() {
        QFETCH(bool, cut);
        auto list = OpenWith({FTree->a, FTree->b});
        SelectRows(*list, {FTree->a, FTree->b});
        if (cut)
            list->CutSelected();
        else
            list->CopySelected();
        QByteArrayList paths;
        for (TItem* item : list->GetSelectedItems())
            paths << QByteArray::fromStdString(FTree->PathOf(item == FTree->a ? "a.txt" : "b.txt"));
        QCOMPARE(UriListLines(ReadClipboard(QString::fromLatin1(kUriListMime))),
                 UriListLines(UriListOfPaths(paths)));
        const QByteArray marked = ReadClipboard(QString::fromLatin1(kGnomeCopiedFilesMime));
        QVERIFY2(marked.startsWith(cut ? "cut\n" : "copy\n"), marked.constData());
        QVERIFY(marked.contains(FileUriOfPath(paths.front())));
    }
};

QTEST_MAIN(XClipboardTest)
#include "XClipboardTest.moc"
