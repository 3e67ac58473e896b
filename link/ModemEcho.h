#pragma once
// The modem's echo of what we wrote. Right after the write the modem sends
// the written bytes back as one line; line noise may change, lose or add any
// of them (the first one and the line end too), the modem may cut the line
// short, and it may come in several bursts. The logger's answer comes seconds
// later, in bursts of its own. So the echo is judged a line at a time, each
// line aligned with the written bytes (a byte as written scores one, one
// changed, lost or added costs one):
//
// - It begins in the first burst whose first line (after the modem's line
//   ends and its notice "message send") holds "AT+BJSD" or is more the front
//   of the written bytes than not; a burst before it is another text.
// - From its beginning to the first line end every byte is the echo's.
// - After a line end or a pause, the next line is the echo's rest only where
//   it bears out, as a whole, two more of the written bytes the echo still
//   misses (or the last of them and a line end); a byte changed into a line
//   end is the echo's that way. Else the echo is over, and what follows is
//   another text, handed on whole: the rest of the echo's burst, or a later
//   burst as it came. A line later on that plainly bears out the missing
//   bytes is still the echo's.
// - A few bytes of noise after its line end, to its burst's end, are its own
//   (but for the modem's own commands, which it answers at once).
//
// The echo's bytes are masked wherever a best alignment puts them at or next
// to a password's place. Until a line end has come after the echo began, the
// written passwords are masked in the other texts too; in every later text a
// password is masked that the bytes shown before it began, or that stands
// framed by the bytes written around it.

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
        std::string shown;       // the echo's bytes (and the modem's notice before it), masked
        std::size_t length = 0;  // bytes at the burst's front that are the modem's
    };
    // What the echo takes of a burst; the rest, burst.substr(length), is
    // another text, whole.
    Taken Take(const std::string& burst);
    // Whether the text after the last burst's echo may hold a written password.
    bool MasksText() const { return m_maskText || m_junction; }
    // That text with every written password masked, also one a burst cut.
    std::string MaskPasswords(std::string text) const;

    // The written passwords as the other texts are searched for them: as many
    // characters at a time as the longest password has, and each framed by
    // the bytes written around it.
    struct Passwords {
        std::vector<std::string> windows;
        std::vector<std::size_t> starts;  // where each stands in the written bytes
    };

private:
    enum class Step { Awaited, Line, Ended, Over };

    bool Begins(const std::string& burst, std::size_t from, std::size_t to) const;
    // Whether the line of burst at from (after the line ends from lineEnds)
    // is the echo's rest: judged whole, it bears out two more of the written
    // bytes (or the last of them and a line end), or plainly is the echo's;
    // once the echo is over, only the latter.
    bool IsRest(const std::string& burst, std::size_t lineEnds, std::size_t from, bool over) const;
    std::size_t TakeNotices(const std::string& burst, std::size_t from, Taken& t) const;
    void Append(const std::string& burst, std::size_t from, std::size_t to, Taken& t);
    // The echo's line goes on at from.
    void TakeLine(const std::string& burst, std::size_t from, Taken& t);

    std::string m_body;          // as written, without its line end
    std::vector<bool> m_secret;  // per byte of m_body: a password's
    Passwords m_passwords;
    Passwords m_pending;  // those the echo has not borne out yet
    std::string m_line;   // the echo's line so far, as it came (its front, for the alignment)
    std::size_t m_lineBytes = 0;  // of which the first ones are in m_line
    // The last bytes shown (of the echo masked, of a text as masked), for a
    // password a burst cut; and those before the last burst's text.
    std::string m_recent;
    std::string m_before;
    bool m_bareCr = false;    // the line ended in a CR at the burst's end
    bool m_noiseTail = true;  // noise after the line end in its burst is its own
    bool m_maskText = false;  // the last burst's text may hold a password
    // It begins with the rest of one the bytes before began, or holds one
    // framed as written.
    bool m_junction = false;
    bool m_masking = false;   // until a line end has come after the echo began
    bool m_expected = false;  // an echo since the connection's last write
    Step m_step = Step::Over;
};
