/*
 * Tests CBase64Coder on padded encoding of short inputs, on decode round trips, on decoding that
 * skips whitespace and reads high-bit alphabet characters, and on a 10000-byte round trip, with
 * each test reusing one coder for Encode and then Decode.
 */
#include <gtest/gtest.h>

#include "app/Base64Coder.h"

namespace {

TEST(Base64, EncodesWithPadding) {
    // The last case is built with an explicit length so its leading NUL byte is kept.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xff", 2), "AP8="},
    };
    for (const auto& [raw, encoded] : cases) {
        CBase64Coder c;
        c.Encode(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size());
        EXPECT_EQ(c.EncodedText(), encoded);
        c.Decode(encoded.c_str());
        EXPECT_EQ(c.DecodedText(), raw);
    }
}

TEST(Base64, DecodingSkipsWhitespaceAndHighBitAlphabet) {
    CBase64Coder c;
    c.Decode("Zm9v\r\nYm Fy\t");
    EXPECT_EQ(c.DecodedText(), "foobar");
    // An alphabet character with its high bit set reads as the character.
    c.Decode("\xDAm9v");
    EXPECT_EQ(c.DecodedText(), "foo");
}

TEST(Base64, RoundTripsEveryByteAcrossBufferGrowth) {
    std::string raw;
    // Multiplying by 7 wraps modulo 256, and every run of 256 values of i yields all byte values.
    for (int i = 0; i < 10000; ++i) raw.push_back(static_cast<char>(i * 7));
    CBase64Coder c;
    c.Encode(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size());
    const std::string encoded = c.EncodedText();
    // Four characters per started three bytes: (10000 + 2) / 3 = 3334 groups, so 13336 characters.
    EXPECT_EQ(encoded.size(), (raw.size() + 2) / 3 * 4);
    c.Decode(encoded.c_str());
    EXPECT_EQ(c.DecodedText(), raw);
}

}  // namespace
