// Adding to a long data log: time of one entry in front of 10,000 entries.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "controls/DataLogView.h"
#include "link/ReplyEngine.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    CDataLogView log;
    log.resize(1003, 565);
    log.show();
    const std::string reply =
        "#STC1:000001;TM:2612151030;PS:111111,222222;SA:1;SD:00,0,0;CP:13800138000,1;#";
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    for (int i = 0; i < 10000; ++i) log.Prepend(DataLogEntry(std::time(nullptr), reply));
    app.processEvents();
    const auto t1 = Clock::now();
    const int rounds = 100;
    for (int i = 0; i < rounds; ++i) {
        log.Prepend(DataLogEntry(std::time(nullptr), reply));
        app.processEvents();
    }
    const auto t2 = Clock::now();
    const double fill = std::chrono::duration<double, std::milli>(t1 - t0).count();
    const double each = std::chrono::duration<double, std::milli>(t2 - t1).count() / rounds;
    std::printf("data log: 10,000 entries in %.0f ms; one more entry (shown) %.2f ms\n", fill,
                each);
    return 0;
}
