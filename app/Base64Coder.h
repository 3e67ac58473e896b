/*
 * Holds the last Encode or Decode result as two byte buffers with their used lengths. Both buffers
 * are refilled by each call, so a later call overwrites what the accessors return. Because Reserve
 * leaves a zero after the used part, EncodedMessage can be read as a C string right after either
 * call.
 */
#pragma once
// Base64 with the standard alphabet and "=" padding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CBase64Coder {
public:
    CBase64Coder() = default;
    // The destructor is virtual so the coder can be deleted through a base pointer when it is
    // derived from.
    virtual ~CBase64Coder() = default;

    void Encode(const char* text);
    void Encode(const std::uint8_t* data, std::size_t n);
    void Decode(const char* text);
    void Decode(const char* text, std::size_t n);

    const std::uint8_t* DecodedMessage() const { return m_raw.data(); }
    const char* EncodedMessage() const { return reinterpret_cast<const char*>(m_encoded.data()); }
    std::size_t DecodedLength() const { return m_nRawLen; }
    std::size_t EncodedLength() const { return m_nEncodedLen; }

    std::string EncodedText() const { return std::string(EncodedMessage(), m_nEncodedLen); }
    // The length comes from m_nRawLen, so zero bytes inside decoded data are kept in the string.
    std::string DecodedText() const {
        return std::string(reinterpret_cast<const char*>(m_raw.data()), m_nRawLen);
    }

private:
    // Grows to the next multiple of 4096 above size, zero-filled, used length reset.
    static void Reserve(std::vector<std::uint8_t>& buf, std::size_t& used, std::size_t size);
    static bool IsBase64Whitespace(unsigned char c);

    // Capacity is a multiple of 4096. Only the first m_nRawLen bytes are the result, and the rest
    // are zero.
    std::vector<std::uint8_t> m_raw;
    std::size_t m_nRawLen = 0;
    // After Decode this holds the input with whitespace removed, not a fresh encoding.
    std::vector<std::uint8_t> m_encoded;
    std::size_t m_nEncodedLen = 0;
};
