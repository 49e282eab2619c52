// The analyzer chart over small report groups built with the engine: what each page kind
// draws (labels cut, "All others", percentages, rows left out) and what each click runs.

#include "gui/tools/analyzer/AnalyzerChartForm.h"
#include "Patience.h"
#include "core/OwnedItems.h"
#include "core/items/FolderItem.h"
#include "core/language/KZRWLang.h"
#include "engine/analyzer/AnalyzerCustomGroups.h"
#include "engine/analyzer/AnalyzerFoldGroup.h"
#include "output/chart/Chart.h"
#include "output/chart/ChartLayout.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using namespace qm;

namespace {

// A report with one row per caption; row i counts counts[i] files of 10 bytes each for
// every date kind.
std::unique_ptr<TAnalyzerDataGroup> MakeGroup(const std::vector<std::pair<QString, int64_t>>& rows) {
    auto group = std::make_unique<TAnalyzerDataGroup>(QStringLiteral("File Extension"),
                                                      QStringLiteral("File Extension Distribution"));
    for (size_t i = 0; i < rows.size(); ++i) {
        group->AddRow(int32_t(i), rows[i].first);
        for (int kind = 1; kind <= 3; ++kind)
            group->AddCountToRow(kind, int32_t(i), rows[i].second * kind, rows[i].second * 10);
    }
    return group;
}

std::vector<std::pair<QString, int64_t>> Numbered(int count) {
    std::vector<std::pair<QString, int64_t>> rows;
    for (int i = 0; i < count; ++i)
        rows.emplace_back(QStringLiteral("E%1").arg(i), 100 - i);
    return rows;
}

struct Runs {
    std::vector<TAnalyzerListerRun> seen;
    int result = 0;
    TRunAnalyzerLister Function() {
        return [this](QWidget*, const TAnalyzerListerRun& run) {
            seen.push_back(run);
            return result;
        };
    }
};

struct ChartFixture {
    explicit ChartFixture(int kind, TAnalyzerPageSettings settings = DefaultPageSettings(0)) {
        form.ReadSettings = [settings](int32_t) { return settings; };
        form.RunLister = runs.Function();
        form.resize(700, 450);
        form.SetPageKind(kind);
    }
    const TChartSeries& Series(int index = 0) const { return form.Chart().Series(index); }
    QStringList Labels(int series = 0) const {
        QStringList labels;
        for (const TChartPoint& p : Series(series).Points())
            labels << p.Label;
        return labels;
    }
    TAnalyzerChartForm form;
    Runs runs;
};

TAnalyzerPageSettings With(void (*change)(TAnalyzerPageSettings&)) {
    TAnalyzerPageSettings settings = DefaultPageSettings(0);
    change(settings);
    return settings;
}

} // namespace

class AnalyzerChartFormTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // Tree items need no tables here; only folders are looked up.
    }

    // Ten rows make ten bars; an eleventh makes an "All others" bar that carries it.
    void topTenAddsAllOthersFromTheEleventhRow() {
        for (int count : {10, 11}) {
            ChartFixture f(5);
            auto group = MakeGroup(Numbered(count));
            auto root = NewFolder(QStringLiteral("/data"));
            f.form.SetData(group.get(), root.get(), nullptr, false, root.get());
            const TChartSeries& bars = f.Series();
            QCOMPARE(bars.Count(), count);
            if (count == 11) {
                QCOMPARE(bars.Point(0).Label, Translate(QStringLiteral("All others")));
                QCOMPARE(bars.Point(0).Value, int64_t(90)); // E10 counts 90 files
            }
            // The largest row is drawn on top: the last point.
            QCOMPARE(bars.Point(bars.Count() - 1).Label, QStringLiteral("E0"));
            f.form.DropData();
            QCOMPARE(f.Series().Count(), 0);
        }
    }

    // Long captions are cut: 18 characters on bars, 14 on the pie, each followed by "...".
    void longCaptionsAreCut() {
        {
            ChartFixture f(5);
            auto group = MakeGroup(
                {{QStringLiteral("ABCDEFGHIJKLMNOPQRS"), 3}, {QStringLiteral("ABCDEFGHIJKLMNOPQR"), 2}});
            auto root = NewFolder(QStringLiteral("/data"));
            f.form.SetData(group.get(), root.get(), nullptr, false, root.get());
            QCOMPARE(f.Labels(), QStringList({QStringLiteral("ABCDEFGHIJKLMNOPQR"),
                                              QStringLiteral("ABCDEFGHIJKLMNOPQR...")}));
        }
        {
            ChartFixture f(0, With([](TAnalyzerPageSettings& s) { s.ShowPercent = false; }));
            TAnalyzerFoldGroup group;
            group.AddFolder("fifteen_chars_x", 1, 10);
            group.AddFolder("fourteen_chars", 1, 10);
            auto root = NewFolder(QStringLiteral("/data"));
            f.form.SetData(&group, root.get(), nullptr, false, root.get());
            QVERIFY(f.Labels().contains(QStringLiteral("fifteen_chars_...")));
            QVERIFY(f.Labels().contains(QStringLiteral("fourteen_chars")));
        }
    }

    // The Folders pie gathers everything beyond ten folders, whatever "Show Other" says,
    // and an empty folder labels every slice "(0%) ".
    void pieOfTwelveFoldersAndOfAnEmptyFolder() {
        for (bool showOther : {true, false}) {
            TAnalyzerPageSettings settings = DefaultPageSettings(0);
            settings.ShowOther = showOther;
            ChartFixture f(0, settings);
            TAnalyzerFoldGroup group;
            for (int i = 0; i < 12; ++i)
                group.AddFolder("sub" + std::to_string(i), 12 - i, 100);
            auto root = NewFolder(QStringLiteral("/data"));
            f.form.SetData(&group, root.get(), nullptr, false, root.get());
            QCOMPARE(f.Series().Count(), 11);
            QVERIFY(f.Series().Point(0).Label.endsWith(Translate(QStringLiteral("All others"))));
        }
        ChartFixture f(0);
        TAnalyzerFoldGroup group;
        group.AddCurrentFolder(0, 0);
        group.AddFolder("empty", 0, 0);
        auto root = NewFolder(QStringLiteral("/data"));
        f.form.SetData(&group, root.get(), nullptr, false, root.get());
        QCOMPARE(f.Series().Count(), 2);
        for (const QString& label : f.Labels())
            QVERIFY2(label.startsWith(QStringLiteral("(0%) ")), qPrintable(label));
        // A pie of zeros is drawn without slices.
        QVERIFY(LayOutChart(f.form.Chart(), QRectF(0, 0, 600, 400)).Slices.empty());
    }

    // Without "Show other items" the date page leaves out the last row, and a bar of the
    // last-write series still lists its own row with the last-write mode.
    void datePageWithoutOtherRowStillClicksTheRightRow() {
        const auto rows = Numbered(5);
        for (bool showOther : {true, false}) {
            TAnalyzerPageSettings settings = DefaultPageSettings(2);
            settings.ShowOther = showOther;
            ChartFixture f(2, settings);
            auto group = MakeGroup(rows);
            auto root = NewFolder(QStringLiteral("/data"));
            f.form.SetData(group.get(), root.get(), nullptr, false, root.get());
            const int points = showOther ? 5 : 4;
            for (int s = 0; s < 3; ++s)
                QCOMPARE(f.Series(s).Count(), points);
            // Point 0 is the bottom bar: the last row shown.
            f.form.ClickSeries(1, 0, Qt::LeftButton);
            f.form.ClickSeries(2, points - 1, Qt::LeftButton);
            f.form.ClickSeries(0, 1, Qt::LeftButton);
            QCOMPARE(f.runs.seen.size(), size_t(3));
            QCOMPARE(f.runs.seen[0].Mode, 3);
            QCOMPARE(f.runs.seen[0].Ids, std::vector<int32_t>{points - 1});
            QCOMPARE(f.runs.seen[1].Mode, 4);
            QCOMPARE(f.runs.seen[1].Ids, std::vector<int32_t>{0});
            QCOMPARE(f.runs.seen[2].Mode, 2);
            QCOMPARE(f.runs.seen[2].Ids, std::vector<int32_t>{points - 2});
            QCOMPARE(f.runs.seen[0].Group, group.get());
        }
    }

    // "All others" of a custom report lists the rows beyond the top ten (mode 10); of any
    // other report, the files in none of the top ten (mode 9).
    void allOthersClicks() {
        QString spec = QStringLiteral("Mine") + QChar(1);
        for (int i = 0; i < 12; ++i)
            spec += QStringLiteral("X%1").arg(i) + QChar(1);
        TAnalyzerCusExtGroup custom(spec);
        for (int i = 0; i < 12; ++i)
            custom.AddCountToRow(1, i, 50 - i, 10);
        auto plain = MakeGroup(Numbered(12));
        auto root = NewFolder(QStringLiteral("/data"));
        const struct {
            TAnalyzerDataGroup* group;
            int mode;
            std::vector<int32_t> ids;
        } cases[] = {{&custom, 10, {10, 11}}, {plain.get(), 9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}};
        for (const auto& c : cases) {
            ChartFixture f(7);
            f.form.SetData(c.group, root.get(), nullptr, true, root.get());
            QCOMPARE(f.Series().Count(), 11);
            f.form.ClickSeries(0, 0, Qt::LeftButton);
            QCOMPARE(f.runs.seen.size(), size_t(1));
            QCOMPARE(f.runs.seen[0].Mode, c.mode);
            QCOMPARE(f.runs.seen[0].Ids, c.ids);
            QVERIFY(f.runs.seen[0].Modeless);
        }
    }

    // Right-clicking "Current Folder" lists the analysed folder; left-clicking it does
    // nothing; left-clicking a subfolder analyses it; a lister that reports changes asks
    // for a new analysis.
    void pieClicks() {
        auto root = NewFolder(QStringLiteral("/data"));
        auto* sub = TItem::Create<TFileFolderItem>("photos", root.get());
        root->AddChild(sub);
        sub->SetComplete(true);
        root->SetComplete(true);
        TAnalyzerFoldGroup group;
        group.AddCurrentFolder(5, 500);
        group.AddFolder(sub, 3, 300); // the window keys folder rows by their item
        ChartFixture f(0);
        f.form.SetData(&group, root.get(), nullptr, false, root.get());
        std::vector<TFolderItem*> changes;
        connect(&f.form, &TAnalyzerChartForm::ChangeNode, this,
                [&](TFolderItem* folder) { changes.push_back(folder); });
        QSignalSpy refresh(&f.form, &TAnalyzerChartForm::NeedDataRefresh);
        // Sorted by count: Current Folder (5) first = the last point.
        f.form.ClickSeries(0, 1, Qt::LeftButton);
        QVERIFY(changes.empty());
        QVERIFY(f.runs.seen.empty());
        f.runs.result = -1;
        f.form.ClickSeries(0, 1, Qt::RightButton);
        QCOMPARE(f.runs.seen.size(), size_t(1));
        QCOMPARE(f.runs.seen[0].Mode, 0);
        QCOMPARE(f.runs.seen[0].Item, static_cast<TItem*>(root.get()));
        QVERIFY(f.runs.seen[0].Group == nullptr);
        QCOMPARE(refresh.count(), 1);
        f.form.ClickSeries(0, 0, Qt::LeftButton);
        QCOMPARE(changes, std::vector<TFolderItem*>{sub});
        f.form.ClickSeries(0, 0, Qt::RightButton);
        QCOMPARE(f.runs.seen.back().Item, static_cast<TItem*>(sub));
    }

    // A real mouse click on a drawn bar lists that bar's row.
    void mouseClickOnABarRunsItsRow() {
        ChartFixture f(1);
        auto group = MakeGroup(Numbered(4));
        auto root = NewFolder(QStringLiteral("/data"));
        f.form.SetData(group.get(), root.get(), nullptr, false, root.get());
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form, test::WaitLimitMs()));
        QWidget* view = f.form.ChartView();
        const TChartLayout layout = LayOutChart(f.form.Chart(), QRectF(view->rect()));
        for (const TBarShape& bar : layout.Bars) {
            QTest::mouseClick(view, Qt::LeftButton, {}, bar.Rect.center().toPoint());
            QCOMPARE(f.runs.seen.back().Mode, 2);
            // Bars put the first row on top, at the last point.
            QCOMPARE(f.runs.seen.back().Ids, std::vector<int32_t>{3 - bar.Point});
        }
        QCOMPARE(f.runs.seen.size(), size_t(4));
    }

    // The title names the report and the folder; file names stay plain text.
    void titleNamesReportAndFolder() {
        ChartFixture f(5);
        auto group = MakeGroup(Numbered(2));
        auto root = NewFolder(QStringLiteral("/data/<b>bold</b>"));
        f.form.SetData(group.get(), root.get(), nullptr, false, root.get());
        QCOMPARE(f.form.Chart().Title.value(0),
                 QStringLiteral("File Extension Distribution ") + Translate(QStringLiteral("of")));
        QCOMPARE(f.form.Chart().Title.value(1), QStringLiteral("/data/<b>bold</b>/"));
    }
};

QM_TEST_MAIN(AnalyzerChartFormTest)
#include "AnalyzerChartFormTest.moc"
