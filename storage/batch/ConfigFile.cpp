/*
 * Writes and reads the batch configuration XML through CXmlDocument. BuildDocument feeds both
 * ConfigFileText and SaveConfigFile, so the text and the saved file match. LoadConfigFile walks
 * the Records elements by attribute position, passes each command through IsStorableCommand, and
 * keys what it keeps by a code clamped to int. The rest are string helpers for the left-out
 * message and for file names.
 */
#include "storage/batch/ConfigFile.h"

#include <climits>

#include "link/FieldRules.h"
#include "link/Text.h"
#include "storage/XmlDocument.h"

namespace {

const char* const kRoot = "STELVAR";
const char* const kRecord = "Records";
const char* const kDateTime = "DateTime";
const char* const kSuffix = ".cfg";
constexpr int kElementOptions = CXmlDocument::kBefore | CXmlDocument::kBlankBeforeSlash;
constexpr unsigned kNewFileMode = 0600;

CXmlDocument BuildDocument(const std::vector<ConfigFileRow>& rows, std::time_t savedAt) {
    CXmlDocument doc;
    doc.AddProcessingInstruction("xml");
    doc.SetAttribute("version", "1.0");
    doc.SetAttribute("encoding", "ISO-8859-1");
    // The root is inserted and entered, so the elements below go inside it.
    doc.InsertElement(kRoot, "", 0);
    doc.EnterElement();
    // Each element goes in front of the one before: the last row comes first.
    for (const ConfigFileRow& row : rows) {
        doc.InsertElement(kRecord, "", kElementOptions);
        // An unticked row still gets its element, so the element count matches the row count, but
        // it gets no attributes.
        if (!row.m_bChecked) continue;
        doc.SetAttribute("No.", row.m_strNumber);
        doc.SetAttribute("Command", row.m_strCommand);
        doc.SetAttribute("COM", row.m_strCode);
    }
    // Inserted after all rows, and in front of them, so DateTime comes first under the root.
    doc.InsertElement(kDateTime, "", kElementOptions);
    doc.SetAttribute(kDateTime, FormatLocalTime("%m/%d/%Y %X", savedAt));
    doc.LeaveElement();
    return doc;
}

// Clamps AtoL's long into int. For example, "3000000000" gives INT_MAX where long is 64 bits.
int CodeOf(const std::string& text) {
    const long value = AtoL(text);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

std::string ConfigFileText(const std::vector<ConfigFileRow>& rows, std::time_t savedAt) {
    return BuildDocument(rows, savedAt).GetText();
}

bool SaveConfigFile(const std::string& path, const std::vector<ConfigFileRow>& rows,
                    std::time_t savedAt, std::string& error) {
    CXmlDocument doc = BuildDocument(rows, savedAt);
    if (doc.SaveFile(path, kNewFileMode)) return true;
    // The reason is GetResult's text after the failed save.
    error = doc.GetResult();
    return false;
}

std::optional<ConfigFileRecords> LoadConfigFile(const std::string& path) {
    CXmlDocument doc;
    // Each step runs only if the one before succeeded; the last one leaves the document on the
    // root.
    if (!doc.LoadFile(path) || !doc.Parse() || !doc.FindElement(kRoot)) return std::nullopt;
    ConfigFileRecords read;
    doc.EnterElement();
    while (doc.FindElement(kRecord)) {
        ++read.m_nElements;
        // Position 1 is the second attribute, Command in a saved file.
        std::string command = doc.GetAttributeAt(1);
        // An unticked row is saved without a command.
        if (!command.empty() && !IsStorableCommand(command)) {
            ++read.m_nLeftOut;
            continue;
        }
        // An unticked row's empty command is stored as well, under whatever code its element
        // yields.
        read.m_records[CodeOf(doc.GetAttributeAt(2))] = std::move(command);
    }
    return read;
}

std::string LeftOutMessage(int rows, const std::string& fileName) {
    // Singular wording for exactly one row.
    if (rows == 1)
        return CFormat("1 row of \"%s\" was left out: its command is illegal!", fileName.c_str());
    return CFormat("%d rows of \"%s\" were left out: their commands are illegal!", rows,
                   fileName.c_str());
}

std::string FileNameOf(const std::string& path) {
    // Only '/' separates folders. "a/b.cfg" gives "b.cfg", and a path with no slash is returned
    // whole.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithConfigSuffix(const std::string& path) {
    const std::string name = FileNameOf(path);
    const std::string suffix = kSuffix;
    // The comparison is case-sensitive. "x.cfg" stays as it is, "X.CFG" becomes "X.CFG.cfg", and
    // "d.cfg/list" becomes "d.cfg/list.cfg".
    if (name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        return path;
    return path + suffix;
}
