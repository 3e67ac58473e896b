#pragma once
// The modem's echo of what we wrote. The modem sends the written bytes back
// on a line of its own, in any number of bursts, at times after a line end,
// and ends the line with CR LF, CR, LF or nothing. Line noise may change,
// drop or add any of its bytes, the first one and the line end included, and
// the modem may drop the last ones.
//
// So the echo's line is found by aligning what came with what was written
// (an edit alignment: a byte as written scores, a changed, lost or added one
// costs, a CR or LF that came costs more), from the front of the line, as
// far as the written bytes bear it out. What stands at the places of the
// written passwords, or could by a near alignment, is masked. After the
// aligned bytes come the line's end, a byte of noise before it or in place
// of the LF after its CR, or another text (the logger's reply), which is
// handed on whole. A burst that ends in a few bytes no alignment bears out
// yet holds them back until the next burst tells whether they were noise
// in the echo or the front of another text.
//
// The echo is awaited from the write until its line has come whole; a text
// that comes first and is no echo (the modem's notice, the reply) ends the
// wait, one that comes after echo bytes leaves it. While the line has not
// come whole, MaskPasswords masks the written passwords in other texts.

#include <cstddef>
#include <string>
#include <vector>

#include "link/CommandState.h"

class ModemEcho {
public:
    // The text just written: its echo is awaited.
    void Expect(const std::string& written, Framing framing);
    // No echo is awaited (a new connection).
    void Reset();

    struct Taken {
        std::string shown;       // the echo's bytes as the data log shows them
        std::string held;        // bytes of earlier bursts that are another text
        std::size_t length = 0;  // bytes of the burst taken (shown or held back)
    };
    // What the echo takes of a burst; the rest, held + burst.substr(length),
    // is another text.
    Taken Take(const std::string& burst);
    // A text that came while the echo's line has not come whole, with every
    // password of the command written masked: what noise made no alignment
    // bear out may still be the echo.
    std::string MaskPasswords(std::string text) const;

private:
    enum class Step { Line, LineEnded, Over };

    std::string m_body;          // as written, without its line end
    std::vector<bool> m_secret;  // per byte of m_body: a password's
    std::string m_line;          // the echo's line so far, as it came
    std::string m_held;          // bytes after it that no alignment bears out yet
    bool m_bareCr = false;       // the line ended in a CR without its LF
    bool m_whole = false;        // the line came whole, with its end
    Step m_step = Step::Over;
};
