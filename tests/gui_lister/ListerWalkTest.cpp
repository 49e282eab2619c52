// The lister's walk without a window: which rows a mode takes through the caller's search
// and the lister's own filter, how deep it goes, and that a stop ends it.
#include "ListerTestSupport.h"

#include "engine/search/ListerWalk.h"

#include <QTest>

using namespace qm;
using namespace qm::test;

class ListerWalkTest : public QObject {
    Q_OBJECT

    struct Walked {
        std::vector<TItem*> rows;
        int steps = 0; // files the search turned away
        bool finished = false;
    };
    // Runs CollectListerItems with three sinks: each kept row is appended, each file the search
    // turns away adds a step, and the stop question counts pumps. With the default of -1 it never
    // stops. With 0 the first pump gives 1 > 0 and stops at once.
    static Walked Walk(TFolderItem* folder, const TListerWalkRules& rules, int stopAfterPumps = -1) {
        Walked walked;
        int pumps = 0;
        const TListerWalkSinks sinks{[&](TItem* item) { walked.rows.push_back(item); },
                                     [&] { ++walked.steps; },
                                     [&] { return stopAfterPumps >= 0 && ++pumps > stopAfterPumps; }};
        walked.finished = CollectListerItems(folder, rules, sinks);
        return walked;
    }

  private slots:
    void searchThenOwnFilterSelectTheRows_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("search"); // names ending in "a.txt"
        QTest::addColumn<bool>("filter"); // sizes below 150
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("steps");
        // The search keeps only a.txt and sub/a.txt. The other five of the seven files (b, zero,
        // c, d, e) are turned away, so steps is 5.
        QTest::newRow("search results") << 300 << INT32_MAX << true << false << QStringList{"a", "subA"} << 5;
        // Both search hits are 100 bytes, below 150, so the own filter keeps the same rows and the
        // step count.
        QTest::newRow("search results, filtered")
            << 300 << INT32_MAX << true << true << QStringList{"a", "subA"} << 5;
        // Level 0 stays in the root. Of a, b and zero the search keeps a and turns away the other
        // two, so steps is 2.
        QTest::newRow("search results, current folder") << 300 << 0 << true << false << QStringList{"a"} << 2;
        // With no search nothing is turned away. The filter keeps a (100), zero (0) and subA
        // (100), and the root's files come before sub's.
        QTest::newRow("all files, filtered")
            << 0 << INT32_MAX << false << true << QStringList{"a", "zero", "subA"} << 0;
        // zero.txt is the tree's only empty file and its name fails the search, so there are no
        // rows and one step.
        QTest::newRow("size zero under a search") << 500 << INT32_MAX << true << false << QStringList{} << 1;
        // Only folders become rows here. With level 1 the rows are sub and deep; deeper, one level
        // further down, is left out.
        QTest::newRow("folders, one level") << 200 << 1 << false << false << QStringList{"sub", "deep"} << 0;
    }
    void searchThenOwnFilterSelectTheRows() {
        QFETCH(int, mode);
        QFETCH(int, level);
        QFETCH(bool, search);
        QFETCH(bool, filter);
        QFETCH(QStringList, rows);
        QFETCH(int, steps);
        ListEnvironment environment;
        ListerTree tree;
        // Maps the row names used in the data to the tree's items, so expected rows can be built
        // in order.
        const std::map<QString, TItem*> byName = {
            {"a", tree.a}, {"zero", tree.zero}, {"subA", tree.subA}, {"sub", tree.sub}, {"deep", tree.deep}};
        TListerWalkRules rules;
        rules.Mode = mode;
        rules.LevelLimit = level;
        if (search)
            rules.SearchFilter = [](TItem* item) {
                return item->GetName().endsWith(QStringLiteral("a.txt"));
            };
        if (filter) rules.OwnFilter = [](TItem* item) { return item->GetSize() < 150; };
        std::vector<TItem*> expected;
        for (const QString& name : rows)
            expected.push_back(byName.at(name));
        const Walked walked = Walk(tree.Root(), rules);
        QCOMPARE(walked.rows, expected);
        QCOMPARE(walked.steps, steps);
        QVERIFY(walked.finished);
    }

    // A stop at the first pump ends the walk with the rows found so far.
    void aStopEndsTheWalk() {
        ListEnvironment environment;
        ListerTree tree;
        for (int i = 0; i < 250; ++i) {
            // Puts 250 one-byte files in sub, more than the walk gathers before it first asks
            // whether to stop.
            TFileItem* file = NewFileItem(tree.sub, "f" + std::to_string(i), 1, false, 0);
            tree.sub->AddChild(file);
        }
        TListerWalkRules rules;
        const Walked walked = Walk(tree.Root(), rules, 0);
        QVERIFY(!walked.finished);
        // 100 rows have been found when the first pump comes and the stop ends the walk.
        QCOMPARE(walked.rows.size(), size_t{100});
    }

    // The deepest tree a scan or a saved scan can give is walked to its bottom.
    void aVeryDeepTreeIsWalked() {
        ListEnvironment environment;
        ListerTree tree;
        TFolderItem* folder = tree.deeper;
        // deeper is the third folder below the root, so the chain goes on from depth 4 up to
        // kMaxItemDepth - 1.
        for (int depth = 4; depth < kMaxItemDepth; ++depth) {
            auto* child = TItem::Create<TFileFolderItem>("d", folder);
            folder->AddChild(child);
            folder = child;
        }
        folder->AddChild(NewFileItem(folder, "bottom.txt", 1, false, 0));
        TListerWalkRules rules;
        const Walked walked = Walk(tree.Root(), rules);
        // With default rules only files are rows: the tree's seven files plus bottom.txt make 8,
        // and the deepest comes last.
        QCOMPARE(walked.rows.size(), size_t{8});
        QCOMPARE(walked.rows.back()->GetName(), QStringLiteral("bottom.txt"));
    }
};

QM_TEST_MAIN(ListerWalkTest)
#include "ListerWalkTest.moc"
