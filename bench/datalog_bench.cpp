// Adding to a long data log: time of one entry in front of 10,000 entries,
// then of long received texts, each put in and drawn, with the memory it took.
// An argument limits the long texts to that many bytes (datalog_bench 1048576).
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "controls/DataLogView.h"
#include "link/DataLog.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double ResidentMb() {
    long pages = 0, resident = 0;
    // The second field of statm is resident pages, turned into bytes by the page size.
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// The most resident memory since the last ResetPeak.
double PeakMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) * 1024 / 1e6;
    return 0;
}

// Writing 5 to clear_refs resets the kernel's peak resident mark (VmHWM).
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Grows by whole parts, so the text can end up to one part longer than bytes.
std::string Repeat(const std::string& head, const std::string& part, std::size_t bytes) {
    std::string out = head;
    out.reserve(bytes);
    while (out.size() < bytes) out += part;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen unless the caller chose a platform, so it runs without a display.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // The default, 32,000,000, runs every case; a smaller limit skips the cases above it.
    const std::size_t longest = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 32000000;
    CDataLogView log;
    log.resize(1003, 565);
    log.show();
    const std::string reply =
        "#STC1:000001;TM:2612151030;PS:111111,222222;SA:1;SD:00,0,0;CP:13800138000,1;#";
    const auto t0 = Clock::now();
    // The 10,000 entries are put in before one round of drawing, so t0 to t1 is mostly insertion.
    for (int i = 0; i < 10000; ++i) log.Prepend(DataLogEntry(std::time(nullptr), reply));
    app.processEvents();
    const auto t1 = Clock::now();
    const int rounds = 100;
    for (int i = 0; i < rounds; ++i) {
        // Each round draws before the next, so the per-entry time includes painting.
        log.Prepend(DataLogEntry(std::time(nullptr), reply));
        app.processEvents();
    }
    const auto t2 = Clock::now();
    std::printf("data log: 10,000 entries in %.0f ms; one more entry (shown) %.2f ms\n", Ms(t0, t1),
                Ms(t1, t2) / rounds);

    struct Case {
        const char* what;
        std::string head;  // then `part` up to `bytes`
        std::string part;
        std::size_t bytes;
    };
    const std::string line(28 * 1024, 'x');
    const std::vector<Case> cases = {
        {"1 MB of LF", "", "\n", 1 << 20},
        {"1 MB of CR LF", "", "\r\n", 1 << 20},
        {"1 MB in one line", "", "x", 1 << 20},
        {"1 MB, a 28 KB line, then LF", line, "\n", 1 << 20},
        {"32,000,000 bytes of LF", "", "\n", 32000000},
        {"32,000,000 bytes of CR LF", "", "\r\n", 32000000},
        {"32,000,000 bytes in one line", "", "x", 32000000},
    };
    // Every case runs once with the log shown and once hidden, to split drawing from storing.
    for (const bool shown : {true, false}) {
        log.setVisible(shown);
        app.processEvents();
        for (const Case& c : cases) {
            if (c.bytes > longest) continue;
            const std::string text = Repeat(c.head, c.part, c.bytes);
            // Taken before ResetPeak so both memory figures are growth over this baseline.
            const double before = ResidentMb();
            ResetPeak();
            const auto in = Clock::now();
            log.Prepend(DataLogEntry(std::time(nullptr), text));
            app.processEvents();
            const auto drawn = Clock::now();
            const double peak = PeakMb();
            const double after = ResidentMb();
            // The next entry while the long one is still in view.
            log.Prepend(DataLogEntry(std::time(nullptr), reply));
            app.processEvents();
            const auto next = Clock::now();
            std::printf(
                "%-29s %s: in and drawn %8.1f ms, next entry %6.1f ms; memory %+7.1f MB "
                "(peak %+7.1f MB)\n",
                c.what, shown ? "shown " : "hidden", Ms(in, drawn), Ms(drawn, next), after - before,
                peak - before);
            std::fflush(stdout);
            // Out of view before the next case.
            for (int i = 0; i < 20; ++i) log.Prepend(DataLogEntry(std::time(nullptr), reply));
            app.processEvents();
        }
    }
    return 0;
}
