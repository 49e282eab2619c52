// Qt Test classes of one test folder share one program: each file ends with
// QM_TEST_MAIN(Class) instead of QTEST_MAIN(Class), which registers the class under its name,
// and the folder's program (QtTestGroupMain.cpp) runs the class named first on its command
// line. CTest starts the program once per class, so every class still has a process, an
// application object and settings of its own, while the folder compiles and links once.
#pragma once

#include <QTest>

namespace qm::test {

// Runs one test class as its own QTEST_MAIN would: (argc, argv) as the program's main gets them.
using QtTestRunner = int (*)(int argc, char** argv);

// Records a class's runner; false (after a message) when the name is taken already.
bool RegisterQtTest(const char* name, QtTestRunner run);

// The runner of a class, or none.
QtTestRunner FindQtTest(const char* name);

// Every registered name, sorted, for the program's usage message.
QStringList QtTestNames();

// One flag per registered class: keyed by the class type, so that files combined into one
// translation unit (unity builds) never define the same name twice.
template <typename TestObject>
extern const bool QtTestRegistered;

} // namespace qm::test

// The body is the expansion of QTEST_MAIN (Qt 6.4, qtest.h) with Qt's own setup macros, so
// that each file keeps the application class its Qt modules choose (QApplication for widget
// tests), the 96 dpi attribute and its source folder for QFINDTESTDATA (__FILE__ and the build
// folder of this file, not of the shared main).
#define QM_TEST_MAIN(TestObject)                                                                  \
    template <>                                                                                   \
    const bool qm::test::QtTestRegistered<TestObject> =                                          \
        qm::test::RegisterQtTest(#TestObject, [](int argc, char** argv) -> int {                  \
            TESTLIB_SELFCOVERAGE_START(#TestObject)                                               \
            QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                    \
            QTEST_MAIN_SETUP()                                                                    \
            TestObject tc;                                                                        \
            QTEST_SET_MAIN_SOURCE_PATH                                                            \
            return QTest::qExec(&tc, argc, argv);                                                 \
        });

// For a class that tests the program's own application class: it runs under an Application
// made from the command line, with nothing else set up.
#define QM_TEST_MAIN_APP(TestObject, Application)                                                 \
    template <>                                                                                   \
    const bool qm::test::QtTestRegistered<TestObject> =                                          \
        qm::test::RegisterQtTest(#TestObject, [](int argc, char** argv) -> int {                  \
            Application app(argc, argv);                                                          \
            TestObject tc;                                                                        \
            return QTest::qExec(&tc, argc, argv);                                                 \
        });
