#include "link/ModemEcho.h"

#include "link/ReplyEngine.h"
#include "link/ReplyParse.h"

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

void ModemEcho::Expect(const std::string& written) {
    m_body = std::string(WithoutLineEnd(written));
    m_shown = MaskCommandForLog(m_body);  // masks in place: one character for one
    m_taken = 0;
    m_step = m_body.empty() ? Step::Over : Step::Body;
}

ModemEcho::Taken ModemEcho::Take(const std::string& burst) {
    Taken t;
    std::size_t i = 0;
    if (m_step == Step::Body && m_taken == 0) {
        while (i < burst.size() && IsLineEnd(burst[i])) ++i;  // the modem's, before its echo
        if (i < burst.size() && burst[i] != m_body[0]) {
            // Nothing of the echo came: the line ends in front are the text's.
            m_step = Step::Over;
            return {};
        }
        t.shown = burst.substr(0, i);
    }
    if (m_step == Step::Body) {
        // This burst's part of the echo's line.
        std::size_t end = i;
        std::size_t same = 0;  // bytes that are the written ones at their places
        while (end < burst.size() && m_taken + (end - i) < m_body.size() &&
               !IsLineEnd(burst[end])) {
            same += burst[end] == m_body[m_taken + (end - i)];
            ++end;
        }
        // Noise leaves most bytes as written; otherwise this is another text.
        if (same < end - i && 2 * same <= end - i) {
            m_step = Step::Over;
            return {};
        }
        for (; i < end; ++i, ++m_taken)
            t.shown += m_shown[m_taken] != m_body[m_taken] ? '*' : burst[i];
        if (m_taken == m_body.size() || i < burst.size()) m_step = Step::LineEnd;
    }
    if (m_step == Step::LineEnd) {
        const std::size_t from = i;
        while (i < burst.size() && IsLineEnd(burst[i])) ++i;  // a blank line after it too
        t.shown += burst.substr(from, i - from);
        if (i < burst.size()) m_step = Step::Over;
    }
    t.length = i;
    return t;
}
