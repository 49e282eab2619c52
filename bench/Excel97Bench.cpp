// Unicode Excel 97 export of 1,000,000 rows x 6 columns, laid out as the export engine lays
// it out (a new sheet every 65535 rows: 16 sheets), saved to a temporary file.
#include "output/spreadsheets/OutExcel2.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace qm;

static void BM_Excel97Export(benchmark::State& state)
{
    // The row count comes from the benchmark argument, 1,000,000 here.
    const int rows = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    for (auto _ : state) {
        TOutExcel2 excel;
        if (!excel.Open(dir.filePath(QStringLiteral("bench.xls"))))
            state.SkipWithError("cannot create the file");
        // Rows are numbered from 1 in each sheet.
        uint32_t row = 1;
        for (int i = 0; i < rows; ++i) {
            // Once a sheet holds rows 1 to 65535 the next row starts a new sheet: 1,000,000 rows
            // make 15 full sheets (983,025 rows) plus one of 16,975, so 16 in all.
            if (row > 65535) {
                excel.NewSheet();
                row = 1;
            }
            // The row never exceeds 65535 here, so it fits the 16-bit row index.
            const auto r = static_cast<uint16_t>(row);
            excel.WriteTextPlain(1, r, QStringLiteral("/data/projects/folder%1/file%2.dat").arg(i / 100).arg(i));
            excel.WriteNumber(2, r, i * 1024.0);
            excel.WriteNumber(3, r, i % 1000);
            excel.WriteNumber(4, r, (i % 10000) / 100.0);
            // One minute per row after day 45000, since a day is 1440 minutes.
            excel.WriteDate(5, r, 45000.0 + i / 1440.0);
            excel.WriteTextPlain(6, r, i % 2 ? QStringLiteral("Document") : QStringLiteral("Image"));
            ++row;
        }
        excel.Close();
        // Reports the sheet count so a run shows whether the sheet breaks happened.
        state.counters["sheets"] = excel.SheetNumber();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
// One iteration only, because a single export already takes seconds.
BENCHMARK(BM_Excel97Export)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
