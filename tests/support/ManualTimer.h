#pragma once
// Timers that tick only when a test says so: a command's time-out is a number
// of ticks, not a wait. The timers share a virtual clock that the test
// advances; each running timer fires every time its interval has passed, in
// the order of their moments.

#include <vector>

#include "link/Timer.h"

class ManualTimers;

class ManualTimer : public TickTimer {
public:
    explicit ManualTimer(ManualTimers* clock = nullptr) : m_clock(clock) {}
    ~ManualTimer() override;

    void Start(int intervalMs) override;
    void Stop() override { m_active = false; }
    bool IsActive() const override { return m_active; }
    // One tick now, if running.
    void Fire() {
        if (m_active && onTick) onTick();
    }
    int interval = 0;

private:
    friend class ManualTimers;
    ManualTimers* m_clock;
    bool m_active = false;
    long long m_due = 0;  // the clock's moment of the next tick
};

// While alive, every timer the program makes is a ManualTimer on one clock.
class ManualTimers {
public:
    ManualTimers();
    ~ManualTimers();
    ManualTimers(const ManualTimers&) = delete;
    ManualTimers& operator=(const ManualTimers&) = delete;

    // The timers made so far that still live, in the order they were made.
    ManualTimer* First() const { return m_made.empty() ? nullptr : m_made.front(); }
    ManualTimer* Last() const { return m_made.empty() ? nullptr : m_made.back(); }

    // Lets ms pass: every running timer fires as often as its interval passes.
    void Advance(int ms);
    long long Now() const { return m_now; }

private:
    friend class ManualTimer;
    std::vector<ManualTimer*> m_made;
    long long m_now = 0;
};
