// libFuzzer target for the XML document: any bytes are parsed, walked and
// edited. For a well-formed input the index patched by the edits must walk
// exactly like a fresh parse of the edited text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/XmlDump.h"
#include "storage/XmlDocument.h"

namespace {

// Small generator fed from the input, so each input edits the same way.
class Choices {
public:
    Choices(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {
        for (std::size_t i = 0; i < size; ++i) m_state = m_state * 131 + data[i];
    }
    unsigned Next(unsigned n) {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return static_cast<unsigned>(m_state % n);
    }
    std::string Slice() {
        if (!m_size) return {};
        const std::size_t from = Next(static_cast<unsigned>(m_size));
        const std::size_t len = Next(16);
        return std::string(reinterpret_cast<const char*>(m_data) + from,
                           std::min(len, m_size - from));
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::uint64_t m_state = 0x9E3779B97F4A7C15ull;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::string latin1 = CXmlDocument::Utf8ToLatin1(text);
    if (CXmlDocument::Utf8ToLatin1(CXmlDocument::Latin1ToUtf8(latin1)) != latin1) __builtin_trap();
    (void)CXmlDocument::IsUtf8(text);

    CXmlDocument doc(text);
    const bool wellFormed = CXmlDocument(text).Parse();
    (void)Dump(doc);

    static const char* const kNames[] = {"Records", "ID", "Phone", "KORVANDEL", "x", "a"};
    static const int kOptions[] = {0,      0x0001, 0x0002, 0x0004, 0x0008, 0x0100,
                                   0x2000, 0x4000, 0x2004, 0x4002, 0x6001};
    Choices choose(data, size);
    bool comparable = wellFormed;
    for (int step = 0; step < 12; ++step) {
        const char* name = kNames[choose.Next(6)];
        switch (choose.Next(10)) {
            case 0:
            case 1:
                doc.FindElement(choose.Next(2) ? "" : name);
                break;
            case 2:
                doc.EnterElement();
                break;
            case 3:
                doc.LeaveElement();
                break;
            case 4:
                doc.SetAttribute(name, choose.Slice());
                break;
            case 5:
                doc.InsertElement(name, choose.Slice(), kOptions[choose.Next(11)]);
                break;
            case 6:
                doc.RemoveElement();
                break;
            case 7:
                doc.AddProcessingInstruction("xml");
                break;
            case 8:
                (void)doc.GetAttribute(doc.GetAttributeName(static_cast<int>(choose.Next(4))));
                break;
            case 9:
                // A start tag without end tag takes in what follows on a new
                // parse, so the two walks may differ by design.
                if (doc.InsertElement(name, "", 0x0010)) comparable = false;
                break;
        }
    }
    if (comparable && Dump(doc) != Dump(CXmlDocument(doc.GetText()))) __builtin_trap();
    return 0;
}
