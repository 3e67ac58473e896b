/*
 * Converts between raw bytes and Base64 text, keeping both forms in the coder's two buffers.
 * Encode fills the raw buffer with the input and the encoded buffer with the text. Decode fills
 * the encoded buffer with the whitespace-stripped input and the raw buffer with the bytes. Both
 * calls start by resetting both buffers through Reserve, so each call replaces the previous
 * result. One lookup table, built on first use, serves every decode.
 */
#include "app/Base64Coder.h"

#include <array>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0xFF;

// Alphabet characters, also with the high bit set, map to their index.
const std::array<std::uint8_t, 256>& DecodeTable() {
    // Built once on first call by the lambda; every byte that is not an alphabet character stays
    // kInvalid.
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t;
        t.fill(kInvalid);
        for (std::uint8_t i = 0; i < 64; ++i) {
            const auto c = static_cast<unsigned char>(kAlphabet[i]);
            t[c] = i;
            t[c | 0x80u] = i;
        }
        return t;
    }();
    return table;
}

}  // namespace

void CBase64Coder::Reserve(std::vector<std::uint8_t>& buf, std::size_t& used, std::size_t size) {
    // The buffer only grows, to the next multiple of 4096 strictly above size. For example, size
    // 100 gives 4096 and size 4096 gives 8192. At least one zero byte therefore always follows the
    // used part.
    if (buf.size() <= size) buf.resize((size / 4096 + 1) * 4096);
    std::fill(buf.begin(), buf.end(), 0);
    used = 0;
}

// Bytes 7 through 13 (bell through carriage return) and space count as whitespace and are dropped
// before decoding.
bool CBase64Coder::IsBase64Whitespace(unsigned char c) { return (c >= 7 && c <= 13) || c == 32; }

void CBase64Coder::Encode(const char* text) {
    Encode(reinterpret_cast<const std::uint8_t*>(text), text ? std::strlen(text) : 0);
}

void CBase64Coder::Encode(const std::uint8_t* data, std::size_t n) {
    Reserve(m_raw, m_nRawLen, n);
    if (n) std::memcpy(m_raw.data(), data, n);
    m_nRawLen = n;
    // Four output characters per started group of three input bytes: 5 bytes need (5+2)/3*4 = 8
    // characters.
    Reserve(m_encoded, m_nEncodedLen, (n + 2) / 3 * 4);
    std::size_t out = 0;
    // Worked example for the single byte 'M' (77): group is 0x4D0000, the first two indexes are 19
    // and 16, and the output is "TQ==". Missing bytes read as zero and their positions become '='.
    for (std::size_t i = 0; i < n; i += 3) {
        const std::size_t left = n - i;
        const std::uint32_t b0 = data[i];
        const std::uint32_t b1 = left > 1 ? data[i + 1] : 0;
        const std::uint32_t b2 = left > 2 ? data[i + 2] : 0;
        const std::uint32_t group = (b0 << 16) | (b1 << 8) | b2;
        m_encoded[out++] = static_cast<std::uint8_t>(kAlphabet[(group >> 18) & 63]);
        m_encoded[out++] = static_cast<std::uint8_t>(kAlphabet[(group >> 12) & 63]);
        m_encoded[out++] = static_cast<std::uint8_t>(left > 1 ? kAlphabet[(group >> 6) & 63] : '=');
        m_encoded[out++] = static_cast<std::uint8_t>(left > 2 ? kAlphabet[group & 63] : '=');
    }
    m_nEncodedLen = out;
}

void CBase64Coder::Decode(const char* text) { Decode(text, text ? std::strlen(text) : 0); }

void CBase64Coder::Decode(const char* text, std::size_t n) {
    Reserve(m_encoded, m_nEncodedLen, n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!IsBase64Whitespace(c)) m_encoded[m_nEncodedLen++] = c;
    }
    const auto& table = DecodeTable();
    // Each four characters yield at most three bytes. A trailing group of fewer than four
    // characters is left out of the loop below.
    Reserve(m_raw, m_nRawLen, m_nEncodedLen / 4 * 3);
    std::size_t out = 0;
    for (std::size_t i = 0; i + 4 <= m_nEncodedLen; i += 4) {
        std::uint32_t group = 0;
        int pads = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::uint8_t c = m_encoded[i + k];
            std::uint8_t v = 0;  // padding reads as zero bits
            // '=' and bytes outside the alphabet both add six zero bits. Only '=' counts toward
            // pads, and pads decides how many bytes the group yields. For example, "TQ==" has two
            // pads and yields only the byte 77.
            if (c == '=') {
                ++pads;
            } else if (table[c] != kInvalid) {
                v = table[c];
            }
            group = (group << 6) | v;
        }
        m_raw[out++] = static_cast<std::uint8_t>(group >> 16);
        if (pads < 2) m_raw[out++] = static_cast<std::uint8_t>(group >> 8);
        if (pads < 1) m_raw[out++] = static_cast<std::uint8_t>(group);
    }
    m_nRawLen = out;
}
