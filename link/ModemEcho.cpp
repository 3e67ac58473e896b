#include "link/ModemEcho.h"

#include <algorithm>
#include <utility>

#include "link/ReplyEngine.h"
#include "link/ReplyParse.h"

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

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
// back: inside the echo, and after the whole of it (noise before its line
// end).
constexpr std::size_t kHeldInside = 3;
constexpr std::size_t kHeldAfter = 1;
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
        out.reserve(to - from);
        for (std::size_t i = from; i < to; ++i) out += (*this)[i];
        return out;
    }
    std::size_t LineEndsFrom(std::size_t i) const {
        while (i < size() && IsLineEnd((*this)[i])) ++i;
        return i;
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
    m_step = m_body.empty() ? Step::Over : Step::Line;
}

void ModemEcho::Reset() {
    m_step = Step::Over;
    m_line.clear();
    m_held.clear();
}

ModemEcho::Taken ModemEcho::Take(const std::string& burst) {
    Taken t;
    if (m_step == Step::Over) return t;
    const std::string held = std::exchange(m_held, {});
    const Joined s{held, burst};
    // Everything from s[from] on is another text.
    auto handOn = [&](std::size_t from) {
        if (from < held.size()) {
            t.held = held.substr(from);
            t.length = 0;
        } else {
            t.length = from - held.size();
        }
    };
    auto holdBack = [&](std::size_t from) {
        m_held = s.Substr(from, s.size());
        t.length = burst.size();
    };
    // The line's end: its CR and LF, and a blank line after it. Before the
    // echo is whole, line ends at a burst's end may be noise: the next burst
    // may still go on with it.
    auto endLine = [&](std::size_t from, bool whole) {
        std::size_t i = s.LineEndsFrom(from);
        // A CR whose LF noise changed: the byte after it stands alone.
        if (whole && i == from + 1 && s[from] == '\r' && i < s.size() &&
            (i + 1 == s.size() || IsLineEnd(s[i + 1])))
            i = s.LineEndsFrom(i + 1);
        t.shown += s.Substr(from, i);
        if (i > from) m_bareCr = s[i - 1] == '\r';
        if (!whole) {
            bool few = s.size() - i <= kHeldInside;
            for (std::size_t j = i; few && j < s.size(); ++j) few = !IsLineEnd(s[j]);
            if (few) {  // the burst ends soon after: the echo may go on
                m_line += s.Substr(from, i);
                holdBack(i);
                return;
            }
        }
        if (i < s.size()) {
            m_step = Step::Over;
            handOn(i);
            return;
        }
        t.length = burst.size();
        m_step = Step::LineEnded;
    };

    if (m_step == Step::LineEnded) {
        std::size_t i = 0;
        if (m_bareCr && !IsLineEnd(s[0]) && (s.size() == 1 || IsLineEnd(s[1]))) {
            t.shown += s[i++];  // the LF that noise changed
            m_bareCr = false;
        }
        endLine(i, true);
        return t;
    }

    // The modem's line ends before its echo.
    const std::size_t lead = m_line.empty() ? s.LineEndsFrom(0) : 0;
    // As much of the burst as the echo's line can hold.
    const std::size_t room = 2 * m_body.size() + 8;
    const std::size_t upTo = std::min(s.size(), lead + room);
    const std::string line = m_line + s.Substr(lead, upTo);
    const std::size_t from = m_line.size();
    if (line.size() == from) {
        // Only the modem's line ends so far: they go with the echo.
        if (lead <= kHeldLead) {
            holdBack(0);
        } else {
            t.shown = s.Substr(0, lead);
            t.length = burst.size();
        }
        return t;
    }
    const Alignment a(m_body, line);
    const std::size_t end = a.BestEnd(from);

    if (m_line.empty() && (end == 0 || a.Best(end) <= 0)) {
        // Nothing of the echo here, unless these few bytes at the burst's end
        // are its beginning changed by noise.
        if (upTo == s.size() && s.size() - lead <= kHeldInside && lead <= kHeldLead &&
            a.Best(line.size()) >= kDiffers && std::none_of(line.begin(), line.end(), IsLineEnd)) {
            holdBack(0);
            return t;
        }
        m_step = Step::Over;
        handOn(0);
        return t;
    }

    // The bytes the alignment bears out are the echo's; what follows them
    // decides where its line ends.
    const std::size_t i = lead + (end - from);  // in s
    std::size_t tail = i;
    while (tail < s.size() && tail - i <= kHeldInside && !IsLineEnd(s[tail])) ++tail;
    const std::size_t after = tail - i;
    const std::size_t body = a.BodyAt(end);
    const bool whole = body == m_body.size();
    const bool lineEndNext = tail < s.size() && IsLineEnd(s[tail]);
    // A burst after a pause that goes on as the echo and then turns into
    // another text before the echo is whole is that text, whole: a reply may
    // begin as the rest of the command does.
    if (from > 0 && !whole && after > 0 && !lineEndNext &&
        !(tail == s.size() && after <= kHeldInside)) {
        m_step = Step::Over;
        handOn(0);
        return t;
    }
    const std::vector<bool> masked = a.Masks(m_secret, end);
    t.shown = s.Substr(0, lead);
    for (std::size_t j = from; j < end; ++j) t.shown += masked[j] ? '*' : line[j];
    m_line = line.substr(0, end);
    if (i == s.size()) {  // the burst ended with the echo
        t.length = burst.size();
        return t;
    }
    if (after == 0) {
        endLine(i, whole);
        return t;
    }
    const bool lineHasEnded = end > 0 && IsLineEnd(line[end - 1]);
    if (lineEndNext && after <= kHeldAfter && !lineHasEnded) {
        // Noise before the line end: masked where an added byte would be.
        const bool near =
            (body > 0 && m_secret[body - 1]) || (body < m_body.size() && m_secret[body]);
        for (std::size_t j = i; j < tail; ++j) t.shown += near ? '*' : s[j];
        m_line += s.Substr(i, tail);
        endLine(tail, whole);
        return t;
    }
    // A burst that ends in them: noise inside the echo, or before its line
    // end when the burst brought the rest of it, until the next burst shows
    // otherwise.
    const bool broughtRest = i >= held.size() && end > from;
    if (tail == s.size() && after <= (whole ? kHeldAfter : kHeldInside) &&
        (!whole || broughtRest)) {
        holdBack(i);
        return t;
    }
    m_step = Step::Over;
    handOn(i);
    return t;
}
