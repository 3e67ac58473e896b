// Test main of the core's tests: Qt Core only, no message box may be shown.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "support/MessageBoxRecorder.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    InstallUnexpectedMessageBoxHook();
    return RUN_ALL_TESTS();
}
