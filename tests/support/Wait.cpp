/*
 * Keeps the Qt event loop turning while a test waits.
 */
#include "support/Wait.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Events run before each check, so a zero timeout still returns true when the events
        // already queued satisfy the condition.
        QCoreApplication::processEvents();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ProcessPendingEvents() { QCoreApplication::processEvents(); }
