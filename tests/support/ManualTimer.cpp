#include "support/ManualTimer.h"

#include <memory>

ManualTimers::ManualTimers() {
    SetTickTimerFactory([this] {
        auto t = std::make_unique<ManualTimer>();
        m_made.push_back(t.get());
        return std::unique_ptr<TickTimer>(std::move(t));
    });
}

ManualTimers::~ManualTimers() { SetTickTimerFactory({}); }
