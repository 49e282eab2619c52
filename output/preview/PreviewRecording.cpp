// Recording a document page by page: the caller counts the pages, the component records the
// first at once and the others from the event loop, so a long document shows its first page
// while the rest is still being made. The pages go into the same page store as a document
// built in one go, each recorded once.
#include "output/preview/PrintPreview.h"

#include "output/preview/PrintPreviewPrivate.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <utility>

namespace qm {

namespace {

// How long one turn of the event loop may record before it lets the window answer again.
constexpr int SliceMs = 20;

} // namespace

void TKZRPrintPreview::BeginDoc(TPageSource source, int expectedPages) {
    if (d->State == StateBuilding) return;
    Clear();
    UpdateDeviceMetrics();
    d->State = StateBuilding;
    d->Source = std::move(source);
    d->ExpectedPages = std::max(0, expectedPages);
    emit OnBeginDoc();
}

bool TKZRPrintPreview::RecordNextPage() {
    if (!d->Source || d->State != StateBuilding) return false;
    bool more = false;
    QString failure;
    // Nothing a page's drawing or storing throws may leave here: this runs from the event loop.
    try {
        OpenPage();
        more = d->Source(*d->Canvas);
        ClosePage();
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    } catch (...) {
        failure = QStringLiteral("Not enough memory to create a new page");
    }
    if (!failure.isEmpty()) {
        FailRecording(failure);
        return false;
    }
    // Known after the first page: how large the whole document will be, so that a long one
    // goes to the temporary file now, not by a copy in the middle of the recording.
    if (PageCount() == 1 && d->ExpectedPages > 1) d->Pages.PlanFor(d->ExpectedPages);
    if (d->WantedPage > 0 && d->WantedPage <= PageCount()) SetCurrentPage(d->WantedPage);
    if (!more) EndRecording();
    return more;
}

void TKZRPrintPreview::RecordInBackground() {
    if (!Recording()) return;
    if (!d->RecordTimer) {
        d->RecordTimer = new QTimer(this);
        d->RecordTimer->setInterval(0);
        connect(d->RecordTimer, &QTimer::timeout, this, &TKZRPrintPreview::RecordSlice);
    }
    d->RecordTimer->start();
}

void TKZRPrintPreview::RecordSlice() {
    QElapsedTimer clock;
    clock.start();
    while (Recording() && clock.elapsed() < SliceMs)
        RecordNextPage();
    if (!Recording() && d->RecordTimer) d->RecordTimer->stop();
}

bool TKZRPrintPreview::Recording() const {
    return d->State == StateBuilding && bool(d->Source);
}

int TKZRPrintPreview::DocumentPageCount() const {
    return Recording() ? std::max(d->ExpectedPages, PageCount()) : PageCount();
}

int TKZRPrintPreview::WantedPage() const {
    return d->WantedPage;
}

void TKZRPrintPreview::EndRecording() {
    if (d->RecordTimer) d->RecordTimer->stop();
    d->Source = nullptr;
    d->ExpectedPages = 0;
    const int wanted = std::exchange(d->WantedPage, 0);
    d->State = StateIdle;
    // A document that came out shorter than counted shows its last page to one who waited.
    if (wanted > 0) SetCurrentPage(wanted);
    emit OnEndDoc();
    emit OnChange();
}

void TKZRPrintPreview::FailRecording(const QString& reason) {
    Clear();
    emit OnBuildFailed(reason);
}

} // namespace qm
