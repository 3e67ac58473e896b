#pragma once
// The modem's echo of what we wrote. The modem sends the written bytes back
// on a line of its own, in any number of bursts, at times after a line end,
// and ends the line with CR LF, CR, LF or nothing. Line noise may change some
// of its bytes, and it may drop the last ones.
//
// The echo begins with the first written byte at the front of a burst (after
// the modem's line ends). From there the line is the modem's up to its line
// end or, without one, up to the written length; the CR and LF after it are
// its own too. Where a byte differs from what was written, the burst's part
// of the line is weighed against the written bytes at the same places: if
// more are the same than differ, it is the echo with noise; otherwise the
// burst holds none of the echo (a cut echo ended at the pause before it) and
// is another text, whole: the logger's reply keeps its first bytes.

#include <cstddef>
#include <string>

class ModemEcho {
public:
    // The text just written: its echo is awaited.
    void Expect(const std::string& written);
    // No echo is awaited (a new connection).
    void Reset() { m_step = Step::Over; }

    struct Taken {
        std::size_t length = 0;  // bytes from the front of the burst
        std::string shown;       // those bytes as the data log shows them
    };
    // The echo at the front of a burst.
    Taken Take(const std::string& burst);

private:
    enum class Step { Body, LineEnd, Over };

    std::string m_body;       // as written, without its line end
    std::string m_shown;      // the same with its passwords masked
    std::size_t m_taken = 0;  // bytes of the echo's line so far
    Step m_step = Step::Over;
};
