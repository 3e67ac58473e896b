// Test main: headless Qt, no message box may block.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "support/MessageBoxRecorder.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    InstallUnexpectedMessageBoxHook();
    return RUN_ALL_TESTS();
}
