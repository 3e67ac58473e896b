#pragma once
// Random conversations on the modem link, as line noise and the modem may
// make them: a command is written, the modem sends its echo back (bytes
// changed, lost or added, one at a time or in runs of up to 8, the line end
// too; cut at any length with or without a line end; split into bursts
// anywhere; its notice "message send" before or after; or no echo at all),
// then the logger's answer (some hold the passwords' digits) comes in a burst
// of its own or glued to the last one. Each case is run through the reply
// dispatch and compared with the same answer on the direct link.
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
    std::string command;  // the device command (the modem's own: as written)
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
    bool none = false;       // no echo: the notice alone, or nothing
    // Whether the answer lies within the rule's reach by the rule's own
    // measures (link/ModemEcho.h), worked out from where each byte came: a
    // check that the code does what its rule says, not a proof that no
    // other rule could do better. Else why not:
    // - EchoLine: a line of the echo bears out too little of what was written;
    // - NoiseAfter: more noise follows its line end in its burst;
    // - AnswerBearsOut: the answer bears out the written bytes the echo misses;
    // - GluedInLine: the answer is glued to the echo's line, no line end between;
    // - GluedShort: the answer is no more than the noise after the line end may be.
    enum class Reach { Within, EchoLine, NoiseAfter, AnswerBearsOut, GluedInLine, GluedShort };
    static constexpr int kReaches = 6;
    Reach reach = Reach::Within;
    bool Within() const { return reach == Reach::Within; }
    std::vector<std::string> passwords;
};

// What a case came to, against the same answer alone on the direct link.
struct EchoVerdict {
    // A password that the data log or the Info box shows more often than
    // they show it for the answer on the direct link.
    bool passwordShown = false;
    // The answer alone handled, with the result, the forwards and the
    // write-backs it has on the direct link.
    bool readRight = false;
    // Read right, but the log or the Info box shows the answer otherwise
    // than on the direct link (masked).
    bool masked = false;
    std::string log;    // the data log's texts, oldest first
    std::string trace;  // what each burst did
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
    Count ownBurst[4];   // in a burst of its own
    Count ownWithin[4];  // of those, within the rule's reach
    Count glued[4];      // glued to the last burst
    Count gluedWithin[4];
    // Answers read wrong, by EchoCase::Reach: [0] in a burst of their own,
    // [1] glued.
    long wrongWhy[2][EchoCase::kReaches] = {};
    // Answers in a burst of their own read right whose log shows them
    // masked, by the echo: none, whole (not cut), cut.
    Count masked[3];
    static long Sum(const Count (&c)[4], long Count::*field) {
        return c[0].*field + c[1].*field + c[2].*field + c[3].*field;
    }
};

// One random case.
EchoCase MakeEchoCase(std::uint32_t seed);
// Runs one case through a transaction and the dispatch.
EchoVerdict RunEchoCase(const EchoCase& c);

// Runs cases seeds first .. first + count - 1; report hears each case that
// showed a password, read its answer wrong or showed it masked.
using EchoReport = std::function<void(const EchoCase&, const EchoVerdict&)>;
EchoFigures RunEchoFuzz(std::uint32_t first, long count, const EchoReport& report = {});

// What a reach is called in a report.
const char* Name(EchoCase::Reach reach);
// A case as C++ literals, for a report.
std::string Describe(const EchoCase& c);
