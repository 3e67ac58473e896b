#include "link/ModemEcho.h"

#include <algorithm>
#include <utility>

#include "link/ReplyEngine.h"
#include "link/ReplyParse.h"

namespace {

// The alignment's scores: a byte as written, and one changed, lost or added.
// A CR or LF that came is more likely the line's end than noise.
constexpr int kSame = 1;
constexpr int kDiffers = -2;
constexpr int kGap = -2;
constexpr int kLineEndCame = -6;
// A byte is masked when an alignment that scores at most this much below the
// best one puts it at a password's place: the next burst may still shift it.
constexpr int kMaskSlack = 2;
// Bytes no alignment bears out that a burst may end in and still be held
// back: at its front or inside the echo, and after the whole of it (noise
// before its line end).
constexpr std::size_t kHeldInside = 8;
constexpr std::size_t kHeldAfter = 1;
// The last bytes of the echo that noise may have changed before its line end.
constexpr std::size_t kLastBytesChanged = 3;
// What a burst that goes on with the echo must bear out to be its rest.
constexpr int kBorneOut = 5;
// How far below no score at all a beginning held back may be: its first
// bytes changed.
constexpr int kFrontNoise = -3;
// The modem's line ends kept in front of a beginning held back.
constexpr std::size_t kHeldLead = 64;

// What was held back followed by the burst, read as one text without joining.
struct Joined {
    const std::string& held;
    const std::string& burst;
    std::size_t size() const { return held.size() + burst.size(); }
    char operator[](std::size_t i) const {
        return i < held.size() ? held[i] : burst[i - held.size()];
    }
    std::string Substr(std::size_t from, std::size_t to) const {
        std::string out;
        if (from < held.size()) out.append(held, from, std::min(to, held.size()) - from);
        if (to > held.size()) {
            const std::size_t start = std::max(from, held.size()) - held.size();
            out.append(burst, start, to - held.size() - start);
        }
        return out;
    }
    std::size_t LineEndsFrom(std::size_t i) const {
        while (i < held.size() && IsLineEnd(held[i])) ++i;
        if (i < held.size()) return i;
        const std::size_t from = i - held.size();
        return i + LeadingLineEnds(std::string_view(burst).substr(from));
    }
};

// An edit alignment of the written body with the front of the line that
// came; the body's end is free, as the modem may drop the last bytes.
class Alignment {
public:
    Alignment(const std::string& body, const std::string& line)
        : m_body(body), m_line(line), m_cols(line.size() + 1) {
        const std::size_t n = body.size();
        m_score.resize((n + 1) * m_cols);
        for (std::size_t k = 0; k <= n; ++k)
            for (std::size_t j = 0; j < m_cols; ++j) {
                int best;
                if (k == 0 || j == 0) {
                    best = j == 0 ? kGap * static_cast<int>(k) : F(0, j - 1) + Came(j - 1);
                } else {
                    best = F(k - 1, j - 1) + Step(k - 1, j - 1);
                    best = std::max(best, F(k - 1, j) + kGap);
                    best = std::max(best, F(k, j - 1) + Came(j - 1));
                }
                m_score[k * m_cols + j] = best;
            }
    }

    // The best score of the line's first j bytes, and how much of the body
    // that alignment takes.
    int Best(std::size_t j) const { return F(BodyAt(j), j); }
    std::size_t BodyAt(std::size_t j) const {
        std::size_t at = 0;
        for (std::size_t k = 1; k <= m_body.size(); ++k)
            if (F(k, j) >= F(at, j)) at = k;
        return at;
    }
    // The end of the line's front that the body bears out best, not before
    // from; on a tie the longer one.
    std::size_t BestEnd(std::size_t from) const {
        std::size_t end = from;
        for (std::size_t j = from + 1; j < m_cols; ++j)
            if (Best(j) >= Best(end)) end = j;
        return end;
    }
    // A later end where the whole body is borne out at most one changed byte
    // below, before a line end or at pauseAt (the end of the echo's burst):
    // noise on the last bytes. Else end.
    std::size_t WholeEnd(std::size_t end, std::size_t pauseAt) const {
        if (BodyAt(end) == m_body.size()) return end;
        for (std::size_t j = end + 1; j < m_cols; ++j)
            if ((j == pauseAt || (j < m_line.size() && IsLineEnd(m_line[j]))) &&
                BodyAt(j) == m_body.size() && Best(j) >= Best(end) + kDiffers)
                return j;
        return end;
    }

    // Whether each of the line's first end bytes may stand at a password's
    // place, or be added next to one, in a near-best alignment ending there.
    std::vector<bool> Masks(const std::vector<bool>& secret, std::size_t end) const {
        const std::size_t n = m_body.size();
        const std::size_t cols = end + 1;
        // Backward: the best score of the body from k with the line from j to end.
        std::vector<int> back((n + 1) * cols);
        auto B = [&](std::size_t k, std::size_t j) -> int& { return back[k * cols + j]; };
        for (std::size_t k = n + 1; k-- > 0;)
            for (std::size_t j = cols; j-- > 0;) {
                if (j == end) {
                    B(k, j) = 0;  // the rest of the body dropped
                } else if (k == n) {
                    B(k, j) = B(k, j + 1) + Came(j);
                } else {
                    B(k, j) = std::max(
                        {B(k + 1, j + 1) + Step(k, j), B(k, j + 1) + Came(j), B(k + 1, j) + kGap});
                }
            }
        const int floor = Best(end) - kMaskSlack;
        std::vector<bool> masked(end, false);
        for (std::size_t j = 0; j < end; ++j)
            for (std::size_t k = 0; k <= n && !masked[j]; ++k) {
                const bool near = (k > 0 && secret[k - 1]) || (k < n && secret[k]);
                if (near && F(k, j) + Came(j) + B(k, j + 1) >= floor) masked[j] = true;
                if (k < n && secret[k] && F(k, j) + Step(k, j) + B(k + 1, j + 1) >= floor)
                    masked[j] = true;
            }
        return masked;
    }

private:
    int F(std::size_t k, std::size_t j) const { return m_score[k * m_cols + j]; }
    int Step(std::size_t k, std::size_t j) const {
        if (m_body[k] == m_line[j]) return kSame;
        return IsLineEnd(m_line[j]) ? kLineEndCame : kDiffers;
    }
    // A byte that came with no written byte for it.
    int Came(std::size_t j) const { return IsLineEnd(m_line[j]) ? kLineEndCame : kGap; }

    const std::string& m_body;
    const std::string& m_line;
    std::size_t m_cols;
    std::vector<int> m_score;
};

}  // namespace

void ModemEcho::Expect(const std::string& written, Framing framing) {
    m_body = std::string(WithoutLineEnd(written));
    const std::string shown = MaskCommandForLog(m_body, framing);  // one character for one
    m_secret.assign(m_body.size(), false);
    for (std::size_t i = 0; i < m_body.size() && i < shown.size(); ++i)
        m_secret[i] = shown[i] != m_body[i];
    m_line.clear();
    m_held.clear();
    m_bareCr = false;
    m_whole = m_body.empty();
    m_step = m_body.empty() ? Step::Over : Step::Line;
}

void ModemEcho::Reset() {
    m_step = Step::Over;
    m_whole = true;
    m_line.clear();
    m_held.clear();
}

std::string ModemEcho::MaskPasswords(std::string text) const {
    if (m_whole) return text;
    for (std::size_t k = 0; k < m_body.size();) {
        if (!m_secret[k]) {
            ++k;
            continue;
        }
        std::size_t e = k;
        while (e < m_body.size() && m_secret[e]) ++e;
        const std::string password = m_body.substr(k, e - k);
        for (std::size_t at = text.find(password); at != std::string::npos;
             at = text.find(password, at + password.size()))
            text.replace(at, password.size(), password.size(), '*');
        k = e;
    }
    return text;
}

ModemEcho::Taken ModemEcho::Take(const std::string& burst) {
    Taken t;
    if (m_step == Step::Over) return t;
    const std::string held = std::exchange(m_held, {});
    const Joined s{held, burst};
    const std::size_t n = m_body.size();
    // Everything from s[from] on is another text.
    auto handOn = [&](std::size_t from) {
        m_step = Step::Over;
        if (from < held.size()) {
            t.held = held.substr(from);
            t.length = 0;
        } else {
            t.length = from - held.size();
        }
        return t;
    };
    auto holdBack = [&](std::size_t from) {
        m_held = s.Substr(from, s.size());
        t.length = burst.size();
        return t;
    };
    // Bytes of noise standing after the first body bytes of the command:
    // masked where they may stand for a password's.
    auto noise = [&](std::size_t body, const std::string& bytes) {
        bool secret = body > 0 && m_secret[body - 1];
        for (std::size_t k = body; k < n && k <= body + bytes.size(); ++k) secret |= m_secret[k];
        return secret ? std::string(bytes.size(), '*') : bytes;
    };
    // Another text after echo bytes. What was held back came in the echo's
    // burst: it is the echo's noise. An echo not yet whole is still awaited:
    // noise may have made a text of its middle.
    auto handOnAfter = [&](std::size_t from, std::size_t body) {
        if (from < held.size()) {
            t.shown += noise(body, held.substr(from));
            m_line += held.substr(from);
            from = held.size();
        }
        handOn(from);
        if (body < n) m_step = Step::Line;
        return t;
    };
    auto takeAll = [&] {
        t.length = burst.size();
        return t;
    };

    std::size_t at = 0;                       // in s: where the echo's line goes on
    std::size_t unshown = std::string::npos;  // line ends not shown, from there
    for (;;) {
        if (m_step == Step::LineEnded) {
            // A blank line after it is the echo's too, and the byte after a CR
            // whose LF noise changed.
            // Line ends alone say nothing: they are not shown.
            std::size_t i = at;
            const bool changedLf =
                m_bareCr && !IsLineEnd(s[i]) && (i + 1 == s.size() || IsLineEnd(s[i + 1]));
            if (changedLf) ++i;
            i = s.LineEndsFrom(i);
            if (changedLf) t.shown += s.Substr(std::min(at, unshown), i);
            m_bareCr = false;
            return i < s.size() ? handOn(i) : takeAll();
        }

        // The modem's line ends before its echo.
        const std::size_t start = m_line.empty() ? s.LineEndsFrom(at) : at;
        // As much of the burst as the echo's line can hold.
        const std::size_t upTo = std::min(s.size(), start + 2 * n + 8);
        const std::string line = m_line + s.Substr(start, upTo);
        const std::size_t from = m_line.size();
        if (line.size() == from) {
            // Only the modem's line ends so far: they go with the echo, unless
            // there are too many to hold; then they say nothing.
            if (start - at <= kHeldLead) return holdBack(at);
            return takeAll();
        }
        const Alignment a(m_body, line);
        std::size_t end = a.BestEnd(from);
        // Where the echo's burst ended: this one, when it brought echo bytes,
        // else the last one, whose last bytes were held back.
        const std::size_t none = std::string::npos;
        const std::size_t pause = end > from         ? (upTo == s.size() ? line.size() : none)
                                  : at < held.size() ? from + held.size() - at
                                                     : none;
        end = a.WholeEnd(end, pause);
        if (m_line.empty() && (end == 0 || a.Best(end) <= 0)) {
            // Nothing of the echo here, unless these few bytes at the burst's
            // end are its beginning changed by noise.
            if (upTo == s.size() && s.size() - start <= kHeldInside && start - at <= kHeldLead &&
                a.Best(line.size()) >= kFrontNoise &&
                std::none_of(line.begin(), line.end(), IsLineEnd))
                return holdBack(at);
            return handOn(at);
        }

        // The bytes the alignment bears out are the echo's; what follows them
        // decides where its line ends.
        const std::size_t i = start + (end - from);  // in s
        std::size_t tail = i;
        while (tail < s.size() && tail - i <= kHeldInside && !IsLineEnd(s[tail])) ++tail;
        const std::size_t after = tail - i;
        const std::size_t body = a.BodyAt(end);
        const bool lineEndNext = tail < s.size() && IsLineEnd(s[tail]);
        const bool heldAtTheEnd = tail == s.size() && after <= kHeldInside;
        // What goes on after a pause or a line end as the echo for a few bytes
        // only and then turns into another text is that text, whole: a reply
        // may begin as the rest of the command does ("#STA"), or as its last
        // bytes do. Only a burst that brings the last bytes of an echo cut by
        // a pause goes on with them, and one that goes on with a password:
        // no reply does.
        const bool afterLineEnd = from > 0 && IsLineEnd(line[from - 1]);
        const bool whole = body == n;
        const bool completes = whole && a.BodyAt(from) < n && !afterLineEnd;
        const std::vector<bool> masked = a.Masks(m_secret, end);
        const bool password = std::any_of(masked.begin() + static_cast<long>(from), masked.end(),
                                          [](bool m) { return m; });
        if (from > 0 && a.Best(end) - a.Best(from) < kBorneOut && after > 0 && !lineEndNext &&
            !heldAtTheEnd && !completes && !password)
            return handOnAfter(at, a.BodyAt(from));
        t.shown += s.Substr(at, start);
        for (std::size_t j = from; j < end; ++j) t.shown += masked[j] ? '*' : line[j];
        m_line = line.substr(0, end);
        if (i == s.size()) return takeAll();  // the burst ended with the echo

        std::size_t lineEnd = i;
        bool lineWhole = whole;
        if (after > 0) {
            const bool ended = IsLineEnd(line[end - 1]);
            // In the burst that brought echo bytes they may stand for its last
            // bytes as well.
            const std::size_t allowed =
                kHeldAfter + (end > from ? std::min(kLastBytesChanged, n - body) : 0);
            if (lineEndNext && !ended && after <= allowed) {
                // Noise before the line end, or the last bytes changed.
                t.shown += noise(body, s.Substr(i, tail));
                m_line += s.Substr(i, tail);
                lineEnd = tail;
                lineWhole = body + after >= n;
            } else if (heldAtTheEnd && (body < n || (i >= held.size() && end > from))) {
                // Noise inside the echo, or before its line end in the burst
                // that brought the rest of it: the next burst tells.
                return holdBack(i);
            } else if (whole && after == 1 && i + 1 == s.size() && s.size() == 1) {
                // A byte alone where the whole echo's line end is due: that
                // line end, changed by noise.
                t.shown += s.Substr(i, i + 1);
                m_step = Step::LineEnded;
                m_whole = true;
                return takeAll();
            } else {
                return handOnAfter(i, body);
            }
        }
        // The line's end.
        const std::size_t next = s.LineEndsFrom(lineEnd);
        // Line ends alone say nothing: they are shown only after echo bytes,
        // or before the byte that stands for a changed LF.
        if (t.shown.empty())
            unshown = lineEnd;
        else
            t.shown += s.Substr(lineEnd, next);
        if (lineWhole) {
            m_step = Step::LineEnded;
            m_whole = true;
            m_bareCr = next == lineEnd + 1 && s[lineEnd] == '\r';
            at = next;
            if (at == s.size()) return takeAll();
            continue;  // the byte after a bare CR, or another text
        }
        // Before the echo is whole a line end may be noise: what follows
        // decides. Its first bytes stand for it in the line: a burst may be
        // megabytes of line ends.
        m_line += s.Substr(lineEnd, std::min(next, lineEnd + 2));
        if (next == s.size()) return takeAll();
        at = next;
    }
}
