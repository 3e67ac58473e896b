#pragma once
// A repeating timer behind a seam, so tests drive command time-outs by ticks
// instead of waiting for them.

#include <functional>
#include <memory>

class TickTimer {
public:
    virtual ~TickTimer() = default;
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;

    std::function<void()> onTick;
};

// Makes the timers of the program (QTimer unless a test installed another).
std::unique_ptr<TickTimer> MakeTickTimer();
using TickTimerFactory = std::function<std::unique_ptr<TickTimer>()>;
void SetTickTimerFactory(TickTimerFactory factory);  // empty restores QTimer
