#include "link/ModemEcho.h"

#include "link/ReplyEngine.h"
#include "link/ReplyParse.h"

void ModemEcho::Expect(const std::string& written) {
    m_body = std::string(WithoutLineEnd(written));
    m_shown = MaskCommandForLog(m_body);  // masks in place: one character for one
    m_matched = 0;
    m_step = m_body.empty() ? Step::Over : Step::Body;
}

ModemEcho::Taken ModemEcho::Take(const std::string& burst) {
    Taken t;
    std::size_t i = 0;
    while (i < burst.size() && m_step != Step::Over) {
        const char c = burst[i];
        if (m_step == Step::Body) {
            if (c == m_body[m_matched]) {
                t.shown += m_shown[m_matched];
                if (++m_matched == m_body.size()) m_step = Step::LineEnd;
            } else if (m_matched == 0 && (c == '\r' || c == '\n')) {
                t.shown += c;  // the modem's line end before the echo
            } else {
                m_step = Step::Over;
                // Nothing of the echo came: the line ends in front are the text's.
                if (m_matched == 0) return {};
                break;
            }
        } else if (c == '\r' || c == '\n') {
            t.shown += c;  // the line end, or a blank line, after the echo
        } else {
            m_step = Step::Over;
            break;
        }
        ++i;
    }
    t.length = i;
    return t;
}
