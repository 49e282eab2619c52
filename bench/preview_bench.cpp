// The print preview of a long list: record every page once, show the first, flip pages.
// Pages are drawn as the list printing draws them: 6 columns of clipped text boxes, ~60 rows a
// page, in tenths of a millimetre on A4.

#include "ResidentMemory.h"
#include "output/preview/MetaFileList.h"
#include "output/preview/PrintPreview.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>


namespace {

constexpr int RowCount = 100000;
constexpr int Columns = 6;
// The screen a page is shown on: a full page on a 1080-line screen.
const QSize ScreenPage(764, 1080);

void SetUpPreview(qm::TKZRPrintPreview& preview) {
    preview.SetUnits(qm::TUnits::mmLoMetric);
    preview.SetMarginLeft(80);
    preview.SetMarginRight(80);
    preview.SetMarginTop(80);
    preview.SetMarginBottom(80);
}

// Draws rows from next on, as many as fit; returns the next row to draw.
int DrawListPage(QPainter& canvas, const QRect& page, int next) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(28);
    canvas.setFont(font);
    const int rowHeight = canvas.fontMetrics().height() + 8;
    const int columnWidth = page.width() / Columns;
    for (int y = page.top(); y + rowHeight <= page.top() + page.height() && next < RowCount;
         y += rowHeight, ++next) {
        for (int column = 0; column < Columns; ++column) {
            const QRect box(page.left() + column * columnWidth, y, columnWidth - 15, rowHeight);
            const QString text = column == 0 ? QStringLiteral("file_%1_name.dat").arg(next)
                                             : QString::number(qint64(next) * 7919 * (column + 1));
            canvas.setClipRect(box);
            canvas.fillRect(box, Qt::white);
            canvas.drawText(box, (column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, text);
        }
    }
    canvas.setClipping(false);
    return next;
}

void BuildDocument(qm::TKZRPrintPreview& preview) {
    preview.BeginDoc();
    int next = 0;
    while (true) {
        next = DrawListPage(*preview.GetCanvas(), preview.GetPageRect(), next);
        if (next >= RowCount) break;
        preview.NewPage();
    }
    preview.EndDoc();
}

void PaintPage(qm::TKZRPrintPreview& preview, int index, QImage& screen) {
    screen.fill(Qt::white);
    QPainter painter(&screen);
    preview.DrawPage(painter, index, QRectF(QPointF(0, 0), ScreenPage));
}

// Records the whole list: pages, bytes a page, and whether the store moved to its file.
void RecordAllPages(benchmark::State& state) {
    const long before = qm::bench::ResidentKiB();
    for (auto _ : state) {
        qm::TKZRPrintPreview preview;
        SetUpPreview(preview);
        BuildDocument(preview);
        state.counters["pages"] = preview.PageCount();
        state.counters["bytes_per_page"] = double(preview.Pages().StreamSize()) / preview.PageCount();
        state.counters["in_temp_file"] = preview.Pages().InTempFile();
        state.counters["spilled_MiB"] = double(preview.Pages().SpilledBytes()) / (1 << 20);
        state.counters["rss_growth_MiB"] = double(qm::bench::ResidentKiB() - before) / 1024;
    }
}

// From nothing to the first page on the screen: record page 1, paint it.
void FirstPageShown(benchmark::State& state) {
    QImage screen(ScreenPage, QImage::Format_RGB32);
    for (auto _ : state) {
        qm::TKZRPrintPreview preview;
        SetUpPreview(preview);
        preview.BeginDoc();
        DrawListPage(*preview.GetCanvas(), preview.GetPageRect(), 0);
        preview.NewPage();
        PaintPage(preview, 0, screen);
        state.PauseTiming();
        preview.EndDoc();
        state.ResumeTiming();
    }
}

// One page flip of the recorded document: read the page back, paint it.
void PageFlip(benchmark::State& state) {
    qm::TKZRPrintPreview preview;
    SetUpPreview(preview);
    BuildDocument(preview);
    QImage screen(ScreenPage, QImage::Format_RGB32);
    int page = 0;
    for (auto _ : state) {
        PaintPage(preview, page, screen);
        page = (page + 37) % preview.PageCount();
    }
    state.counters["in_temp_file"] = preview.Pages().InTempFile();
}

BENCHMARK(RecordAllPages)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FirstPageShown)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PageFlip)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
