/*
 * Makes the program's timers: an installed factory wins, else a QTimer-backed TickTimer whose
 * timeout calls onTick only when one is set. The factory is kept in a function-local static.
 */
#include "link/Timer.h"

#include <QTimer>

namespace {

class QtTickTimer : public TickTimer {
public:
    QtTickTimer() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (onTick) onTick();
        });
    }
    void Start(int intervalMs) override { m_timer.start(intervalMs); }
    void Stop() override { m_timer.stop(); }
    bool IsActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

TickTimerFactory& Factory() {
    static TickTimerFactory f;
    return f;
}

}  // namespace

std::unique_ptr<TickTimer> MakeTickTimer() {
    if (Factory()) return Factory()();
    return std::make_unique<QtTickTimer>();
}

void SetTickTimerFactory(TickTimerFactory factory) { Factory() = std::move(factory); }
