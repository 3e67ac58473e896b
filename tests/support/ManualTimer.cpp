/*
 * Drives fake timers from one virtual clock. The factory registers each new timer with the clock,
 * and Advance fires due timers in the order of their moments. Destroying either a timer or the
 * clock unlinks it from the other.
 */
#include "support/ManualTimer.h"

#include <algorithm>
#include <memory>

ManualTimer::~ManualTimer() {
    if (!m_clock) return;
    auto& made = m_clock->m_made;
    made.erase(std::remove(made.begin(), made.end(), this), made.end());
}

void ManualTimer::Start(int intervalMs) {
    m_active = true;
    interval = intervalMs;
    m_due = (m_clock ? m_clock->m_now : 0) + std::max(intervalMs, 1);
}

ManualTimers::ManualTimers() {
    SetTickTimerFactory([this] {
        auto t = std::make_unique<ManualTimer>(this);
        m_made.push_back(t.get());
        return std::unique_ptr<TickTimer>(std::move(t));
    });
}

ManualTimers::~ManualTimers() {
    SetTickTimerFactory({});
    for (ManualTimer* t : m_made) t->m_clock = nullptr;
}

void ManualTimers::Advance(int ms) {
    const long long end = m_now + ms;
    for (;;) {
        ManualTimer* next = nullptr;
        for (ManualTimer* t : m_made)
            if (t->m_active && t->m_due <= end && (!next || t->m_due < next->m_due)) next = t;
        if (!next) break;
        m_now = next->m_due;
        // The next moment is set before Fire, so a Start called from the tick sets its own due
        // time. Intervals below 1 count as 1, which keeps the loop finite.
        next->m_due += std::max(next->interval, 1);
        next->Fire();  // may start, stop or destroy timers
    }
    m_now = end;
}
