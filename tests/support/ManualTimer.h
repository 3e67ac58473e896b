#pragma once
// Timers that tick only when a test says so: a command's time-out is a number
// of ticks, not a wait.

#include <vector>

#include "link/Timer.h"

class ManualTimer : public TickTimer {
public:
    void Start(int intervalMs) override {
        m_active = true;
        interval = intervalMs;
    }
    void Stop() override { m_active = false; }
    bool IsActive() const override { return m_active; }
    // One tick, if running.
    void Fire() {
        if (m_active && onTick) onTick();
    }
    int interval = 0;

private:
    bool m_active = false;
};

// While alive, every timer the program makes is a ManualTimer.
class ManualTimers {
public:
    ManualTimers();
    ~ManualTimers();
    ManualTimer* Last() const { return m_made.empty() ? nullptr : m_made.back(); }

private:
    std::vector<ManualTimer*> m_made;
};
