#include "core/ui/ProgressForm.h"

#include "core/language/KZRWLang.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace qm {

namespace {

constexpr int ClientWidth = 425;
constexpr int ClientHeight = 124;
constexpr int GaugeRange = 1000;
constexpr auto TimerInterval = std::chrono::milliseconds(150);
// Text changes alone pump events no more often than this.
constexpr auto TextRefreshInterval = std::chrono::milliseconds(300);

QLabel* MakeLine(QWidget* parent, int top) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText); // paths may hold '<' and '&'
    label->setGeometry(8, top, 393, 17);
    return label;
}

} // namespace

TProgressForm::TProgressForm(QWidget* parent)
    : QDialog(parent), Panel2(new QFrame(this)), Label1(MakeLine(Panel2, 8)), Label2(MakeLine(Panel2, 28)),
      Gauge1(new QProgressBar(Panel2)),
      CancelButton(new QPushButton(Translate(QStringLiteral("&Cancel")), this)),
      FLastRefresh(std::chrono::steady_clock::now() - std::chrono::milliseconds(500)) {
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(Translate(QStringLiteral("Progress...")));
    setFixedSize(ClientWidth, ClientHeight);

    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    Panel2->setGeometry(8, 8, 409, 76);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(8, 50, 393, 18);
    Gauge1->setRange(0, GaugeRange);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(false);

    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(175, 91, 75, 25);
    CancelButton->setAutoDefault(false);
    // The hourglass covers the window while the operation runs, but not the way out of it.
    CancelButton->setCursor(Qt::ArrowCursor);
    connect(CancelButton, &QPushButton::clicked, this, &TProgressForm::reject);

    Timer1.setSingleShot(true);
    Timer1.setInterval(TimerInterval);
    connect(&Timer1, &QTimer::timeout, this, &TProgressForm::RunCallback);
}

int TProgressForm::Execute(TCallback callback, void* data) {
    Gauge1->setRange(0, GaugeRange);
    Gauge1->setValue(0);
    FCallback = std::move(callback);
    FData = data;
    FPending = true;
    const int result = exec();
    if (FError) std::rethrow_exception(std::exchange(FError, nullptr));
    return result;
}

void TProgressForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (FPending) Timer1.start(); // once: a window shown again later starts nothing
}

void TProgressForm::RunCallback() {
    FPending = false;
    FRunning = true;
    FCancelled = false;
    CancelButton->setEnabled(true);
    setCursor(Qt::WaitCursor);

    // The callback pumps events: the window may be destroyed under it, and its exceptions
    // must not unwind through the event loop.
    QPointer<TProgressForm> self(this);
    std::exception_ptr error;
    try {
        if (FCallback) FCallback(FData, *this);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self) return;

    unsetCursor();
    FRunning = false;
    FError = error;
    done(FModalResult);
}

void TProgressForm::reject() {
    if (FRunning) {
        CancelRunning();
        return;
    }
    // Closed before the operation started: it never runs.
    Timer1.stop();
    FPending = false;
    done(ResultCancel);
}

void TProgressForm::CancelRunning() {
    FCancelled = true;
    CancelButton->setEnabled(false);
    repaint();
}

void TProgressForm::SetGaugeValue(int value) {
    // The bar would repaint itself at once whenever the change shows, dozens of synchronous
    // paints (and, on a display, flushes) per run. It is drawn when events next run instead.
    if (value != Gauge1->value()) {
        Gauge1->setUpdatesEnabled(false);
        Gauge1->setValue(value);
        Gauge1->setUpdatesEnabled(true); // schedules the paint
    }
    FPump.Pump();
}

void TProgressForm::SetGaugeMax(int value) {
    Gauge1->setMaximum(value);
}

void TProgressForm::SetTexts(const QString& caption, const QString& line1, const QString& line2) {
    setWindowTitle(caption);
    Label1->setText(line1);
    Label2->setText(line2);
    const auto now = std::chrono::steady_clock::now();
    if (now - FLastRefresh > TextRefreshInterval) {
        FPump.PumpNow();
        FLastRefresh = now;
    }
}

void TProgressForm::ShowGauge(bool visible) {
    if (visible != FGaugeShown) {
        // Without the gauge the window loses its height and the button's.
        const int sign = visible ? 1 : -1;
        Gauge1->setVisible(visible);
        CancelButton->setVisible(visible);
        Panel2->resize(Panel2->width(), Panel2->height() + sign * Gauge1->height());
        setFixedSize(width(), height() + sign * (Gauge1->height() + CancelButton->height() + 3));
        FGaugeShown = visible;
    }
    FPump.PumpNow();
}

void TProgressForm::SetModalResult(int result) {
    FModalResult = result;
}

} // namespace qm
