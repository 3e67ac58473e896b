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
        for (std::size_t at = k; window > 0 && at + window <= e; ++at)
            m_passwords.windows.push_back(m_body.substr(at, window));
        if (e > k && k > 0 && e < m_body.size())
            m_passwords.framed.push_back(m_body.substr(k - 1, e - k + 2));
        k = std::max(e, k + 1);
    }
    m_line.clear();
    m_lineBytes = 0;
    m_recent.clear();
    m_before.clear();
    m_bareCr = false;
    m_maskText = m_junction = false;
    m_masking = true;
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

// The text with every password masked that the bytes before it (the last
// few shown) began, or that stands framed as written; with whole, every one
// in it.
std::string MaskKnown(const ModemEcho::Passwords& passwords, const std::string& before,
                      std::string text, bool whole = true) {
    const std::string junction = before + text.substr(0, kPasswordWindow - 1);
    for (const std::string& password : passwords.windows) {
        for (std::size_t at = junction.find(password); at != std::string::npos;
             at = junction.find(password, at + 1))
            for (std::size_t i = std::max(at, before.size()); i < at + password.size(); ++i)
                text[i - before.size()] = '*';
        for (std::size_t at = text.find(password); whole && at != std::string::npos;
             at = text.find(password, at + 1))
            std::fill_n(text.begin() + static_cast<long>(at), password.size(), '*');
    }
    for (const std::string& framed : passwords.framed)
        for (std::size_t at = text.find(framed); at != std::string::npos;
             at = text.find(framed, at + 1))
            std::fill_n(text.begin() + static_cast<long>(at + 1), framed.size() - 2, '*');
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

}  // namespace

std::string ModemEcho::MaskPasswords(std::string text) const {
    return MaskKnown(m_passwords, m_before, std::move(text), m_maskText);
}

bool ModemEcho::Begins(const std::string& burst, std::size_t from, std::size_t to) const {
    const std::string_view line = std::string_view(burst).substr(from, to - from);
    if (Holds(line, "AT+BJSD")) return true;
    const Alignment a(m_body, line.substr(0, 2 * m_body.size() + kLineRoom));
    return a.Best() >= kBegins;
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
    // The line after the line ends is judged whole; a line longer than the
    // alignment reads bears out too little.
    if (m_line.size() + text.size() <= cap) {
        std::string line = m_line;
        line.append(text);
        const Alignment a(m_body, line);
        const int g = a.Best() - a.Best(m_line.size());
        // A line that brings the echo's last bytes and its line end is its
        // end, however few they are: no answer is that.
        const bool completes = !over && first < burst.size() && g > 0 && a.TakesAll(line.size());
        if (g >= (over ? kPlainly : kBorneOut) || completes) return true;
    }
    // Plainly the echo's, taken up further on: the line is, whatever noise or
    // a glued text put after it.
    const Alignment later(m_body, text.substr(0, cap), Alignment(m_body, m_line).LastKept(), true);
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
            MaskKnown(m_passwords, LastBytes(m_recent, t.shown), m_line.substr(old));
        for (std::size_t j = old; j < m_line.size(); ++j)
            t.shown += masked[j] ? '*' : known[j - old];
    }
    // Beyond what the alignment reads: the written passwords, as in other texts.
    if (from + inLine < to) {
        const std::size_t at = from + inLine;
        t.shown += MaskKnown(m_passwords, LastBytes(m_recent, t.shown), burst.substr(at, to - at));
    }
}

void ModemEcho::TakeLine(const std::string& burst, std::size_t from, Taken& t) {
    for (std::size_t at = from;;) {
        const std::size_t end = LineEndFrom(burst, at);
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
        // too; without it a later burst may still bring the echo's rest.
        const std::size_t notices = TakeNotices(burst, end, t);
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
    // The text after the echo may hold its bytes until its line has ended:
    // a line end came after its beginning, and nothing after it goes on.
    m_maskText = m_masking && t.length < burst.size();
    if (m_step != Step::Awaited && m_step != Step::Line &&
        std::any_of(burst.begin() + static_cast<long>(begins), burst.end(), IsLineEnd))
        m_masking = false;
    // What a password cut by this burst's end, or by its echo, began with,
    // as the log shows it: masked, it began nothing readable.
    m_before = LastBytes(m_recent, t.shown);
    const std::string_view text = std::string_view(burst).substr(t.length);
    const std::string front(text.substr(0, kPasswordWindow - 1));
    m_junction = MaskKnown(m_passwords, m_before, front, false) != front ||
                 std::any_of(m_passwords.framed.begin(), m_passwords.framed.end(),
                             [&](const std::string& f) { return Holds(text, f); });
    const std::size_t keep = 2 * kPasswordWindow;
    const std::size_t cut = text.size() > keep ? text.size() - keep : 0;
    const std::string before = cut > 0 ? LastBytes({}, text.substr(0, cut)) : m_before;
    const std::string tail =
        MaskKnown(m_passwords, before, std::string(text.substr(cut)), m_maskText);
    m_recent = LastBytes(before, tail);
    return t;
}
