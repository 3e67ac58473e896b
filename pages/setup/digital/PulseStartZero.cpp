#include "pages/setup/digital/PulseStartZero.h"

#include "link/Text.h"

PulseStartZeroFix FormatPulseStartZero(const std::string& text) {
    if (text.empty()) return {};
    if (text.size() > kPulseStartZeroLength) return {"", kStartZeroError};
    // By hand: a "%08s" format pads with blanks in the C library.
    return {PadLeft(text, kPulseStartZeroLength, '0'), ""};
}
