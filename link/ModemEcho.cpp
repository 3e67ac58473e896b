#include "link/ModemEcho.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "link/CommandLog.h"
#include "link/FieldRules.h"
#include "link/ReplyParse.h"

namespace {

// The alignment's scores: a byte as written, and one changed, lost or added.
constexpr int kSame = 1;
constexpr int kDiffers = -1;
// What a first line must score to begin the echo.
constexpr int kBegins = 1;
// What a line must add to the echo's score to be its rest, after a pause or
// a line end: a short answer may begin as the missing bytes do ("1" where
// "111111" is missing). And what the front of a line must bear out of them,
// taken up anywhere further on, to be plainly the echo's, whatever follows
// it: an answer's front ("#STA:" where "#STATUS#" is missing) bears out less.
constexpr int kBorneOut = 2;
constexpr int kPlainly = 5;
// The bytes beyond the written length that the alignment reads: noise can
// add no more to a line that is still the echo's.
constexpr std::size_t kLineRoom = 16;
// The most bytes of noise after the echo's line end, in its burst.
constexpr std::size_t kNoiseTail = 3;
// A password is looked for in other texts as long as the longest one: a
// longer run of password bytes (two new passwords with commas) piece by piece.
constexpr std::size_t kPasswordWindow = kLongestPassword;

// An edit alignment of the written body with the line that came; the
// body's end is free, as the modem may drop the last bytes.
class Alignment {
public:
    // With resume, the line is a later piece alone: it may take up the body
    // anywhere from there on, for nothing. With front, only its front need
    // be the body's: the line's end is free too (a text glued after it).
    Alignment(const std::string& body, std::string_view line,
              std::optional<std::size_t> resume = std::nullopt, bool front = false)
        : m_body(body), m_line(line), m_cols(line.size() + 1), m_front(front) {
        const std::size_t n = body.size();
        const int never = -4 * static_cast<int>(n + line.size()) - 8;
        m_score.resize((n + 1) * m_cols);
        for (std::size_t k = 0; k <= n; ++k)
            for (std::size_t j = 0; j < m_cols; ++j) {
                int best;
                if (j == 0 && resume) {
                    best = k >= *resume ? 0 : never;
                } else if (k == 0 || j == 0) {
                    best = j == 0 ? kDiffers * static_cast<int>(k) : F(0, j - 1) + kDiffers;
                } else {
                    best = F(k - 1, j - 1) + Step(k - 1, j - 1);
                    best = std::max(best, F(k - 1, j) + kDiffers);
                    best = std::max(best, F(k, j - 1) + kDiffers);
                }
                m_score[k * m_cols + j] = best;
            }
    }

    // The best score of the line's first j bytes, however much of the body
    // they take.
    int Best(std::size_t j) const {
        int best = F(0, j);
        for (std::size_t k = 1; k <= m_body.size(); ++k) best = std::max(best, F(k, j));
        return best;
    }
    // Whether the best alignment of the first j bytes takes the whole body.
    bool TakesAll(std::size_t j) const { return F(m_body.size(), j) == Best(j); }
    // Of the whole line, or of its best front.
    int Best() const { return Best(BestEnd()); }
    // Where that front ends.
    std::size_t BestEnd() const {
        std::size_t end = m_cols - 1;
        for (std::size_t j = 0; m_front && j < m_cols; ++j)
            if (Best(j) > Best(end)) end = j;
        return end;
    }
    // Where the best alignment of the whole line last kept a written byte:
    // the body is missing from there on.
    std::size_t LastKept() const {
        std::size_t k = 0;
        for (std::size_t at = 1; at <= m_body.size(); ++at)
            if (F(at, m_cols - 1) >= F(k, m_cols - 1)) k = at;
        for (std::size_t j = m_cols - 1; k > 0 && j > 0;) {
            const int f = F(k, j);
            if (m_body[k - 1] == m_line[j - 1] && f == F(k - 1, j - 1) + kSame) return k;
            if (f == F(k - 1, j - 1) + Step(k - 1, j - 1))
                --k, --j;
            else if (f == F(k - 1, j) + kDiffers)
                --k;
            else
                --j;
        }
        return 0;
    }

    // Whether each byte of the line stands at a password's place, or is
    // added next to one, in a best alignment (any of them, where several
    // score the same).
    std::vector<bool> Masks(const std::vector<bool>& secret) const {
        const std::size_t n = m_body.size();
        const std::size_t end = m_cols - 1;
        // Backward: the best score of the body from k with the line from j on.
        std::vector<int> back((n + 1) * m_cols);
        auto B = [&](std::size_t k, std::size_t j) -> int& { return back[k * m_cols + j]; };
        for (std::size_t k = n + 1; k-- > 0;)
            for (std::size_t j = m_cols; j-- > 0;) {
                if (j == end)
                    B(k, j) = 0;  // the rest of the body dropped
                else if (k == n)
                    B(k, j) = B(k, j + 1) + kDiffers;
                else
                    B(k, j) = std::max({B(k + 1, j + 1) + Step(k, j), B(k, j + 1) + kDiffers,
                                        B(k + 1, j) + kDiffers});
                if (m_front) B(k, j) = std::max(B(k, j), 0);  // the rest another's
            }
        const int floor = Best();
        std::vector<bool> masked(end, false);
        for (std::size_t j = 0; j < end; ++j)
            for (std::size_t k = 0; k <= n && !masked[j]; ++k) {
                const bool near = (k > 0 && secret[k - 1]) || (k < n && secret[k]);
                if (near && F(k, j) + kDiffers + B(k, j + 1) >= floor) masked[j] = true;
                if (k < n && secret[k] && F(k, j) + Step(k, j) + B(k + 1, j + 1) >= floor)
                    masked[j] = true;
            }
        return masked;
    }

private:
    int F(std::size_t k, std::size_t j) const { return m_score[k * m_cols + j]; }
    int Step(std::size_t k, std::size_t j) const {
        return m_body[k] == m_line[j] ? kSame : kDiffers;
    }

    const std::string& m_body;
    std::string_view m_line;
    std::size_t m_cols;
    bool m_front;
    std::vector<int> m_score;
};

std::size_t LineEndFrom(const std::string& s, std::size_t from) {
    while (from < s.size() && !IsLineEnd(s[from])) ++from;
    return from;
}

// The first line end of a run of them (a CR LF is one).
std::string_view FirstLineEnd(const std::string& s, std::size_t from) {
    const bool crLf = s[from] == '\r' && from + 1 < s.size() && s[from + 1] == '\n';
    return std::string_view(s).substr(from, crLf ? 2 : 1);
}

bool Holds(std::string_view text, std::string_view what) {
    return text.find(what) != std::string_view::npos;
}

}  // namespace

std::size_t LastKeptByte(const std::string& written, std::string_view line) {
    return Alignment(written, line).LastKept();
}

void ModemEcho::Expect(const std::string& written, Framing framing) {
    m_body = std::string(WithoutLineEnd(written));
    const std::string shown = MaskCommandForLog(m_body, framing);  // one character for one
    m_secret.assign(m_body.size(), false);
    for (std::size_t i = 0; i < m_body.size() && i < shown.size(); ++i)
        m_secret[i] = shown[i] != m_body[i];
    m_passwords = {};
    for (std::size_t k = 0; k < m_body.size();) {
        std::size_t e = k;
        while (e < m_body.size() && m_secret[e]) ++e;
        const std::size_t window = std::min(kPasswordWindow, e - k);
        for (std::size_t at = k; window > 0 && at + window <= e; ++at) {
            m_passwords.windows.push_back(m_body.substr(at, window));
            m_passwords.starts.push_back(at);
        }
        k = std::max(e, k + 1);
    }
    m_pending = m_passwords;
    m_line.clear();
    m_lineBytes = 0;
    m_recent.clear();
    m_before.clear();
    m_bareCr = false;
    m_maskText = m_junction = false;
    m_masking = false;
    m_noiseTail = framing != Framing::Modem;
    m_expected = !m_body.empty();
    m_step = m_expected ? Step::Awaited : Step::Over;
}

void ModemEcho::Reset() {
    m_expected = false;
    m_step = Step::Over;
    m_maskText = m_junction = false;
    m_line.clear();
    m_recent.clear();
    m_before.clear();
}

namespace {

// Whether a password found at `at` in a text stands with two of the
// written bytes around it as written (",111111#", "0,111111", "111111#S"):
// where the echo's bytes may be.
bool InPlace(const std::string& body, std::size_t start, std::size_t size, std::string_view text,
             std::size_t at) {
    int same = 0;
    for (std::size_t i = 1; same < 2 && i <= at && i <= start && text[at - i] == body[start - i];
         ++i)
        ++same;
    for (std::size_t i = at + size, k = start + size;
         same < 2 && i < text.size() && k < body.size() && text[i] == body[k]; ++i, ++k)
        ++same;
    return same >= 2;
}

// Where a text holds a password that the bytes before it (the last few
// shown) began, or one that stands in place; with whole, every one.
std::vector<std::pair<std::size_t, std::size_t>> KnownPasswords(
    const std::string& body, const ModemEcho::Passwords& passwords, const std::string& before,
    std::string_view text, bool whole) {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    std::string junction = before;
    junction.append(text.substr(0, kPasswordWindow - 1));
    for (std::size_t w = 0; w < passwords.windows.size(); ++w) {
        const std::string& password = passwords.windows[w];
        for (std::size_t at = junction.find(password); at != std::string::npos;
             at = junction.find(password, at + 1))
            if (at + password.size() > before.size())
                found.emplace_back(std::max(at, before.size()) - before.size(),
                                   at + password.size() - before.size());
        for (std::size_t at = text.find(password); at != std::string::npos;
             at = text.find(password, at + 1))
            if (whole || InPlace(body, passwords.starts[w], password.size(), text, at))
                found.emplace_back(at, at + password.size());
    }
    return found;
}

std::string MaskKnown(const std::string& body, const ModemEcho::Passwords& passwords,
                      const std::string& before, std::string text, bool whole = true) {
    for (const auto& [from, to] : KnownPasswords(body, passwords, before, text, whole))
        std::fill(text.begin() + static_cast<long>(from), text.begin() + static_cast<long>(to),
                  '*');
    return text;
}

// The last bytes of a followed by b, as many as a password cut after them may
// have begun with.
std::string LastBytes(const std::string& a, std::string_view b) {
    constexpr std::size_t keep = kPasswordWindow - 1;
    std::string s = a;
    s.append(b.substr(b.size() > keep ? b.size() - keep : 0));
    return s.size() > keep ? s.substr(s.size() - keep) : s;
}

// The passwords the echo has not yet gone beyond: none of its kept bytes
// comes after them (a byte of noise may happen to be a password's).
ModemEcho::Passwords Pending(const ModemEcho::Passwords& all, std::size_t kept) {
    ModemEcho::Passwords p;
    for (std::size_t i = 0; i < all.windows.size(); ++i)
        if (all.starts[i] + all.windows[i].size() >= kept) {
            p.windows.push_back(all.windows[i]);
            p.starts.push_back(all.starts[i]);
        }
    return p;
}

}  // namespace

std::string ModemEcho::MaskPasswords(std::string text) const {
    return MaskKnown(m_body, m_pending, m_before, std::move(text), m_maskText);
}

bool ModemEcho::Begins(const std::string& burst, std::size_t from, std::size_t to) const {
    // The modem's notice glued to the line is not of the echo's bytes.
    const std::string_view whole = std::string_view(burst).substr(from, to - from);
    const std::string_view line = whole.substr(0, whole.find("message send"));
    if (Holds(line, "AT+BJSD")) return true;
    const std::size_t cap = 2 * m_body.size() + kLineRoom;
    if (Alignment(m_body, line.substr(0, cap)).Best() >= kBegins) return true;
    // A first line that noise made short, or ended early: the bytes from
    // here, across line ends, begin as the written ones do, as no answer
    // begins.
    const Alignment front(m_body, std::string_view(burst).substr(from, cap), std::nullopt, true);
    return front.Best() >= kBorneOut;
}

bool ModemEcho::IsRest(const std::string& burst, std::size_t lineEnds, std::size_t from,
                       bool over) const {
    const std::size_t cap = 2 * m_body.size() + kLineRoom;
    // So many line ends are no noise inside a line, nor is what a line
    // longer than the alignment reads goes on with.
    if (from >= burst.size() || from - lineEnds > kLineRoom || m_line.size() >= cap ||
        m_lineBytes > m_line.size())
        return false;
    // A line of the modem's goes on with its echo: the echo's rest and a notice
    // glued to it, or another echo.
    const std::size_t first = LineEndFrom(burst, from);
    const std::string_view text = std::string_view(burst).substr(from, first - from);
    if (Holds(text, "AT+BJSD") || Holds(text, "message send")) return true;
    const std::size_t kept = Alignment(m_body, m_line).LastKept();
    if (!over) {
        // While the line is open, the next written bytes as written are its,
        // however few: a pause may come after any byte.
        if (m_step == Step::Line && from == lineEnds && !text.empty() &&
            m_body.compare(kept, text.size(), text) == 0)
            return true;
        // The last written bytes and a line end are its end, whatever was
        // lost before them: no answer is that.
        if (first < burst.size() && !text.empty() && m_body.size() - kept >= text.size() &&
            std::string_view(m_body).ends_with(text))
            return true;
    }
    // The line after the line ends is judged whole; a line longer than the
    // alignment reads bears out too little.
    if (m_line.size() + text.size() <= cap) {
        std::string line = m_line;
        line.append(text);
        const Alignment a(m_body, line);
        const int g = a.Best() - a.Best(m_line.size());
        // A line that brings the echo's last bytes and its line end is its
        // end, however few they are.
        const bool completes = !over && first < burst.size() && g > 0 && a.TakesAll(line.size());
        if (g >= (over ? kPlainly : kBorneOut) || completes) return true;
    }
    // Plainly the echo's, taken up further on: the bytes from here are, line
    // ends or a short line of noise among them, whatever a glued text put
    // after them.
    const std::string_view further = std::string_view(burst).substr(from, cap);
    const Alignment later(m_body, further, kept, true);
    return later.Best() >= kPlainly;
}

void ModemEcho::Append(const std::string& burst, std::size_t from, std::size_t to, Taken& t) {
    const std::size_t cap = 2 * m_body.size() + kLineRoom;
    const std::size_t old = m_line.size();
    const std::size_t inLine =
        m_lineBytes == old ? std::min(cap - std::min(cap, old), to - from) : 0;
    m_line.append(burst, from, inLine);
    m_lineBytes += to - from;
    if (m_line.size() > old) {
        // Where the alignment puts a password, and every written password,
        // also one whose front came before.
        const std::vector<bool> masked = Alignment(m_body, m_line).Masks(m_secret);
        const std::string known =
            MaskKnown(m_body, m_passwords, LastBytes(m_recent, t.shown), m_line.substr(old));
        for (std::size_t j = old; j < m_line.size(); ++j)
            t.shown += masked[j] ? '*' : known[j - old];
    }
    // Beyond what the alignment reads: the written passwords, as in other texts.
    if (from + inLine < to) {
        const std::size_t at = from + inLine;
        t.shown +=
            MaskKnown(m_body, m_passwords, LastBytes(m_recent, t.shown), burst.substr(at, to - at));
    }
}

void ModemEcho::TakeLine(const std::string& burst, std::size_t from, Taken& t) {
    for (std::size_t at = from;;) {
        const std::size_t end = LineEndFrom(burst, at);
        // Another echo (or ours once more) is aligned alone: a byte of its wrap
        // taken for noise next to a password would hide it from the log's mask.
        if (Holds(std::string_view(burst).substr(at, end - at), "AT+BJSD")) {
            m_line.clear();
            m_lineBytes = 0;
        }
        const std::size_t next = end + LeadingLineEnds(std::string_view(burst).substr(end));
        const std::size_t notice =
            std::string_view(burst).substr(at, end - at).find("message send");
        if (notice != std::string_view::npos) {
            // The modem's notice glued to the echo's line ends it.
            Append(burst, at, at + notice, t);
            t.shown += std::string_view(burst).substr(at + notice, end - at - notice);
            if (end < burst.size()) t.shown += FirstLineEnd(burst, end);
            m_step = Step::Over;
            t.length = next;
            return;
        }
        Append(burst, at, end, t);
        if (end == burst.size()) {
            m_step = Step::Line;
            t.length = burst.size();
            return;
        }
        if (IsRest(burst, end, next, false)) {
            // A byte of the echo changed into a line end, or one added.
            Append(burst, end, next, t);
            at = next;
            continue;
        }
        // The line has ended. The modem's notice after it is the modem's
        // too, and so are a few bytes of noise before it; without it a later
        // burst may still bring the echo's rest.
        std::size_t notices = TakeNotices(burst, end, t);
        if (const std::size_t notice = NoticeAfterNoise(burst, end); notices == end && notice) {
            t.shown += burst.substr(end, notice - end);
            notices = TakeNotices(burst, notice, t);
            if (notices == notice) {
                notices += LeadingLineEnds(std::string_view(burst).substr(notice));
                if (notice < burst.size()) t.shown += FirstLineEnd(burst, notice);
            }
        }
        if (notices > end) {
            m_step = Step::Over;
            t.length = notices;
            return;
        }
        // A few bytes after it to the burst's end are noise on the line's
        // end: the logger's answer comes in a burst of its own. The modem
        // answers its own commands at once, after the echo in its burst.
        std::size_t taken = next;
        if (m_noiseTail && next < burst.size() && burst.size() - next <= 3 * kNoiseTail &&
            std::count_if(burst.begin() + static_cast<long>(next), burst.end(),
                          [](char c) { return !IsLineEnd(c); }) <= static_cast<long>(kNoiseTail)) {
            std::size_t shown = burst.size();
            while (IsLineEnd(burst[shown - 1])) --shown;
            t.shown += burst.substr(end, shown - end);
            taken = burst.size();
        } else {
            t.shown += FirstLineEnd(burst, end);
        }
        m_bareCr = taken == next && next == burst.size() && next - end == 1 && burst[end] == '\r';
        m_step = Step::Ended;
        t.length = taken;
        return;
    }
}

std::size_t ModemEcho::NoticeAfterNoise(const std::string& burst, std::size_t from) const {
    constexpr std::string_view notice = "message send";
    const std::size_t near =
        std::string_view(burst).substr(from, 3 * kNoiseTail + notice.size()).find(notice);
    if (!m_noiseTail || near == std::string_view::npos) return 0;
    const std::size_t at = from + near;
    const std::size_t end = at + notice.size();
    if (end < burst.size() && !IsLineEnd(burst[end])) return 0;
    const auto noise =
        std::count_if(burst.begin() + static_cast<long>(from),
                      burst.begin() + static_cast<long>(at), [](char c) { return !IsLineEnd(c); });
    return noise <= static_cast<long>(kNoiseTail) ? end : 0;
}

std::size_t ModemEcho::TakeNotices(const std::string& burst, std::size_t from, Taken& t) const {
    std::size_t taken = from;
    for (std::size_t at = from;;) {
        const std::size_t line = at + LeadingLineEnds(std::string_view(burst).substr(at));
        const std::size_t end = LineEndFrom(burst, line);
        if (std::string_view(burst).substr(line, end - line) != "message send") return taken;
        if (line > at) t.shown += FirstLineEnd(burst, at);
        t.shown += "message send";
        at = end + LeadingLineEnds(std::string_view(burst).substr(end));
        if (end < burst.size()) t.shown += FirstLineEnd(burst, end);
        taken = at;
    }
}

ModemEcho::Taken ModemEcho::Take(const std::string& burst) {
    Taken t;
    m_maskText = m_junction = false;
    if (!m_expected) return t;
    // The modem's notice is a line of its own: it comes before the echo, or
    // after its line, which it then ends.
    const std::size_t from = TakeNotices(burst, 0, t);
    if (from > 0 && m_step != Step::Awaited) m_step = Step::Over;
    t.length = from;
    std::size_t begins = 0;  // where this burst's bytes may be the echo's
    switch (m_step) {
        case Step::Over: {
            // Only a line that plainly bears out the echo's missing bytes is
            // still its (an answer's bears out less): noise may have ended
            // its line early, or a short burst ended it.
            const std::size_t line = from + LeadingLineEnds(std::string_view(burst).substr(from));
            if (m_lineBytes == 0 || line == burst.size()) break;
            if (IsRest(burst, from, line, true)) {
                Append(burst, from, line, t);
                TakeLine(burst, line, t);
            }
            break;
        }
        case Step::Awaited: {
            const std::size_t line = from + LeadingLineEnds(std::string_view(burst).substr(from));
            if (line == burst.size()) {
                t.length = burst.size();  // the modem's line ends before its echo
                break;
            }
            if (!Begins(burst, line, LineEndFrom(burst, line)))
                break;  // another text: the echo may still come
            if (line > from) t.shown += FirstLineEnd(burst, from);
            begins = line;
            m_masking = true;
            TakeLine(burst, line, t);
            break;
        }
        case Step::Line: {
            // The echo's last burst ended before its line end: line ends
            // here end it, unless the line after them goes on with it.
            const std::size_t line = LeadingLineEnds(burst);
            if (line == burst.size()) {
                m_step = Step::Ended;
                m_bareCr = burst == "\r";
                t.length = burst.size();
            } else if (IsRest(burst, 0, line, false)) {
                Append(burst, 0, line, t);
                TakeLine(burst, line, t);
            } else {
                m_step = Step::Over;  // the burst is another text, whole
            }
            break;
        }
        case Step::Ended: {
            // The LF of a CR that ended it is the echo's. A burst of its own
            // that does not bear out more of the missing bytes than a short
            // answer could is another text, and the echo is over.
            const std::size_t lf = m_bareCr && burst[0] == '\n' ? 1 : 0;
            const std::size_t line = lf + LeadingLineEnds(std::string_view(burst).substr(lf));
            m_bareCr = false;
            if (line == burst.size()) {
                t.length = burst.size();
            } else if (IsRest(burst, lf, line, false)) {
                Append(burst, 0, line, t);
                TakeLine(burst, line, t);
            } else {
                m_step = Step::Over;
                t.length = lf;
            }
            break;
        }
    }
    // Of the written passwords, those that end beyond the last written byte
    // the echo's line kept may still come in another text.
    if (m_lineBytes > 0) m_pending = Pending(m_passwords, Alignment(m_body, m_line).LastKept());
    // The text after the echo may hold them all while its line is open, and
    // in the burst where the line ended.
    m_maskText = m_masking && t.length < burst.size();
    if (m_step != Step::Awaited && m_step != Step::Line &&
        std::any_of(burst.begin() + static_cast<long>(begins), burst.end(), IsLineEnd))
        m_masking = false;
    // What a password cut by this burst's end, or by its echo, began with,
    // as the log shows it: masked, it began nothing readable.
    m_before = LastBytes(m_recent, t.shown);
    const std::string_view text = std::string_view(burst).substr(t.length);
    m_junction = !KnownPasswords(m_body, m_pending, m_before, text, false).empty();
    const std::size_t keep = 2 * kPasswordWindow;
    const std::size_t cut = text.size() > keep ? text.size() - keep : 0;
    const std::string before = cut > 0 ? LastBytes({}, text.substr(0, cut)) : m_before;
    const std::string tail =
        MaskKnown(m_body, m_pending, before, std::string(text.substr(cut)), m_maskText);
    m_recent = LastBytes(before, tail);
    return t;
}
