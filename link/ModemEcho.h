#pragma once
// The modem's echo of what we wrote. The modem sends the written bytes back
// as they were, in any number of bursts, with a line end of its own (CR LF,
// CR, LF or none), at times after a line end. The echo is matched against
// those bytes from the first byte the modem sends back; the CR and LF that
// follow it are its own too. Where the bytes stop matching, or the echo and
// its line ends are over, what follows is no echo.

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
    std::string m_body;   // as written, without its line end
    std::string m_shown;  // the same with its passwords masked
    std::size_t m_matched = 0;
    Step m_step = Step::Over;
};
