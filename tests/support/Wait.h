#pragma once
// Received texts reach their owner through the Qt event loop, so a test that
// waits for one must keep that loop running.

#include <functional>

// Runs the event loop until condition holds or timeoutMs passes; returns
// whether it held.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 2000);

// Handles the events already queued, without waiting for more.
void ProcessPendingEvents();
