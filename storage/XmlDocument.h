#pragma once
// The program's own XML document: the whole file as one 8-bit text plus an
// index of where each element lies in that text. Callers walk the elements by
// position and read or change attributes; every change edits the text in place
// and patches the index, so no node tree is ever built.
//
// Texts are Latin-1. A file that declares no encoding or UTF-8 is converted
// from UTF-8 on load and back on save; any other declared encoding (the
// program's own files say "ISO-8859-1") is read and written byte for byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CXmlDocument {
public:
    // Options of InsertElement (bits of one integer).
    static constexpr int kCdata = 0x0001;             // content as a CDATA section
    static constexpr int kNoLineEnd = 0x0002;         // no CR LF after the new node
    static constexpr int kBlankBeforeSlash = 0x0004;  // "<name />" instead of "<name/>"
    static constexpr int kKeepReferences = 0x0008;    // "&name;" in the content is kept as it is
    static constexpr int kNotEnded = 0x0010;          // "<name>" alone; refused with content
    static constexpr int kEscapeQuotes = 0x0100;      // content escapes both quotes too
    static constexpr int kBefore = 0x2000;            // before the reference node, not after it
    static constexpr int kAsChild = 0x4000;           // into the current element, not beside it

    // A new document holds the given text, parsed ("Empty document" when none).
    CXmlDocument();
    explicit CXmlDocument(std::string text);
    // Hands its index on to the next document parsed on this thread, unless
    // it is larger than a large phone book needs.
    ~CXmlDocument();
    CXmlDocument(const CXmlDocument&) = default;
    CXmlDocument(CXmlDocument&&) = default;
    CXmlDocument& operator=(const CXmlDocument&) = default;
    CXmlDocument& operator=(CXmlDocument&&) = default;

    // Reads the file into the text (false and the system's error text when it
    // cannot be read, "Not a regular file" for a FIFO or a device). The index is emptied, not
    // rebuilt: call Parse next.
    bool LoadFile(const std::string& path);
    // Rebuilds the index from the text; true when the document is well-formed.
    bool Parse();
    // Replaces the file atomically with the text: a failed save leaves the old
    // file as it was. A file that does not exist yet is created with
    // newFileMode (under the umask); an existing one keeps its mode. In a
    // folder that takes no new file, a writable file is rewritten in place.
    // Anything but a regular file (a FIFO, a device) is refused.
    bool SaveFile(const std::string& path, unsigned newFileMode = 0666);

    // Back to the document level with no current element.
    void ResetPosition();
    // Moves to the next sibling of that name (any name when empty).
    bool FindElement(std::string_view name = {});
    // The current element becomes the parent whose children are walked.
    bool EnterElement();
    // The parent becomes the current element again.
    bool LeaveElement();
    // Name of the n-th attribute (0 = first) of the current element or
    // processing instruction; empty when there is none.
    std::string GetAttributeName(int n) const;
    // Unescaped value of the first attribute of that name; empty when absent.
    std::string GetAttribute(std::string_view name) const;
    // The value of the n-th attribute, read by position whatever its name.
    std::string GetAttributeAt(int n) const { return GetAttribute(GetAttributeName(n)); }

    bool InsertElement(std::string_view name, std::string_view content = {}, int options = 0);
    // Inserts "<?target?>" before the current element and makes it current, so
    // that SetAttribute fills it. Always true.
    bool AddProcessingInstruction(std::string_view target);
    bool SetAttribute(std::string_view name, std::string_view value);
    // Removes the current element with the rest of its line.
    bool RemoveElement();

    // The document exactly as it would be written (before any UTF-8 conversion).
    const std::string& GetText() const { return m_strDoc; }
    // "%d bytes", a parse error or the system's error text of the last
    // load, parse or save.
    const std::string& GetResult() const { return m_strResult; }

    // Whether a text counts as UTF-8: no encoding declared, or one starting
    // with "UTF-8" in any case.
    static bool IsUtf8(std::string_view text);
    // UTF-8 to Latin-1; malformed sequences and characters above U+00FF become "?".
    static std::string Utf8ToLatin1(std::string_view text);
    static std::string Latin1ToUtf8(std::string_view text);

private:
    // One element. Offsets and lengths are full width: no packing limits.
    struct Element {
        std::size_t start = 0;   // offset of its "<"
        std::size_t length = 0;  // start tag to end of end tag (tag alone when empty)
        std::size_t startTagLength = 0;
        std::size_t endTagLength = 0;  // 0 for an empty or a not-ended element
        std::uint32_t parent = 0;
        std::uint32_t firstChild = 0;
        std::uint32_t lastChild = 0;
        std::uint32_t next = 0;
        std::uint32_t prev = 0;  // 0 for a first child
        std::uint32_t flags = 0;
    };
    struct TagSpan;
    struct OpenElement;

    static std::vector<Element>& SpareIndex();
    void ClearIndex();
    void ParseText();
    void Message(std::string text);
    void CloseNotEnded(std::vector<OpenElement>& stack, std::size_t from);
    std::uint32_t NewElement();
    std::size_t ElementNameEnd(std::uint32_t e) const;
    bool CurrentTag(TagSpan& span) const;
    std::size_t InsertNode(const std::string& node, std::uint32_t parent, std::uint32_t ref,
                           int options);
    std::size_t SkipBlanksToMarkup(std::size_t point) const;
    void Patch(std::size_t from, std::ptrdiff_t delta, std::uint32_t enclosing);
    void Link(std::uint32_t e, std::uint32_t parent, std::uint32_t ref, bool before);

    std::string m_strDoc;
    std::string m_strResult;
    std::vector<Element> m_elements;  // [0] is the document itself
    std::uint32_t m_iPosParent = 0;
    std::uint32_t m_iPos = 0;
    std::uint32_t m_iPosChild = 0;
    int m_nNodeType = 0;  // kNodeElement, kNodeProcessingInstruction or 0
    std::size_t m_nNodeOffset = 0;
    std::size_t m_nNodeLength = 0;
};
