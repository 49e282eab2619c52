/*
 * Checks that EventPump runs queued events on its first Pump, and that PumpNow runs them even
 * straight after another pump.
 */
#include "core/ui/EventPump.h"

#include <QTest>

using namespace qm;

class EventPumpTest : public QObject {
    Q_OBJECT

  private slots:
    void firstPumpRunsPendingEvents() {
        EventPump pump;
        bool ran = false;
        // A queued call runs only when events are processed, so ran being set shows that Pump
        // processed them.
        QMetaObject::invokeMethod(
            this, [&] { ran = true; }, Qt::QueuedConnection);
        pump.Pump();
        QVERIFY(ran);
    }

    void pumpNowAlwaysRuns() {
        EventPump pump;
        pump.PumpNow();
        bool ran = false;
        QMetaObject::invokeMethod(
            this, [&] { ran = true; }, Qt::QueuedConnection);
        pump.PumpNow();
        QVERIFY(ran);
    }
};

QM_TEST_MAIN(EventPumpTest)
#include "EventPumpTest.moc"
