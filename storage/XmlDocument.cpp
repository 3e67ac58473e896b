/*
 * Parses an XML text into a flat index of Element records in m_elements, where record 0 stands for
 * the whole document. The records are linked by parent, first and last child, and previous and
 * next sibling indices, and every position is an offset into m_strDoc. A cursor of three indices
 * (parent, current, child) is moved by FindElement, EnterElement and LeaveElement. Attribute reads
 * and writes walk the current start tag's text each time, because attributes are never stored.
 * Edits change the text in place, and Patch then shifts offsets and lengths so the index stays
 * valid without a new parse. Files load with UTF-8 turned into Latin-1 and are saved back through
 * a temporary file that is renamed over the target, or rewritten in place where the folder allows
 * no new file.
 */
#include "storage/XmlDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "link/FileIo.h"

namespace {

constexpr std::size_t npos = std::string::npos;

// These are the values of m_nNodeType; 0 means there is no current node.
constexpr int kNodeElement = 1;
constexpr int kNodeProcessingInstruction = 16;

// Bits in Element::flags.
constexpr std::uint32_t kFlagNotEnded = 0x1;
constexpr std::uint32_t kFlagError = 0x2;
constexpr std::uint32_t kFlagNotWellFormed = 0x4;  // record 0 only

// The largest index kept for the next parse: twice what a phone book of
// 100,000 devices needs (about 8 MB). A larger one (a big file of anything
// else) goes with its document instead of staying until the program ends.
constexpr std::size_t kSpareIndexBytes = 16 * 1024 * 1024;

// Character classes, looked up once per byte in the hot loops.
enum : unsigned char {
    // A blank ends both kinds of name.
    kSpace = 0x01,         // blank, tab, CR, LF
    kEndsTagName = 0x02,   // an element name stops here
    kEndsAttrName = 0x04,  // an attribute name stops here
};

// Built at compile time. An element name stops only at a blank, "/" or ">", so "<a=b>" has the
// name "a=b". An attribute name also stops at "=" and "?", which lets the "?" of an instruction's
// "?>" end a name.
struct CharClasses {
    unsigned char c[256] = {};
    constexpr CharClasses() {
        for (unsigned char s : {' ', '\t', '\r', '\n'})
            c[s] = kSpace | kEndsTagName | kEndsAttrName;
        c[static_cast<unsigned char>('/')] = kEndsTagName | kEndsAttrName;
        c[static_cast<unsigned char>('>')] = kEndsTagName | kEndsAttrName;
        c[static_cast<unsigned char>('=')] = kEndsAttrName;
        c[static_cast<unsigned char>('?')] = kEndsAttrName;
    }
};
constexpr CharClasses kClasses;

// One table lookup per character; any bit of cls counts.
inline bool Is(char ch, unsigned char cls) {
    return kClasses.c[static_cast<unsigned char>(ch)] & cls;
}
inline bool IsSpace(char ch) { return Is(ch, kSpace); }

// Decides which "<" opens an element. ASCII letters, ":", "_" and every byte from 0x7B upward
// qualify, so a digit or "-" after "<" falls through to the "Incorrect tag name character" case.
inline bool StartsElementName(unsigned char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == ':' || ch == '_' ||
           ch >= 0x7B;
}

std::string At(std::size_t offset) { return " at offset " + std::to_string(offset); }

// Returns an absolute offset, or npos when from is at or past n or there is no match. memmem is a
// GNU/BSD extension, not standard C.
std::size_t Find(const char* t, std::size_t n, std::size_t from, std::string_view what) {
    if (from >= n) return npos;
    const void* hit = ::memmem(t + from, n - from, what.data(), what.size());
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - t) : npos;
}

// One attribute in a tag: its name and its raw value (quotes included).
struct Attr {
    // Offsets are half-open, [start, end), into the document text.
    std::size_t nameStart = 0, nameEnd = 0;
    bool hasValue = false;
    std::size_t valueStart = 0, valueEnd = 0;  // raw, quotes included
    std::size_t innerStart = 0, innerEnd = 0;  // without the quotes
};

// Walks the attributes of a start tag or a processing instruction from q (just
// after the name) up to limit. An element tag ends at ">" or at the "/>" of an
// empty element; the result is the offset of that ">" or "/" (npos when the
// tag is not finished before limit). A processing instruction runs to limit.
// lastEnd becomes the end of the last thing in the tag before its closing
// markup, where a new attribute goes. onAttr returns true to stop the walk.
template <class OnAttr>
std::size_t WalkTag(const char* t, std::size_t limit, std::size_t q, std::size_t nameEnd, bool pi,
                    bool& empty, std::size_t& lastEnd, OnAttr&& onAttr) {
    // lastEnd starts right after the name, so a tag with no attributes takes a new attribute
    // there.
    lastEnd = q;
    empty = false;
    for (;;) {
        while (q < limit && IsSpace(t[q])) ++q;
        // In an instruction, running into limit is the normal end; in an element tag it means the
        // tag is unfinished.
        if (q >= limit) return pi ? limit : npos;
        const char c = t[q];
        if (!pi) {
            if (c == '>') return q;
            // "/>" closes an empty element only after a blank, a quote or the
            // tag name itself; otherwise the "/" belongs to what precedes it.
            if (c == '/' && q + 1 < limit && t[q + 1] == '>' &&
                (q == nameEnd || IsSpace(t[q - 1]) || t[q - 1] == '"' || t[q - 1] == '\'')) {
                empty = true;
                return q;
            }
        }
        if (c == '"' || c == '\'') {  // quoted text without a name
            // q is below limit here, so limit - q - 1 cannot wrap.
            const void* close = std::memchr(t + q + 1, c, limit - q - 1);
            if (!close) {
                // An open quote in an element tag leaves the tag unfinished; in an instruction it
                // runs to the end.
                if (!pi) return npos;
                lastEnd = limit;
                return limit;
            }
            q = static_cast<std::size_t>(static_cast<const char*>(close) - t) + 1;
            lastEnd = q;
            continue;
        }
        if (Is(c, kEndsAttrName)) {  // a stray "=", "/", "?" (or ">" in an instruction)
            lastEnd = ++q;
            continue;
        }
        // The name runs to the next end character. For example, "a b" gives attribute "a" with no
        // value, then attribute "b".
        Attr a;
        a.nameStart = q;
        while (q < limit && !Is(t[q], kEndsAttrName)) ++q;
        a.nameEnd = q;
        lastEnd = q;
        // r looks ahead past blanks for "=", so a name without a value leaves q at the end of the
        // name.
        std::size_t r = q;
        while (r < limit && IsSpace(t[r])) ++r;
        if (r < limit && t[r] == '=') {
            ++r;
            while (r < limit && IsSpace(t[r])) ++r;
            // In an element tag, "x=" at the very end means the tag is unfinished; in an
            // instruction it gives an empty value at limit.
            if (r >= limit && !pi) return npos;
            a.hasValue = true;
            a.valueStart = r;
            const char v = r < limit ? t[r] : '\0';
            if (v == '"' || v == '\'') {
                a.innerStart = r + 1;
                const void* close = std::memchr(t + r + 1, v, limit - r - 1);
                if (!close) {
                    if (!pi) return npos;
                    a.innerEnd = a.valueEnd = limit;
                } else {
                    a.innerEnd = static_cast<std::size_t>(static_cast<const char*>(close) - t);
                    a.valueEnd = a.innerEnd + 1;
                }
            } else {
                while (r < limit && !IsSpace(t[r]) && t[r] != '>') ++r;
                a.innerStart = a.valueStart;
                a.innerEnd = a.valueEnd = r;
            }
            q = a.valueEnd;
            lastEnd = q;
        }
        // The walk stops early only when the callback asks it to, and then returns the position
        // after that attribute.
        if (onAttr(a)) return q;
    }
}

// A name in the text matches when the name asked for starts with it and ends
// there or goes on with one of " =/[]" (so "Records[1]" asks for Records).
bool NameMatches(const char* t, std::size_t start, std::size_t end, std::string_view want) {
    // Examples: text "Records" asked as "Records[1]" has length 7, and want[7] is "[", so it
    // matches. Text "Rec" asked as "Records" is followed by "o", so it does not match. A text name
    // longer than the request never matches.
    const std::size_t len = end - start;
    if (len > want.size() || std::memcmp(t + start, want.data(), len) != 0) return false;
    if (len == want.size()) return true;
    const char c = want[len];
    return c == ' ' || c == '=' || c == '/' || c == '[' || c == ']';
}

// Returns -1 for anything that is not a hex digit, which ends the digit loop in Unescape.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Attribute values: the five named entities and character references that
// have a Latin-1 form; any other "&" stays as it is.
std::string Unescape(std::string_view v) {
    // Without any "&" the value is copied unchanged.
    if (v.find('&') == npos) return std::string(v);
    static constexpr struct {
        std::string_view name;
        char ch;
    } kEntities[] = {{"lt;", '<'}, {"amp;", '&'}, {"gt;", '>'}, {"apos;", '\''}, {"quot;", '"'}};
    std::string out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '&') {
            out += v[i];
            continue;
        }
        // rest starts after the "&". A named entity matches only when its ";" is there too.
        const std::string_view rest = v.substr(i + 1);
        bool done = false;
        for (const auto& e : kEntities) {
            if (rest.substr(0, e.name.size()) == e.name) {
                out += e.ch;
                i += e.name.size();
                done = true;
                break;
            }
        }
        if (!done && !rest.empty() && rest[0] == '#') {
            // "&#" digits ";" or "&#x" hex digits ";", the ";" within seven
            // characters of the digits' start.
            std::size_t j = 1;
            int base = 10;
            // Only a lowercase "x" starts hex digits, so "&#X41;" stays as written.
            if (j < rest.size() && rest[j] == 'x') {
                base = 16;
                ++j;
            }
            const std::size_t digits = j;
            std::uint32_t code = 0;
            while (j < rest.size() && j - digits < 7) {
                const int d = base == 16 ? HexDigit(rest[j])
                                         : (rest[j] >= '0' && rest[j] <= '9' ? rest[j] - '0' : -1);
                if (d < 0) break;
                code = code * base + static_cast<std::uint32_t>(d);
                ++j;
            }
            // For example, "&#233;" gives code 233, which is one byte 0xE9, and i moves onto the
            // ";" so the loop's ++i steps past it. "&#x100;" (256) and "&#0;" fail this test, so
            // the "&" and the rest are copied literally.
            if (j > digits && j < rest.size() && rest[j] == ';' && code != 0 && code <= 0xFF) {
                out += static_cast<char>(code);
                i += j + 1;
                done = true;
            }
        }
        if (!done) out += '&';
    }
    return out;
}

// quotes decides whether quote characters become entities, as they must inside a quoted attribute
// value. keepReferences passes an already written "&name;" or "&#...;" through unchanged instead
// of doubling it into "&amp;".
void EscapeAppend(std::string& out, std::string_view v, bool quotes, bool keepReferences) {
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char c = v[i];
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += quotes ? "&quot;" : "\"";
                break;
            case '\'':
                out += quotes ? "&apos;" : "'";
                break;
            case '&': {
                if (keepReferences) {
                    // "&" then a name start or "#", name characters, ";"
                    auto letter = [](unsigned char ch) {
                        return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
                    };
                    auto start = [&](unsigned char ch) {
                        return letter(ch) || ch == '#' || ch == ':' || ch == '_' || ch >= 0x80;
                    };
                    auto inside = [&](unsigned char ch) {
                        return letter(ch) || (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' ||
                               ch == ':' || ch == '_' || ch >= 0x80;
                    };
                    std::size_t j = i + 1;
                    if (j < v.size() && start(static_cast<unsigned char>(v[j]))) {
                        ++j;
                        while (j < v.size() && inside(static_cast<unsigned char>(v[j]))) ++j;
                        // Without a closing ";", the "&" is escaped. For example, "AT&T" becomes
                        // "AT&amp;T", while "&lt;" is kept when references are kept.
                        if (j < v.size() && v[j] == ';') {
                            out.append(v.substr(i, j + 1 - i));
                            i = j;
                            break;
                        }
                    }
                }
                out += "&amp;";
                break;
            }
            default:
                out += c;
        }
    }
}

// Temporary files of an atomic save get distinct names within the process.
std::atomic<unsigned> g_tempCounter{0};

// Rewrites the file where it is, for a folder that takes no temporary file
// although the file itself is writable (a phone book placed in a shared
// folder). The new text goes over the old, is cut to its length and synced;
// when that fails, the old text goes back, so a full disk loses nothing.
bool WriteInPlace(const std::string& path, const std::string& data, int& err) {
    // O_NONBLOCK keeps the open from waiting on a FIFO, which the S_ISREG check below then turns
    // away.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        err = errno;
        return false;
    }
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    std::string old;
    // The old text is read in full first, so it can be written back if the new text fails.
    if (!known || !S_ISREG(st.st_mode) || !ReadAll(fd, old, err)) {
        if (!known) err = errno;
        if (known && !S_ISREG(st.st_mode)) err = kErrNotRegularFile;
        ::close(fd);
        return false;
    }
    // Seeks to the start, writes, cuts the file to the new length and syncs it. Without the
    // ftruncate, a shorter new text would leave the old text's tail behind it.
    auto rewrite = [fd](const std::string& text, int& error) {
        if (::lseek(fd, 0, SEEK_SET) != 0) {
            error = errno;
            return false;
        }
        if (!WriteAll(fd, text, error)) return false;
        if (::ftruncate(fd, static_cast<off_t>(text.size())) != 0 || ::fsync(fd) != 0) {
            error = errno;
            return false;
        }
        return true;
    };
    // Failures of the restore are ignored, so err keeps the cause of the first failure.
    bool ok = rewrite(data, err);
    if (!ok) {
        int ignored = 0;
        rewrite(old, ignored);
    }
    // A close error counts only if everything before it succeeded.
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    return ok;
}

// Writes a temporary file beside the target, syncs it and renames it over the
// target, so the target is either the old file or the complete new one.
bool ReplaceFile(const std::string& path, const std::string& data, unsigned newFileMode, int& err) {
    // target is the file that actually gets replaced, and the temporary file goes into its folder.
    std::string target = path;
    struct stat st {};
    // A symbolic link is resolved so the rename replaces the file it points to, not the link. If
    // realpath fails, the link's own path is used.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Write through a link, as writing in place would.
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    // Examples: "book.xml" gives folder "." and base "book.xml"; "/book.xml" gives "/"; "/a/b.xml"
    // gives "/a" and "b.xml".
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == npos
                                ? std::string(".")
                                : (slash == 0 ? std::string("/") : target.substr(0, slash));
    const std::string base = slash == npos ? target : target.substr(slash + 1);
    // stat follows links, so this tests the file the link points to.
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A FIFO or a device is not replaced by a file.
        err = S_ISDIR(st.st_mode) ? EISDIR : kErrNotRegularFile;
        return false;
    }

    std::string temp;
    int fd = -1;
    // O_EXCL makes an existing name fail with EEXIST, and that attempt moves on to the next
    // counter value. Any other error ends the loop.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // For example, "/a/.b.xml.4321.0.tmp": a hidden name made from the base cut to 200
        // characters, the process ID and the counter.
        temp = dir + "/." + base.substr(0, 200) + "." + std::to_string(::getpid()) + "." +
               std::to_string(g_tempCounter++) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    exists ? 0600 : static_cast<mode_t>(newFileMode & 07777));
        if (fd < 0 && errno != EEXIST) {
            err = errno;
            // A folder that refuses new files falls back to rewriting in place, but only when the
            // target already exists.
            if (exists && (err == EACCES || err == EPERM || err == EROFS))
                return WriteInPlace(target, data, err);
            return false;
        }
    }
    if (fd < 0) {
        err = EEXIST;
        return false;
    }
    if (exists) {
        // The replacement keeps the old file's owner (where allowed) and mode.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
        }
        ::fchmod(fd, st.st_mode & 07777);
    }
    // The data must reach the disk before the rename, or a crash could leave a complete name over
    // incomplete contents.
    bool ok = WriteAll(fd, data, err);
    if (ok && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    // rename swaps the name in one step, so readers see the old file or the new one and never a
    // mixture.
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    // On any failure the temporary file is removed and the target is untouched.
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself durable. Its failure is ignored, because the new
    // file is already in place.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace

struct CXmlDocument::TagSpan {
    std::size_t nameEnd = 0;  // where the attributes start
    std::size_t limit = 0;    // end of the tag (instruction: its "?>")
    bool pi = false;
};

// An open element and the length of its name, used to compare end tags without scanning the name
// again.
struct CXmlDocument::OpenElement {
    std::uint32_t element;
    std::size_t nameLength;
};

// An empty text fails to parse with "Empty document" as its result: "No root element" follows, but
// Message keeps only the first message.
CXmlDocument::CXmlDocument() { Parse(); }

CXmlDocument::CXmlDocument(std::string text) : m_strDoc(std::move(text)) { Parse(); }

// The index a destroyed document leaves, kept for the next parse on this
// thread (the larger one wins, up to kSpareIndexBytes). A new index of a
// large book lands in freshly mapped memory whenever the allocator has given
// the last one back to the system, and the page faults of filling it cost
// more than the parse itself.
std::vector<CXmlDocument::Element>& CXmlDocument::SpareIndex() {
    // One spare index per thread, so documents on different threads never share it.
    thread_local std::vector<Element> spare;
    return spare;
}

CXmlDocument::~CXmlDocument() {
    // An index above kSpareIndexBytes is freed with the document.
    if (m_elements.capacity() > kSpareIndexBytes / sizeof(Element)) return;
    std::vector<Element>& spare = SpareIndex();
    // After the swap this document holds the smaller old spare, which is freed with it.
    if (m_elements.capacity() > spare.capacity()) spare.swap(m_elements);
}

// All zero means there is no current node, placed before the first top-level element.
void CXmlDocument::ResetPosition() {
    m_iPosParent = 0;
    m_iPos = 0;
    m_iPosChild = 0;
    m_nNodeType = 0;
    m_nNodeOffset = 0;
    m_nNodeLength = 0;
}

// Only record 0 remains, covering the whole text, so every element index is 1 or more.
void CXmlDocument::ClearIndex() {
    ResetPosition();
    m_elements.clear();
    m_elements.emplace_back();
    m_elements[0].length = m_strDoc.size();
}

// Only the first message is kept, so the result names the earliest problem.
void CXmlDocument::Message(std::string text) {
    if (m_strResult.empty()) m_strResult = std::move(text);
}

// 0 signals that the index is full, because record 0 is always the document.
std::uint32_t CXmlDocument::NewElement() {
    if (m_elements.size() >= UINT32_MAX) return 0;
    m_elements.emplace_back();
    return static_cast<std::uint32_t>(m_elements.size() - 1);
}

// The index is cleared but not rebuilt, so Parse must follow before any navigation. Parse then
// prefixes its messages with this byte count, as in "1234 bytes, No root element".
bool CXmlDocument::LoadFile(const std::string& path) {
    std::string data;
    int err = 0;
    if (!ReadWholeFile(path, data, err)) {
        m_strResult = FileErrorText(err);
        return false;
    }
    m_strResult = std::to_string(data.size()) + " bytes";
    // The text is converted unless its declaration names an encoding other than UTF-8.
    m_strDoc = IsUtf8(data) ? Utf8ToLatin1(data) : std::move(data);
    // The old index does not describe the new text.
    ClearIndex();
    return true;
}

bool CXmlDocument::SaveFile(const std::string& path, unsigned newFileMode) {
    std::string converted;
    // An empty document is written as an empty file and leaves m_strResult unchanged.
    const bool utf8 = !m_strDoc.empty() && IsUtf8(m_strDoc);
    if (utf8) converted = Latin1ToUtf8(m_strDoc);
    const std::string& out = utf8 ? converted : m_strDoc;
    int err = 0;
    if (!ReplaceFile(path, out, newFileMode, err)) {
        m_strResult = FileErrorText(err);
        return false;
    }
    if (!out.empty()) m_strResult = std::to_string(out.size()) + " bytes";
    return true;
}

bool CXmlDocument::Parse() {
    std::string kept;
    // The result from before the parse, such as LoadFile's byte count, is set aside so Message can
    // record this parse's first problem.
    kept.swap(m_strResult);
    // This estimates one record per 64 bytes, plus 8. For example, a text of 6400 bytes asks for
    // 108 records.
    const std::size_t wanted = m_strDoc.size() / 64 + 8;
    if (m_elements.capacity() < wanted) {
        std::vector<Element>& spare = SpareIndex();
        // The spare is used only when it is large enough; the swap hands the smaller current
        // buffer to the spare.
        if (spare.capacity() >= wanted)
            m_elements.swap(spare);
        else
            m_elements.reserve(wanted);
    }
    ClearIndex();
    if (m_strDoc.empty())
        Message("Empty document");
    else
        ParseText();

    Element& doc = m_elements[0];
    doc.length = m_strDoc.size();
    const std::uint32_t root = doc.firstChild;
    if (!root)
        Message("No root element");
    else if (m_elements[root].next)
        Message("Root element has sibling");
    // For example, "1234 bytes" and "No root element" combine into "1234 bytes, No root element".
    if (!kept.empty() && !m_strResult.empty())
        m_strResult = kept + ", " + m_strResult;
    else if (m_strResult.empty())
        m_strResult = std::move(kept);
    // Succeeds only for a well-formed text with exactly one top-level element. Errors confined to
    // comments or other markup outside elements set no flag here unless tokenError ran.
    return !(m_elements[0].flags & kFlagNotWellFormed) && root && !m_elements[root].next;
}

void CXmlDocument::ParseText() {
    const char* t = m_strDoc.data();
    const std::size_t n = m_strDoc.size();
    std::vector<OpenElement> stack;
    // Holds the elements whose end tag has not been seen yet; back() is the innermost.
    stack.reserve(6);
    // Once an end tag does not match the innermost open element, open
    // elements are also looked up by name, so that a broken document costs
    // no more than a good one.
    std::unordered_map<std::string_view, std::vector<std::size_t>> openByName;
    // The map is built only on the first mismatched end tag, and from then on it is kept in step
    // by every push and pop.
    bool byName = false;
    // An element's name begins right after its "<".
    auto name = [&](const OpenElement& o) {
        return std::string_view(t + m_elements[o.element].start + 1, o.nameLength);
    };
    auto notWellFormed = [&] { m_elements[0].flags |= kFlagNotWellFormed; };
    // Marks the innermost open element as containing an error, then records the message.
    auto tokenError = [&](std::string text) {
        notWellFormed();
        if (!stack.empty()) m_elements[stack.back().element].flags |= kFlagError;
        Message(std::move(text));
    };
    auto pop = [&] {
        if (byName) openByName[name(stack.back())].pop_back();
        stack.pop_back();
    };

    std::size_t pos = 0;
    // Text between tags is skipped by jumping to the next "<".
    while (pos < n) {
        const void* lt = std::memchr(t + pos, '<', n - pos);
        if (!lt) break;
        const std::size_t p = static_cast<std::size_t>(static_cast<const char*>(lt) - t);
        // A "<" as the last byte can start nothing.
        if (p + 1 >= n) {
            tokenError("tag" + At(p) + " unterminated");
            break;
        }
        const unsigned char c = static_cast<unsigned char>(t[p + 1]);
        if (StartsElementName(c)) {
            // The first name character, at p + 1, was already checked; the name runs to an end
            // character.
            std::size_t q = p + 2;
            while (q < n && !Is(t[q], kEndsTagName)) ++q;
            const std::size_t nameEnd = q;
            bool empty = false;
            std::size_t lastEnd = 0;
            const std::size_t close = q >= n ? npos
                                             : WalkTag(t, n, q, nameEnd, false, empty, lastEnd,
                                                       [](const Attr&) { return false; });
            if (close == npos) {
                tokenError("Element tag" + At(p) + " unterminated");
                break;
            }
            const std::uint32_t e = NewElement();
            if (!e) {
                tokenError("Element tag" + At(p) + " exceeds the element index");
                break;
            }
            const std::uint32_t parent = stack.empty() ? 0 : stack.back().element;
            Element& el = m_elements[e];
            el.start = p;
            // The start tag's length reaches past ">" or "/>". For example, "<a/>" gives close at
            // p + 2 and a length of 4, and "<a>" gives 3.
            el.startTagLength = (empty ? close + 2 : close + 1) - p;
            // New elements are always appended as the last child of the innermost open element, or
            // of the document.
            Link(e, parent, 0, false);
            if (empty) {
                m_elements[e].length = m_elements[e].startTagLength;
            } else {
                stack.push_back({e, nameEnd - p - 1});
                if (byName) openByName[name(stack.back())].push_back(stack.size() - 1);
            }
            // Scanning resumes after the whole start tag, so a "<" inside a quoted attribute value
            // is never taken for a tag.
            pos = p + m_elements[e].startTagLength;
        } else if (c == '/') {
            // The end tag's name runs to a blank or ">".
            std::size_t q = p + 2;
            while (q < n && !IsSpace(t[q]) && t[q] != '>') ++q;
            const std::string_view endName(t + p + 2, q - p - 2);
            const void* gt = q < n ? std::memchr(t + q, '>', n - q) : nullptr;
            if (!gt) {
                tokenError("Element end tag" + At(p) + " unterminated");
                break;
            }
            const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(gt) - t) + 1;
            std::size_t depth = npos;
            if (!stack.empty()) {
                // The common case is an end tag that closes the innermost element, with no lookup.
                if (name(stack.back()) == endName) {
                    depth = stack.size() - 1;
                } else {
                    if (!byName) {
                        for (std::size_t i = 0; i < stack.size(); ++i)
                            openByName[name(stack[i])].push_back(i);
                        byName = true;
                    }
                    const auto it = openByName.find(endName);
                    // The innermost open element of that name is taken.
                    if (it != openByName.end() && !it->second.empty()) depth = it->second.back();
                }
            }
            // A stray end tag is reported and skipped, and no element changes.
            if (depth == npos) {
                notWellFormed();
                Message("No start tag for end tag '" + std::string(endName) + "'" + At(p));
            } else {
                // For example, in "<a><b></a>" the end tag matches a at depth 0, so b is closed as
                // not ended before a takes its full length.
                if (depth + 1 < stack.size()) {
                    notWellFormed();
                    const OpenElement& inner = stack.back();
                    Message("End tag '" + std::string(endName) + "'" + At(p) +
                            " does not match start tag '" + std::string(name(inner)) + "'" +
                            At(m_elements[inner.element].start));
                    if (byName)
                        for (std::size_t i = depth + 1; i < stack.size(); ++i)
                            openByName[name(stack[i])].pop_back();
                    CloseNotEnded(stack, depth + 1);
                }
                // After CloseNotEnded, the element the end tag matched is innermost.
                Element& el = m_elements[stack.back().element];
                el.length = end - el.start;
                el.endTagLength = end - p;
                pop();
            }
            pos = end;
        } else if (c == '?') {
            // Processing instructions are skipped and never indexed.
            const std::size_t end = Find(t, n, p + 2, "?>");
            if (end == npos) {
                tokenError("Processing instruction" + At(p) + " unterminated");
                break;
            }
            pos = end + 2;
        } else if (c == '!') {
            if (p + 2 >= n) {
                tokenError("tag" + At(p) + " unterminated");
                break;
            }
            const char c2 = t[p + 2];
            if (c2 == '-') {
                if (p + 3 >= n) {
                    tokenError("tag" + At(p) + " unterminated");
                    break;
                }
                if (t[p + 3] != '-') {
                    tokenError("Incorrect comment tag" + At(p));
                    // Scanning resumes right after the "<", so the rest is read as ordinary text.
                    pos = p + 1;
                    continue;
                }
                const std::size_t end = Find(t, n, p + 4, "-->");
                if (end == npos) {
                    tokenError("Comment" + At(p) + " unterminated");
                    break;
                }
                pos = end + 3;
            } else if (c2 == '[') {
                if (p + 3 >= n) {
                    tokenError("tag" + At(p) + " unterminated");
                    break;
                }
                // Only the "C" of "<![CDATA[" is checked before searching for the closing "]]>".
                if (t[p + 3] != 'C') {
                    tokenError("Incorrect tag" + At(p));
                    pos = p + 1;
                    continue;
                }
                const std::size_t end = Find(t, n, p + 3, "]]>");
                if (end == npos) {
                    tokenError("CDATA Section" + At(p) + " unterminated");
                    break;
                }
                pos = end + 3;
            } else if (c2 == 'D') {
                // "<" and ">" nest inside a document type declaration and its
                // internal subset.
                std::size_t level = 0;
                // The scan starts at the declaration's own "<", so the level is 1 there and
                // returns to 0 at its matching ">".
                std::size_t q = p;
                for (; q < n; ++q) {
                    if (t[q] == '<')
                        ++level;
                    else if (t[q] == '>' && --level == 0)
                        break;
                }
                if (q >= n) {
                    tokenError("Doctype" + At(p) + " unterminated");
                    break;
                }
                pos = q + 1;
            } else if (c2 == 'E' || c2 == 'A' || c2 == 'N') {
                // ENTITY, ATTLIST and NOTATION declarations end at their first ">".
                const void* gt = std::memchr(t + p + 2, '>', n - p - 2);
                if (!gt) {
                    tokenError("Doctype" + At(p) + " unterminated");
                    break;
                }
                pos = static_cast<std::size_t>(static_cast<const char*>(gt) - t) + 1;
            } else {
                tokenError("Incorrect ! tag" + At(p));
                pos = p + 1;
            }
        } else {
            tokenError("Incorrect tag name character" + At(p));
            pos = p + 1;
        }
    }
    // Elements still open at the end of the text are closed as not ended.
    if (!stack.empty()) {
        notWellFormed();
        const OpenElement& inner = stack.back();
        Message("Element '" + std::string(name(inner)) + "'" + At(m_elements[inner.element].start) +
                " not ended");
        CloseNotEnded(stack, 0);
    }
}

// Closes the open elements from stack[from] up as not ended: each keeps only
// its start tag, and its children follow it as its siblings. Working from the
// outermost inward moves every child exactly once.
void CXmlDocument::CloseNotEnded(std::vector<OpenElement>& stack, std::size_t from) {
    // For example, if a has children c1 and c2 and then sibling s, a keeps only its start tag and
    // the chain becomes a, c1, c2, s, all under a's parent.
    for (std::size_t i = from; i < stack.size(); ++i) {
        const std::uint32_t x = stack[i].element;
        Element& el = m_elements[x];
        el.flags |= kFlagNotEnded;
        el.length = el.startTagLength;
        const std::uint32_t first = el.firstChild;
        if (!first) continue;
        const std::uint32_t last = el.lastChild;
        const std::uint32_t parent = el.parent;
        // The children move up one level before they are spliced in after x.
        for (std::uint32_t k = first; k; k = m_elements[k].next) m_elements[k].parent = parent;
        const std::uint32_t after = el.next;
        el.firstChild = el.lastChild = 0;
        el.next = first;
        m_elements[first].prev = x;
        m_elements[last].next = after;
        // With nothing after x, the last moved child becomes the parent's last child.
        if (after)
            m_elements[after].prev = last;
        else
            m_elements[parent].lastChild = last;
    }
    stack.resize(from);
}

// Links e under parent: after ref, before it, or as the last / first child.
void CXmlDocument::Link(std::uint32_t e, std::uint32_t parent, std::uint32_t ref, bool before) {
    // ref must be a child of parent. With ref 0, before chooses the first position and otherwise
    // the last.
    Element& el = m_elements[e];
    el.parent = parent;
    Element& p = m_elements[parent];
    if (ref && before) {
        Element& r = m_elements[ref];
        el.prev = r.prev;
        el.next = ref;
        if (r.prev)
            m_elements[r.prev].next = e;
        else
            p.firstChild = e;
        r.prev = e;
    } else if (ref) {
        Element& r = m_elements[ref];
        el.prev = ref;
        el.next = r.next;
        if (r.next)
            m_elements[r.next].prev = e;
        else
            p.lastChild = e;
        r.next = e;
    } else if (before) {
        el.prev = 0;
        el.next = p.firstChild;
        if (p.firstChild)
            m_elements[p.firstChild].prev = e;
        else
            p.lastChild = e;
        p.firstChild = e;
    } else {
        el.next = 0;
        el.prev = p.lastChild;
        if (p.lastChild)
            m_elements[p.lastChild].next = e;
        else
            p.firstChild = e;
        p.lastChild = e;
    }
}

// The name's end is found again by scanning the start tag each time, because it is not stored.
std::size_t CXmlDocument::ElementNameEnd(std::uint32_t e) const {
    const Element& el = m_elements[e];
    const std::size_t limit = el.start + el.startTagLength;
    std::size_t q = el.start + 1;
    while (q < limit && !Is(m_strDoc[q], kEndsTagName)) ++q;
    return q;
}

bool CXmlDocument::FindElement(std::string_view name) {
    // The search continues after the current element, or starts at the parent's first child when
    // there is no current element.
    std::uint32_t e = m_iPos ? m_elements[m_iPos].next : m_elements[m_iPosParent].firstChild;
    for (; e; e = m_elements[e].next) {
        // An empty name matches any element. A failed search leaves the position as it was.
        if (name.empty() ||
            NameMatches(m_strDoc.data(), m_elements[e].start + 1, ElementNameEnd(e), name)) {
            m_iPos = e;
            m_iPosChild = 0;
            m_nNodeType = kNodeElement;
            return true;
        }
    }
    return false;
}

bool CXmlDocument::EnterElement() {
    if (!m_iPos || m_nNodeType != kNodeElement) return false;
    m_iPosParent = m_iPos;
    // The remembered child position becomes the new current element; with none, the next
    // FindElement starts at the first child. Entering succeeds even without children.
    m_iPos = m_iPosChild;
    m_iPosChild = 0;
    m_nNodeType = m_iPos ? kNodeElement : 0;
    return true;
}

bool CXmlDocument::LeaveElement() {
    // At the top level, with a parent of 0, there is nothing to leave.
    if (!m_iPosParent) return false;
    // The element being left becomes the child position, so EnterElement later returns to it.
    m_iPosChild = m_iPos;
    m_iPos = m_iPosParent;
    m_iPosParent = m_elements[m_iPos].parent;
    m_nNodeType = kNodeElement;
    return true;
}

// Marks out the attribute area of the current element's start tag or of the current processing
// instruction. Returns false when there is no current node.
bool CXmlDocument::CurrentTag(TagSpan& span) const {
    if (m_nNodeType == kNodeElement && m_iPos) {
        const Element& el = m_elements[m_iPos];
        span.nameEnd = ElementNameEnd(m_iPos);
        span.limit = el.start + el.startTagLength;
        span.pi = false;
        return true;
    }
    if (m_nNodeType == kNodeProcessingInstruction) {
        // The area stops before "?>", and the name starts after "<?".
        span.limit = m_nNodeOffset + m_nNodeLength - 2;  // before "?>"
        std::size_t q = m_nNodeOffset + 2;
        while (q < span.limit && !IsSpace(m_strDoc[q]) && m_strDoc[q] != '?') ++q;
        span.nameEnd = q;
        span.pi = true;
        return true;
    }
    return false;
}

std::string CXmlDocument::GetAttributeName(int n) const {
    TagSpan span;
    // n counts from 0. A negative n or one past the last attribute gives an empty name.
    if (n < 0 || !CurrentTag(span)) return {};
    const char* t = m_strDoc.data();
    std::string found;
    int i = 0;
    bool empty = false;
    std::size_t lastEnd = 0;
    WalkTag(t, span.limit, span.nameEnd, span.nameEnd, span.pi, empty, lastEnd, [&](const Attr& a) {
        if (i++ < n) return false;
        found.assign(t + a.nameStart, a.nameEnd - a.nameStart);
        return true;
    });
    return found;
}

std::string CXmlDocument::GetAttribute(std::string_view name) const {
    TagSpan span;
    // The first attribute with a matching name wins. A name without a value, or no match, gives an
    // empty text.
    if (name.empty() || !CurrentTag(span)) return {};
    const char* t = m_strDoc.data();
    std::string value;
    bool empty = false;
    std::size_t lastEnd = 0;
    WalkTag(t, span.limit, span.nameEnd, span.nameEnd, span.pi, empty, lastEnd, [&](const Attr& a) {
        if (!NameMatches(t, a.nameStart, a.nameEnd, name)) return false;
        if (a.hasValue)
            value = Unescape(std::string_view(t + a.innerStart, a.innerEnd - a.innerStart));
        return true;
    });
    return value;
}

// A point followed only by blanks up to the next markup (or the end) moves
// past them, so a new node goes in front of the next line, not into a line end.
std::size_t CXmlDocument::SkipBlanksToMarkup(std::size_t point) const {
    // For example, after "</a>" followed by "\r\n  <b>", the point moves to "<b>", so a new node
    // starts at the beginning of that line.
    std::size_t j = point;
    while (j < m_strDoc.size() && IsSpace(m_strDoc[j])) ++j;
    return (j == m_strDoc.size() || m_strDoc[j] == '<') ? j : point;
}

// After a change of delta characters inside `enclosing`: it and every element
// around it change length, and everything that starts at or after `from` moves.
void CXmlDocument::Patch(std::size_t from, std::ptrdiff_t delta, std::uint32_t enclosing) {
    // Adding the wrapped unsigned value subtracts for a negative delta. Elements that start before
    // from keep their start, so the enclosing elements only grow or shrink. Every record is
    // visited, so each edit costs time in proportion to the whole index.
    const std::size_t d = static_cast<std::size_t>(delta);  // wraps for removals
    for (std::uint32_t e = enclosing;; e = m_elements[e].parent) {
        m_elements[e].length += d;
        if (e == 0) break;
    }
    for (std::size_t i = 1; i < m_elements.size(); ++i)
        if (m_elements[i].start >= from) m_elements[i].start += d;
    if (m_nNodeType == kNodeProcessingInstruction && m_nNodeOffset >= from) m_nNodeOffset += d;
}

// Puts a node's text (with its line end, if any) into the document beside ref or inside parent, and
// returns where it starts.
std::size_t CXmlDocument::InsertNode(const std::string& node, std::uint32_t parent,
                                     std::uint32_t ref, int options) {
    // node already carries its own line end from the caller; lineEnd is the extra one that opens
    // an empty parent.
    const bool before = options & kBefore;
    const bool noLineEnd = options & kNoLineEnd;
    const std::string lineEnd = noLineEnd ? "" : "\r\n";
    if (parent && !ref) {
        Element& p = m_elements[parent];
        // A parent whose whole length is its start tag is either empty (<p/>) or not ended.
        if (p.length == p.startTagLength) {
            // An empty or not-ended parent opens up: <p/> becomes <p>, the
            // node, </p>.
            const std::size_t tagEnd = p.start + p.startTagLength;
            const bool notEnded = p.flags & kFlagNotEnded;
            // For "<p/>", the "/" is replaced and the old ">" closes the new end tag: "<p>\r\n" +
            // node + "</p>". For a not-ended "<p>", the text goes in before its ">" with nothing
            // removed, with the same result.
            const std::size_t point = notEnded ? tagEnd - 1 : tagEnd - 2;  // its ">" or "/"
            const std::size_t removed = notEnded ? 0 : 1;
            const std::size_t nameLength = ElementNameEnd(parent) - p.start - 1;
            const std::string name = m_strDoc.substr(p.start + 1, nameLength);
            const std::string text = ">" + lineEnd + node + "</" + name;
            m_strDoc.replace(point, removed, text);
            const std::ptrdiff_t delta = static_cast<std::ptrdiff_t>(text.size() - removed);
            Element& q = m_elements[parent];
            // The start tag now ends at the new ">" written at point.
            q.startTagLength = point - q.start + 1;
            q.endTagLength = nameLength + 3;
            q.flags &= ~kFlagNotEnded;
            // The parent's own length is changed here, so Patch starts at its parent to avoid
            // counting it twice.
            q.length += static_cast<std::size_t>(delta);
            Patch(tagEnd, delta, q.parent);
            return point + 1 + lineEnd.size();
        }
        if (p.length == p.startTagLength + p.endTagLength) {
            // <p></p>: line end, node and its line end between the tags.
            const std::size_t point = p.start + p.startTagLength;
            // For example, "<p></p>" becomes "<p>\r\n<x/>\r\n</p>".
            m_strDoc.insert(point, lineEnd + node);
            Patch(point, static_cast<std::ptrdiff_t>(lineEnd.size() + node.size()), parent);
            return point + lineEnd.size();
        }
    }
    std::size_t point;
    if (ref) {
        const Element& r = m_elements[ref];
        // After ref means at the end of ref's whole text.
        point = before ? r.start : r.start + r.length;
    } else if (parent) {
        const Element& p = m_elements[parent];
        // Inside the parent means after its start tag when inserting before, or in front of its
        // end tag otherwise.
        point = before ? p.start + p.startTagLength : p.start + p.length - p.endTagLength;
    } else {
        point = before ? 0 : m_strDoc.size();
    }
    // Moving past trailing blanks puts the node at the start of the next line rather than into the
    // previous line's end.
    if (!noLineEnd) point = SkipBlanksToMarkup(point);
    m_strDoc.insert(point, node);
    Patch(point, static_cast<std::ptrdiff_t>(node.size()), parent);
    return point;
}

bool CXmlDocument::InsertElement(std::string_view name, std::string_view content, int options) {
    if (name.empty()) return false;
    // Inserting as a child needs a current element to be the parent.
    if ((options & kAsChild) && !m_iPos) return false;
    // A not-ended element is written as a bare start tag, so it cannot hold content.
    if ((options & kNotEnded) && !content.empty()) return false;

    std::string node;
    node.reserve(2 * name.size() + content.size() + 16);
    std::size_t startTagLength = 0;
    std::size_t endTagLength = 0;
    node += '<';
    node += name;
    if (!content.empty()) {
        node += '>';
        startTagLength = node.size();
        // A "]]>" in the content would end the section early, so it is split across two sections.
        // For example, "a]]>b" becomes "<![CDATA[a]]]]><![CDATA[>b]]>".
        if (options & kCdata) {
            node += "<![CDATA[";
            for (std::size_t i = 0; i < content.size();) {
                const std::size_t hit = content.find("]]>", i);
                if (hit == npos) {
                    node.append(content.substr(i));
                    break;
                }
                node.append(content.substr(i, hit - i));
                node += "]]]]><![CDATA[>";
                i = hit + 3;
            }
            node += "]]>";
        } else {
            EscapeAppend(node, content, options & kEscapeQuotes, options & kKeepReferences);
        }
        node += "</";
        node += name;
        node += '>';
        endTagLength = name.size() + 3;
    } else {
        node += (options & kNotEnded) ? ">" : (options & kBlankBeforeSlash) ? " />" : "/>";
        startTagLength = node.size();
    }
    // The element's length leaves out the line end that follows it.
    const std::size_t nodeLength = node.size();
    if (!(options & kNoLineEnd)) node += "\r\n";

    const std::uint32_t e = NewElement();
    if (!e) return false;
    const bool asChild = options & kAsChild;
    // As a child, the new element goes beside the child position under the current element;
    // otherwise it goes beside the current element under its parent.
    const std::uint32_t parent = asChild ? m_iPos : m_iPosParent;
    const std::uint32_t ref = asChild ? m_iPosChild : m_iPos;
    // The new record already exists but is unlinked while the text changes, and its offsets are
    // set right after.
    const std::size_t at = InsertNode(node, parent, ref, options);

    Element& el = m_elements[e];
    el.start = at;
    el.length = nodeLength;
    el.startTagLength = startTagLength;
    el.endTagLength = endTagLength;
    el.flags = (options & kNotEnded) ? kFlagNotEnded : 0;
    Link(e, parent, ref, options & kBefore);

    // A new child becomes the child position and the current element stays; otherwise the new
    // element becomes current.
    if (asChild) {
        m_iPosChild = e;
    } else {
        m_iPos = e;
        m_iPosChild = 0;
        m_nNodeType = kNodeElement;
    }
    return true;
}

bool CXmlDocument::AddProcessingInstruction(std::string_view target) {
    // target goes in unescaped, so it must already be valid instruction text.
    std::string node = "<?";
    node += target;
    node += "?>";
    const std::size_t nodeLength = node.size();
    node += "\r\n";
    const std::uint32_t ref = m_iPos;
    // The instruction always goes before the current element, or first under the parent when there
    // is none, and it is never indexed.
    const std::size_t at = InsertNode(node, m_iPosParent, ref, kBefore);
    // The previous element sibling becomes the position, so a later FindElement continues with the
    // element the instruction was placed before.
    m_iPos = ref ? m_elements[ref].prev : 0;
    m_iPosChild = 0;
    m_nNodeType = kNodeProcessingInstruction;
    m_nNodeOffset = at;
    m_nNodeLength = nodeLength;
    return true;
}

bool CXmlDocument::SetAttribute(std::string_view name, std::string_view value) {
    TagSpan span;
    if (name.empty() || !CurrentTag(span)) return false;
    // The value is escaped, quotes included, and always written in double quotes.
    std::string quoted = "\"";
    EscapeAppend(quoted, value, true, false);
    quoted += '"';

    const char* t = m_strDoc.data();
    Attr hit;
    Attr last;
    bool found = false;
    bool empty = false;
    std::size_t lastEnd = 0;
    WalkTag(t, span.limit, span.nameEnd, span.nameEnd, span.pi, empty, lastEnd, [&](const Attr& a) {
        last = a;
        if (!NameMatches(t, a.nameStart, a.nameEnd, name)) return false;
        hit = a;
        found = true;
        return true;
    });
    std::size_t point;
    std::size_t removed = 0;
    std::string text;
    // An existing value, quotes included, is replaced whole.
    if (found && hit.hasValue) {
        point = hit.valueStart;
        removed = hit.valueEnd - hit.valueStart;
        text = std::move(quoted);
    } else if (found) {
        point = hit.nameEnd;
        text = "=" + quoted;
    } else {
        // For example, in "<a x=>" setting y gives "<a x=\"\" y=\"1\">"; without the "" the new
        // text would read as x's value.
        point = lastEnd;
        // After "x=" with nothing before the end, a new attribute would be read
        // as the value of x: that empty value is written out as "" first.
        const bool bareEquals =
            last.hasValue && last.valueStart == last.valueEnd && last.valueEnd == lastEnd;
        text = bareEquals ? "\"\" " : " ";
        text += name;
        text += '=';
        text += quoted;
    }
    // Writing the same text again changes nothing and moves no offsets.
    if (m_strDoc.compare(point, removed, text) == 0) return true;
    m_strDoc.replace(point, removed, text);
    const std::ptrdiff_t delta =
        static_cast<std::ptrdiff_t>(text.size()) - static_cast<std::ptrdiff_t>(removed);
    // An instruction is not indexed, so its own length changes here and Patch starts at its
    // parent.
    if (span.pi) {
        m_nNodeLength += static_cast<std::size_t>(delta);
        Patch(point + removed, delta, m_iPosParent);
    } else {
        m_elements[m_iPos].startTagLength += static_cast<std::size_t>(delta);
        // The start tag's length changes here, and Patch adds the same change to the element's
        // whole length.
        Patch(point + removed, delta, m_iPos);
    }
    return true;
}

bool CXmlDocument::RemoveElement() {
    if (m_nNodeType != kNodeElement || !m_iPos) return false;
    const std::uint32_t e = m_iPos;
    // The fields are copied before the text and links change. The record and those of its
    // descendants stay in the index, unlinked.
    const Element el = m_elements[e];
    const std::size_t from = el.start;
    std::size_t to = from + el.length;
    std::size_t j = to;
    while (j < m_strDoc.size() && IsSpace(m_strDoc[j])) ++j;
    // Blanks after the element go with it when only markup or the end follows, so no empty line is
    // left.
    if (j == m_strDoc.size() || m_strDoc[j] == '<') to = j;
    m_strDoc.erase(from, to - from);

    Element& p = m_elements[el.parent];
    if (el.prev)
        m_elements[el.prev].next = el.next;
    else
        p.firstChild = el.next;
    if (el.next)
        m_elements[el.next].prev = el.prev;
    else
        p.lastChild = el.prev;
    // Everything from the old end onward moves back by the removed length.
    Patch(to, -static_cast<std::ptrdiff_t>(to - from), el.parent);

    // The previous sibling becomes current; with none, the position is before the first child.
    m_iPos = el.prev;
    m_iPosChild = 0;
    m_nNodeType = el.prev ? kNodeElement : 0;
    return true;
}

bool CXmlDocument::IsUtf8(std::string_view text) {
    std::string encoding;
    const std::size_t lt = text.find('<');
    // Only a processing instruction at the first "<" is read as the declaration.
    if (lt != npos && lt + 1 < text.size() && text[lt + 1] == '?') {
        const std::size_t end = text.find("?>", lt + 2);
        if (end != npos) {
            const char* t = text.data();
            std::size_t q = lt + 2;
            while (q < end && !IsSpace(t[q]) && t[q] != '?') ++q;
            bool empty = false;
            std::size_t lastEnd = 0;
            WalkTag(t, end, q, q, true, empty, lastEnd, [&](const Attr& a) {
                if (!NameMatches(t, a.nameStart, a.nameEnd, "encoding")) return false;
                if (a.hasValue)
                    encoding =
                        Unescape(std::string_view(t + a.innerStart, a.innerEnd - a.innerStart));
                return true;
            });
        }
    }
    // No declaration or no encoding counts as UTF-8. Otherwise the name must start with "UTF-8" in
    // any letter case; for example, "utf-8" counts and "ISO-8859-1" does not.
    return encoding.empty() ||
           (encoding.size() >= 5 && ::strncasecmp(encoding.c_str(), "UTF-8", 5) == 0);
}

std::string CXmlDocument::Utf8ToLatin1(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // A lead byte and its continuation bytes make one character; anything
        // else is one malformed byte.
        const std::size_t len = (b & 0xE0) == 0xC0   ? 2
                                : (b & 0xF0) == 0xE0 ? 3
                                : (b & 0xF8) == 0xF0 ? 4
                                                     : 0;
        // A lead byte cut off by the end of the text, or followed by a non-continuation byte,
        // gives one "?" and scanning goes on at the next byte.
        bool whole = len != 0 && i + len <= n;
        for (std::size_t k = 1; whole && k < len; ++k) whole = (s[i + k] & 0xC0) == 0x80;
        if (!whole) {
            out += '?';
            ++i;
            continue;
        }
        // For example, C3 A9 gives 0xE9. An overlong C0 80 gives 0, below 0x80, so it becomes "?",
        // as do all three- and four-byte characters.
        const unsigned cp = len == 2 ? ((b & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu) : 0;
        // Only two-byte forms of U+0080 to U+00FF have a Latin-1 byte.
        out += (len == 2 && cp >= 0x80) ? static_cast<char>(cp) : '?';
        i += len;
    }
    return out;
}

std::string CXmlDocument::Latin1ToUtf8(std::string_view text) {
    std::string out;
    // The reserve estimates one in eight bytes needing two output bytes; the string grows if more
    // do.
    out.reserve(text.size() + text.size() / 8);
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            // For example, byte 0xE9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}
