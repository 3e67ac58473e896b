#pragma once
// The modem's echo of what we wrote. Right after the write the modem sends
// the written bytes back as one line; line noise may change, lose or add any
// of them (the first one and the line end too), the modem may cut the line
// short, and it may come in several bursts. The logger's answer comes seconds
// later, in bursts of its own. So the echo is judged a line at a time, each
// line aligned with the written bytes (a byte as written scores one, one
// changed, lost or added costs one):
//
// - Its beginning: the first line of a burst, after the modem's line ends
//   and its notice "message send", that holds "AT+BJSD", or that, up to a
//   notice glued to it, is more the written bytes than not, or whose bytes
//   from there on, across line ends, begin as the written ones (by two).
//   Before that a burst is another text, and the echo may still come.
// - Its line: from its beginning to the first line end every byte is the
//   echo's, a text glued to it included. A notice glued inside the line ends
//   the echo there.
// - What goes on with it, after a line end in its burst or after a pause:
//   the next line (after at most 16 line ends) when it holds "AT+BJSD" or
//   the notice (another echo is aligned alone, so the log finds its wrap);
//   when it is the last written bytes followed by a line end; when, judged
//   whole, it bears out two more of the written bytes the echo misses (or
//   the last of them and a line end); or when the bytes from there, across
//   line ends, plainly bear them out, taken up anywhere further on. After a
//   pause inside the line, also the next written bytes as written, however
//   few. Line ends alone after a pause are its line end; the LF of a CR that
//   ended a burst is the echo's.
// - What ends it: a line end or a pause after which nothing goes on with it.
//   The notice after its line end, with up to three bytes of noise before
//   it, is the modem's too; else up to three bytes of noise after the
//   line end, to its burst's end, are its own (not after the modem's own
//   commands, which it answers at once). Everything else is another text,
//   whole: the rest of the burst, or a later burst as it came. The notice at
//   a burst's front ends it. Once it is over, a later line that plainly bears
//   out the missing bytes is still the echo's.
//
// Masks are for what a person reads (the data log, the Info box); every text
// goes to the pages as it came. The echo's bytes are masked wherever a best
// alignment puts them at or next to a password's place. In other texts the
// passwords are looked for that end beyond the last written byte the echo's
// line kept (all of them before it began, none once it kept the last): while
// its line is open, and in the burst where it ended, every one of them; else
// where a text completes one that the bytes shown before it began, or holds
// one with two of the written bytes around it as written.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "link/CommandState.h"

// Where the best alignment of a line with the written bytes last kept one of
// them: the echo's rest is taken up from there.
std::size_t LastKeptByte(const std::string& written, std::string_view line);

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
    // That text as a person may read it: the passwords masked that it may
    // hold of the echo (the header says which).
    std::string MaskPasswords(std::string text) const;

    // The written passwords as the other texts are searched for them: as many
    // characters at a time as the longest password has, with the place of
    // each, for the written bytes around it.
    struct Passwords {
        std::vector<std::string> windows;
        std::vector<std::size_t> starts;  // where each stands in the written bytes
    };

private:
    enum class Step { Awaited, Line, Ended, Over };

    bool Begins(const std::string& burst, std::size_t from, std::size_t to) const;
    // Whether the line of burst at from (after the line ends from lineEnds)
    // goes on with the echo, by the rules of the header; once the echo is
    // over, only a modem's line or one that plainly bears out its rest.
    bool IsRest(const std::string& burst, std::size_t lineEnds, std::size_t from, bool over) const;
    std::size_t TakeNotices(const std::string& burst, std::size_t from, Taken& t) const;
    // Where the modem's notice ends that follows from with no more than the
    // noise after a line end before it; 0 without one.
    std::size_t NoticeAfterNoise(const std::string& burst, std::size_t from) const;
    void Append(const std::string& burst, std::size_t from, std::size_t to, Taken& t);
    // The echo's line goes on at from.
    void TakeLine(const std::string& burst, std::size_t from, Taken& t);

    std::string m_body;          // as written, without its line end
    std::vector<bool> m_secret;  // per byte of m_body: a password's
    Passwords m_passwords;
    Passwords m_pending;  // those that end beyond the last byte its line kept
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
    // with the written bytes around it.
    bool m_junction = false;
    // The echo's line is open: from its beginning until a burst in which it
    // ended.
    bool m_masking = false;
    bool m_expected = false;  // an echo since the connection's last write
    Step m_step = Step::Over;
};
