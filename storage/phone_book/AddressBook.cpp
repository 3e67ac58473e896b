/*
 * Keeps the phone book as an XML file and mirrors it in four global parallel arrays. Every
 * operation reads the file again through ReadBook, which sorts what it finds into one of five
 * cases. The operation then changes the document, saves it, and calls Reload, which empties the
 * arrays and refills them in file order. A damaged book is copied to a backup before a new book
 * replaces it, while an unreadable or foreign file is left as it is. The operator is told of every
 * failure through ShowMessage.
 */
#include "storage/phone_book/AddressBook.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "link/FileIo.h"
#include "link/MessageBox.h"
#include "link/Text.h"
#include "storage/XmlDocument.h"

// Kept in step by pushing to all four in the same loop of LoadRecords.
std::vector<std::string> g_arrDeviceID;
std::vector<std::string> g_arrPhone;
std::vector<std::string> g_arrEnquiryPassword;
std::vector<std::string> g_arrSetupPassword;

void ClearPhoneBookArrays() {
    g_arrDeviceID.clear();
    g_arrPhone.clear();
    g_arrEnquiryPassword.clear();
    g_arrSetupPassword.clear();
}

namespace {

const char* const kRoot = "KORVANDEL";
const char* const kRecord = "Records";
// The book holds passwords: nobody else may read a file it creates.
constexpr unsigned kNewFileMode = 0600;

enum class BookFile {
    Missing,     // no file (or an empty one): a new book may be written
    Unreadable,  // there, but it cannot be read
    Damaged,     // read, but not well-formed
    Foreign,     // well-formed, but not a phone book
    Book,        // positioned on the root
};

// When loading fails, stat tells the cases apart. "No such file" means Missing. Anything else,
// such as a file that exists but is unreadable, means Unreadable.
BookFile ReadBook(const std::string& file, CXmlDocument& doc) {
    if (!doc.LoadFile(file)) {
        struct stat st {};
        return ::stat(file.c_str(), &st) != 0 && errno == ENOENT ? BookFile::Missing
                                                                 : BookFile::Unreadable;
    }
    // An empty file is treated like no file, so Add writes a new book over it.
    if (doc.GetText().empty()) return BookFile::Missing;
    if (!doc.Parse()) return BookFile::Damaged;
    // Leaves the document on the root for the caller's EnterElement.
    if (!doc.FindElement(kRoot)) return BookFile::Foreign;
    return BookFile::Book;
}

// Leaves the position on the new root, so AddRecord's EnterElement goes inside it.
CXmlDocument NewBook() {
    CXmlDocument doc;
    doc.AddProcessingInstruction("xml");
    doc.SetAttribute("version", "1.0");
    doc.SetAttribute("encoding", "ISO-8859-1");
    doc.InsertElement(kRoot, "", 0);
    return doc;
}

bool SaveBook(CXmlDocument& doc, const std::string& file) {
    if (doc.SaveFile(file, kNewFileMode)) return true;
    // Callers get only false; the reason goes to the operator here.
    ShowMessage(CFormat("The phone book \"%s\" could not be saved: %s", file.c_str(),
                        doc.GetResult().c_str()));
    return false;
}

// Copies the file's bytes to the first free name of file.bak, file.bak1, ...
// An older backup is never overwritten.
bool KeepBackup(const std::string& file, std::string& backup, std::string& error) {
    std::string bytes;
    int err = 0;
    // The raw bytes are copied, so even a file that will not parse is kept exactly.
    if (!ReadWholeFile(file, bytes, err)) {
        error = FileErrorText(err);
        return false;
    }

    // Tries "file.bak", then "file.bak1" up to "file.bak999". O_EXCL makes creation fail on a
    // taken name, even one created since the last try.
    for (int i = 0; i < 1000; ++i) {
        backup = file + ".bak" + (i ? std::to_string(i) : std::string());
        const int out = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out < 0 && errno == EEXIST) continue;
        if (out < 0) {
            error = FileErrorText(errno);
            return false;
        }
        bool ok = WriteAll(out, bytes, err);
        if (!ok) error = FileErrorText(err);
        // fsync before reporting success, so the backup is on disk before the damaged book is
        // replaced.
        if (ok && ::fsync(out) != 0) {
            error = FileErrorText(errno);
            ok = false;
        }
        // A close error counts only when nothing failed before, so the first error's text is kept.
        if (::close(out) != 0 && ok) {
            error = FileErrorText(errno);
            ok = false;
        }
        // A partly written backup is removed.
        if (!ok) ::unlink(backup.c_str());
        return ok;
    }
    error = FileErrorText(EEXIST);
    return false;
}

// Changes the first Records element with that ID and saves the book.
template <class Change>
bool ChangeRecord(const std::string& file, const std::string& id, Change change) {
    CXmlDocument doc;
    // Any case but Book returns false without a message and without saving.
    if (ReadBook(file, doc) != BookFile::Book) return false;
    doc.EnterElement();
    while (doc.FindElement(kRecord)) {
        // Attribute 0 is the ID in records this code writes; only the first match is changed.
        if (doc.GetAttributeAt(0) == id) {
            change(doc);
            break;
        }
    }
    doc.LeaveElement();
    // The whole document is written back with the change.
    return SaveBook(doc, file);
}

// What the operator is told when a book is there but no device can be read
// from it; empty when there is nothing to tell.
std::string NothingReadText(const std::string& file, BookFile read, const CXmlDocument& doc) {
    const char* const tail = ": no device could be read from it. It is left as it is";
    switch (read) {
        case BookFile::Damaged:
            return CFormat(
                "The phone book \"%s\" is damaged%s; the next Add keeps it as a "
                "backup and starts a new phone book.",
                file.c_str(), tail);
        case BookFile::Foreign:
            return CFormat("\"%s\" is not a phone book%s.", file.c_str(), tail);
        case BookFile::Unreadable:
            return CFormat("The phone book \"%s\" cannot be read (%s)%s.", file.c_str(),
                           doc.GetResult().c_str(), tail);
        // A missing book is not reported: Add will start one.
        case BookFile::Missing:
        case BookFile::Book:
            break;
    }
    return {};
}

// LoadRecords appends, so the arrays are emptied first.
void Reload(CAddressBook& book) {
    ClearPhoneBookArrays();
    book.LoadRecords();
}

}  // namespace

// A relative name, so it is resolved in the working folder.
CAddressBook::CAddressBook() : m_strFileName("addressbook.xml") {}

bool CAddressBook::IsIDExist(std::string id) {
    CXmlDocument doc;
    // False for any file that is not a readable book, so AddRecord goes on to its switch, which
    // reports the real cause.
    if (ReadBook(m_strFileName, doc) != BookFile::Book) return false;
    doc.EnterElement();
    while (doc.FindElement(kRecord))
        if (doc.GetAttributeAt(0) == id) return true;
    return false;
}

void CAddressBook::LoadRecords() {
    // The operator would see an empty list with no word why: a book that
    // cannot be read is told the first time it is read, and again only once
    // it was mended or fails another way.
    static std::map<std::string, std::string> told;
    CXmlDocument doc;
    const BookFile read = ReadBook(m_strFileName, doc);
    const std::string text = NothingReadText(m_strFileName, read, doc);
    if (text.empty()) {
        told.erase(m_strFileName);
    } else if (told[m_strFileName] != text) {
        told[m_strFileName] = text;
        ShowMessage(text);
    }
    // With no book, the arrays stay as the caller left them.
    if (read != BookFile::Book) return;
    doc.EnterElement();
    while (doc.FindElement(kRecord)) {
        g_arrDeviceID.push_back(doc.GetAttributeAt(0));
        g_arrPhone.push_back(doc.GetAttributeAt(1));
        g_arrEnquiryPassword.push_back(doc.GetAttributeAt(2));
        g_arrSetupPassword.push_back(doc.GetAttributeAt(3));
    }
}

bool CAddressBook::AddRecord(std::string id, std::string phone, std::string enquiry,
                             std::string setup) {
    if (IsIDExist(id)) {
        ShowMessage("The ID is exist !");
        return false;
    }
    CXmlDocument doc;
    std::string backup;
    // Every case of ReadBook is handled. Only Book, Damaged and Missing go on to insert.
    switch (ReadBook(m_strFileName, doc)) {
        case BookFile::Book:
            break;
        case BookFile::Unreadable:
            ShowMessage(CFormat("The phone book \"%s\" could not be read: %s",
                                m_strFileName.c_str(), doc.GetResult().c_str()));
            return false;
        case BookFile::Foreign:
            // Someone else's file: it stays exactly as it is.
            ShowMessage(CFormat("\"%s\" is not a phone book. It was left unchanged.",
                                m_strFileName.c_str()));
            return false;
        case BookFile::Damaged: {
            std::string error;
            if (!KeepBackup(m_strFileName, backup, error)) {
                ShowMessage(
                    CFormat("The phone book \"%s\" is damaged and could not be backed "
                            "up: %s",
                            m_strFileName.c_str(), error.c_str()));
                return false;
            }
            // The damaged contents now live only in the backup; the document starts empty.
            doc = NewBook();
            break;
        }
        case BookFile::Missing:
            doc = NewBook();
            break;
    }
    // The newest device goes first.
    doc.EnterElement();
    doc.InsertElement(kRecord, "", CXmlDocument::kBefore | CXmlDocument::kBlankBeforeSlash);
    doc.SetAttribute("ID", id);
    doc.SetAttribute("Phone", phone);
    doc.SetAttribute("EnquiryPassword", enquiry);
    doc.SetAttribute("SetupPassword", setup);
    doc.LeaveElement();
    const bool saved = SaveBook(doc, m_strFileName);
    // The backup is reported only after a successful save. If the save fails, the backup remains
    // but the operator sees only the save error.
    if (saved && !backup.empty())
        ShowMessage(
            CFormat("The phone book \"%s\" was damaged. Its contents were kept in \"%s\" "
                    "and a new phone book was started.",
                    m_strFileName.c_str(), backup.c_str()));
    // Reloaded even after a failed save, so the arrays show the file as it now is.
    Reload(*this);
    return saved;
}

bool CAddressBook::ModifyRecord(std::string id, std::string phone, std::string enquiry,
                                std::string setup) {
    if (!IsIDExist(id)) {
        ShowMessage("The ID is not exist !");
        return false;
    }
    const bool saved = ChangeRecord(m_strFileName, id, [&](CXmlDocument& doc) {
        doc.SetAttribute("Phone", phone);
        doc.SetAttribute("EnquiryPassword", enquiry);
        doc.SetAttribute("SetupPassword", setup);
    });
    Reload(*this);
    return saved;
}

// Only the ID is used; the other three arguments are ignored.
bool CAddressBook::DeleteRecord(std::string id, std::string, std::string, std::string) {
    if (!IsIDExist(id)) {
        ShowMessage("The ID is not exist !");
        return false;
    }
    const bool saved =
        ChangeRecord(m_strFileName, id, [](CXmlDocument& doc) { doc.RemoveElement(); });
    Reload(*this);
    return saved;
}

bool CAddressBook::UpdatePasswords(std::string id, std::string enquiry, std::string setup) {
    if (!IsIDExist(id)) {
        ShowMessage("The ID is not exist !");
        return false;
    }
    const bool saved = ChangeRecord(m_strFileName, id, [&](CXmlDocument& doc) {
        doc.SetAttribute("EnquiryPassword", enquiry);
        doc.SetAttribute("SetupPassword", setup);
    });
    Reload(*this);
    // Runs after Reload, so the current device takes the new passwords from the refilled arrays.
    SelectDevice(id);
    return saved;
}

void CAddressBook::SelectDevice(std::string id) {
    // A linear search of the arrays; with no match the current device stays as it was.
    for (std::size_t i = 0; i < g_arrDeviceID.size(); ++i) {
        if (g_arrDeviceID[i] == id) {
            SetCurrentDevice(
                {g_arrDeviceID[i], g_arrPhone[i], g_arrEnquiryPassword[i], g_arrSetupPassword[i]});
            return;
        }
    }
}
