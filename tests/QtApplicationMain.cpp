// One application object for every test, made before and freed after all of them, so that
// widgets, fonts and theme icons are torn down in Qt's own order. Listing the tests at build
// time has no display either, hence the offscreen platform when none is chosen.

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
