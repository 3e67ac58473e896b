// Test main of the widget tests: headless Qt, no message box may block.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "controls/DesktopSeams.h"
#include "support/MessageBoxRecorder.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    InstallDesktopSeams();
    InstallUnexpectedMessageBoxHook();
    return RUN_ALL_TESTS();
}
