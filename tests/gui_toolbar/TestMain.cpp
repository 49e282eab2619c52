// One application object for every test, made before and freed after all of them, so that
// widgets, fonts and theme icons are torn down in Qt's own order.

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
