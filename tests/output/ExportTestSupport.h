// Shared set-up of the export tests: a small tree built in memory, pinned locale and clock,
// a scratch folder, a progress window that cancels on demand and analyzer rows.
#pragma once

#include "core/scanning/ProgressManager.h"
#include "engine/analyzer/AnalyzerRowView.h"
#include "engine/columns/ColumnGroup.h"
#include "engine/EngineTestSupport.h"
#include "output/export/ExportData.h"
#include "output/OutputTestUtil.h"

#include <QDir>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace qm::test {

// 15/03/2023 12:00:00
inline TDateTime FixedNow() {
    return 45000.5;
}

// Cancels at the given cancel test (counted from 1); never when 0.
class CancellingWindow : public TUnseenProgressWindow {
  public:
    explicit CancellingWindow(int cancelAt) : FCancelAt(cancelAt) {}
    void SetModalResult(int result) override { ModalResult = result; }
    bool IsCancelled() const override { return FCancelAt > 0 && ++FTests >= FCancelAt; }
    int ModalResult = 0;

  private:
    int FCancelAt;
    mutable int FTests = 0;
};

// An analyzer report row as the catalogue reads it.
class FakeAnalyzerRow : public TAnalyzerRowView {
  public:
    FakeAnalyzerRow(QString caption, int64_t count, int64_t size, double countPercent, double sizePercent,
                    bool total = false, bool separator = false)
        : FCaption(std::move(caption)), FCount(count), FSize(size), FCountPercent(countPercent),
          FSizePercent(sizePercent), FTotal(total), FSeparator(separator) {}
    bool IsSeparatorRow() const override { return FSeparator; }
    bool IsTotalRow() const override { return FTotal; }
    QString RowCaption() const override { return FCaption; }
    int GroupRowCount() override { return 1; }
    int64_t RowCount(int) override { return FCount; }
    int64_t RowSize(int) override { return FSize; }
    double RowCountPercent(int) override { return FCountPercent; }
    double RowSizePercent(int) override { return FSizePercent; }

  private:
    QString FCaption;
    int64_t FCount, FSize;
    double FCountPercent, FSizePercent;
    bool FTotal, FSeparator;
};

class ExportTest : public EngineTest {
  protected:
    ExportTest() {
        ProgressManager = &FProgress;
        FRoot.reset(TItem::Create<TestRoot>("/data/"));
        FRoot->SetComplete(true);
        FFileA = AddFile(FRoot.get(), "a.txt", 1024);
        FFileB = AddFile(FRoot.get(), "b,c.txt", 512);
        FFileQ = AddFile(FRoot.get(), "q\"t.txt", 512);
        FPart = AddFolder(FRoot.get(), "part");
        AddFile(FPart, "x.bin", 2048);
        FPart->SetHasData(true);
        FRoot->RecomputeTotals();
        FRows = {FFileA, nullptr, FFileB, FFileQ, FPart};
        // Name, Size, Files, % of Parent.
        FColumns = std::make_unique<TColumnGroup>(
            nullptr, QStringLiteral("Export"),
            std::vector<int32_t>{kColName, kColSize, kColFiles, kColPercentOfParent}, -1);
        FJob.Rows = &FRows;
        FJob.Columns = FColumns.get();
        FJob.Title = QStringLiteral("Files");
        FJob.Subtitle = QStringLiteral("/data/");
        FJob.MarkPartialFolders = true;
        FJob.Now = FixedNow;
    }
    ~ExportTest() override {
        ProgressManager = nullptr;
        FRoot.reset();
    }

    QString Path(const QString& name) const { return FDir.path() + QLatin1Char('/') + name; }
    // Runs the job in the format, to the file; returns the file's bytes.
    std::string Export(const QString& format, const QString& name = QStringLiteral("out")) {
        FJob.FormatCode = format;
        FJob.FileName = Path(name);
        FJob.Run();
        return ReadBytes(FJob.FileName);
    }
    void AttachWindow(int cancelAt) {
        FWindow = std::make_unique<CancellingWindow>(cancelAt);
        FProgress.SetForm(FWindow.get());
    }

    QTemporaryDir FDir;
    TProgressManager FProgress;
    std::unique_ptr<CancellingWindow> FWindow;
    Owned<TestRoot> FRoot;
    TFileItem* FFileA = nullptr;
    TFileItem* FFileB = nullptr;
    TFileItem* FFileQ = nullptr;
    TFileFolderItem* FPart = nullptr;
    std::vector<TColumnObject> FRows;
    std::unique_ptr<TColumnGroup> FColumns;
    TExportData FJob;
};

// The lines joined with CR LF after each, as UTF-16LE or UTF-8 bytes or Windows-1252 (Latin-1
// for the texts used here).
inline std::string Utf16Lines(const QStringList& lines) {
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    return std::string(reinterpret_cast<const char*>(text.utf16()), size_t(text.size()) * 2);
}
inline std::string Utf8Lines(const QStringList& lines) {
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toStdString();
}
inline std::string AnsiLines(const QStringList& lines) {
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1().toStdString();
}

} // namespace qm::test
