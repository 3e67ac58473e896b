#pragma once
// Random conversations on the modem link, as line noise and the modem may
// make them: a command is written, the modem sends its echo back (bytes
// changed, lost or added, one at a time or in runs of up to 8, the line end
// too; cut at any length with or without a line end; split into bursts
// anywhere; its notice "message send" before or after), then the logger's
// answer comes in a burst of its own or glued to the last one. Each case is
// run through the reply dispatch and compared with the same answer after a
// clean echo.
//
// Used by a seeded test of the suite and by fuzz/echo_fuzz, which runs as
// many cases as it is told and prints the figures.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct EchoCase {
    std::uint32_t seed = 0;
    std::string road;  // the kind of command
    int code = 0;
    std::string written;  // as the program wrote it, line end included
    std::string echo;     // what the modem sent back, before it was split
    std::vector<int>
        origin;  // each echo byte's written place; -1 noise, -2 a line end of the modem's
    std::vector<std::string> bursts;
    std::string answer;
    bool glued = false;      // the answer ends the echo's last burst
    bool lineEnded = false;  // the echo as sent ends with a line end
    std::size_t faults = 0;  // bytes or runs changed, lost or added
    bool cut = false;        // its last bytes dropped
    // Whether any rule can tell the echo from the answer: each of its bursts
    // keeps more of the written bytes than noise changed, added or lost, and
    // the answer is not the written bytes the echo is missing.
    bool told = true;
    // Else why not: a line of the echo bears out too little of what was
    // written, more noise follows its line end, or the answer bears out the
    // written bytes the echo misses.
    enum class Tell { Yes, EchoLine, NoiseAfter, Answer };
    Tell tell = Tell::Yes;
    std::vector<std::string> passwords;
};

// What a case came to.
struct EchoVerdict {
    bool passwordShown = false;  // a whole password readable in the log or on a page
    bool readRight = false;      // the answer alone handled, as after a clean echo
    std::string log;             // the data log's texts, oldest first
    std::string trace;           // what each burst did
};

struct EchoFigures {
    struct Count {
        long cases = 0;
        long wrong = 0;
    };
    long cases = 0;
    long passwordsShown = 0;
    // Answers read wrong, by how the answer came and by the faults of the
    // echo (0 to 3).
    Count ownBurst[4];  // in a burst of its own
    Count ownTold[4];   // of those, where a rule can tell
    Count glued[4];     // glued to the last burst
    Count gluedTold[4];
    long ownWrongWhy[4] = {};  // answers of their own read wrong, by EchoCase::Tell
    static long Sum(const Count (&c)[4], long Count::*field) {
        return c[0].*field + c[1].*field + c[2].*field + c[3].*field;
    }
};

// One random case.
EchoCase MakeEchoCase(std::uint32_t seed);
// Runs one case through a transaction and the dispatch.
EchoVerdict RunEchoCase(const EchoCase& c);

// Runs cases seeds first .. first + count - 1; report hears each case that
// showed a password or read its answer wrong.
using EchoReport = std::function<void(const EchoCase&, const EchoVerdict&)>;
EchoFigures RunEchoFuzz(std::uint32_t first, long count, const EchoReport& report = {});

// A case as C++ literals, for a report.
std::string Describe(const EchoCase& c);
