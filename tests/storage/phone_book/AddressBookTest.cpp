/*
 * Checks CAddressBook against an XML phone book kept in a temporary folder. LoadRecords appends
 * each device to the shared g_arr* arrays. AddRecord, ModifyRecord, DeleteRecord and
 * UpdatePasswords rewrite the file and leave the arrays matching it. Expected bytes are built from
 * kDecl and RecordLine and compared through Visible. MessageBoxRecorder captures each warning the
 * store would show, so tests can check its text, caption and icon. Each fixture test calls
 * SharedStateGuard::Start before pointing its book at addressbook.xml in its own TempDir.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "storage/phone_book/AddressBook.h"
#include "support/MessageBoxRecorder.h"
#include "support/SharedStateGuard.h"
#include "support/StorageTestSupport.h"

// Readable entries in failure messages.
static void PrintTo(const PhoneBookEntry& e, std::ostream* os) {
    *os << "{" << e.m_strID << ", " << e.m_strPhone << ", " << e.m_strEnquiryPassword << ", "
        << e.m_strSetupPassword << "}";
}

namespace {

// Every file the store writes starts with this declaration; like every other written line, it ends
// in CRLF.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";

// One record in the exact form the store writes: double-quoted attributes in ID, Phone,
// EnquiryPassword, SetupPassword order, then " />" and CRLF. The values go in unchanged, so
// callers pass text that is already escaped, as the test of special characters does.
std::string RecordLine(const std::string& id, const std::string& phone, const std::string& enquiry,
                       const std::string& setup) {
    return "<Records ID=\"" + id + "\" Phone=\"" + phone + "\" EnquiryPassword=\"" + enquiry +
           "\" SetupPassword=\"" + setup + "\" />\r\n";
}

// Joins the four parallel arrays into entries by index. The loop runs over g_arrDeviceID's size,
// so the other three arrays must be at least as long.
std::vector<PhoneBookEntry> Arrays() {
    std::vector<PhoneBookEntry> out;
    for (std::size_t i = 0; i < g_arrDeviceID.size(); ++i)
        out.push_back(
            {g_arrDeviceID[i], g_arrPhone[i], g_arrEnquiryPassword[i], g_arrSetupPassword[i]});
    return out;
}

std::vector<std::string> Ids() { return g_arrDeviceID; }

class AddressBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        SharedStateGuard::Start();
        // The book's file name is set only after the shared state has been reset.
        m_book.m_strFileName = m_dir.Path("addressbook.xml");
    }
    SharedStateGuard m_guard;
    // Overwrites the book's file with a fixture's bytes, so a test can start from a file written
    // by another program.
    void UseFixture(const std::string& name) { WriteBytes(File(), ReadBytes(Fixture(name))); }
    const std::string& File() const { return m_book.m_strFileName; }
    std::string Bytes() const { return ReadBytes(File()); }

    TempDir m_dir;
    CAddressBook m_book;
};

TEST_F(AddressBookTest, AForeignFileLoadsByAttributePosition) {
    UseFixture("addressbook_foreign.xml");
    m_book.LoadRecords();
    const std::vector<PhoneBookEntry> expected = {
        {"000003", "+4912345", "111111", "222222"},
        {"000002", "555&1", "a\"b", "<x>"},   // single quotes, entities
        {"000001", "Caf\xE9", "333", "444"},  // Latin-1 as it is; extra attribute ignored
        {"000004", "888", "555", ""},         // a missing attribute reads as empty
        {"999", "000005", "666", "777"},      // by position, whatever the names
    };
    // The five entries come back in file order, with entities decoded and every attribute read by
    // its position.
    EXPECT_EQ(Arrays(), expected);

    EXPECT_TRUE(m_book.IsIDExist("000002"));
    EXPECT_TRUE(m_book.IsIDExist("999"));
    // "000005" appears in that file only as a second attribute, so it does not count as an ID.
    EXPECT_FALSE(m_book.IsIDExist("000005"));
    EXPECT_FALSE(m_book.IsIDExist("2"));  // leading zeros count

    // Loading twice doubles the five devices to ten, because LoadRecords never clears the arrays.
    m_book.LoadRecords();  // appends: the callers empty the arrays first
    EXPECT_EQ(g_arrDeviceID.size(), 10u);
}

TEST_F(AddressBookTest, AddingWritesTheExactFormNewestFirst) {
    // Adding to a missing file creates it with the declaration and an empty KORVANDEL root holding
    // the new record.
    ASSERT_TRUE(m_book.AddRecord("000001", "+49 170 1", "111111", "222222"));
    const std::string first = RecordLine("000001", "+49 170 1", "111111", "222222");
    EXPECT_EQ(Visible(Bytes()), Visible(kDecl + "<KORVANDEL>\r\n" + first + "</KORVANDEL>\r\n"));
    struct stat st {};
    ::stat(File().c_str(), &st);
    // Only the permission bits are compared, and they must be exactly owner read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // it holds passwords

    // When written, & " < > and ' become entities; the arrays keep the raw text, as the next
    // comparison shows.
    ASSERT_TRUE(m_book.AddRecord("1", "a&b\"c", "<1>", "'2'"));
    EXPECT_EQ(Visible(Bytes()),
              Visible(kDecl + "<KORVANDEL>\r\n" +
                      RecordLine("1", "a&amp;b&quot;c", "&lt;1&gt;", "&apos;2&apos;") + first +
                      "</KORVANDEL>\r\n"));
    const std::vector<PhoneBookEntry> expected = {{"1", "a&b\"c", "<1>", "'2'"},
                                                  {"000001", "+49 170 1", "111111", "222222"}};
    EXPECT_EQ(Arrays(), expected);  // the arrays mirror the file after every change

    // Adding to a file written elsewhere keeps its bytes and puts the line first.
    UseFixture("addressbook_foreign.xml");
    ASSERT_TRUE(m_book.AddRecord("000009", "9", "99", "999"));
    std::string foreign = ReadBytes(Fixture("addressbook_foreign.xml"));
    // The offset is kDecl plus 13, the length of "<KORVANDEL>\r\n". The expectation holds only if
    // the fixture opens its root in those 13 bytes, so the new line lands directly after that tag.
    foreign.insert(kDecl.size() + 13, RecordLine("000009", "9", "99", "999"));
    EXPECT_EQ(Visible(Bytes()), Visible(foreign));
    EXPECT_EQ(g_arrDeviceID.front(), "000009");
}

// Modify replaces only the three value attributes, rewriting the fixture's single-quoted form as
// double-quoted, re-escaped text. Delete removes one whole line; every other byte stays.
TEST_F(AddressBookTest, ModifyAndDeleteKeepEveryOtherByte) {
    UseFixture("addressbook_foreign.xml");
    std::string expected = ReadBytes(Fixture("addressbook_foreign.xml"));

    ASSERT_TRUE(m_book.ModifyRecord("000002", "1&2", "e", "s"));
    const std::string oldValues =
        "Phone='555&amp;1' EnquiryPassword='a&quot;b' SetupPassword='&lt;x&gt;'";
    expected.replace(expected.find(oldValues), oldValues.size(),
                     "Phone=\"1&amp;2\" EnquiryPassword=\"e\" SetupPassword=\"s\"");
    EXPECT_EQ(Visible(Bytes()), Visible(expected));
    EXPECT_EQ(g_arrPhone[1], "1&2");

    // Only the ID selects the record; the other three arguments may be empty.
    ASSERT_TRUE(m_book.DeleteRecord("000001", "", "", ""));
    const std::size_t line = expected.find("<Records ID=\"000001\"");
    // Erases from the start of the record through its '\n', so the line's CRLF goes with it.
    expected.erase(line, expected.find('\n', line) + 1 - line);
    EXPECT_EQ(Visible(Bytes()), Visible(expected));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"000003", "000002", "000004", "999"}));
}

// After the last device is deleted, the root's opening and closing lines remain. A later Add
// writes into that root as usual.
TEST_F(AddressBookTest, DeletingTheLastDeviceLeavesTheEmptyBook) {
    ASSERT_TRUE(m_book.AddRecord("000001", "1", "2", "3"));
    // The non-ID arguments are ignored by Delete even when they match nothing.
    ASSERT_TRUE(m_book.DeleteRecord("000001", "x", "y", "z"));
    EXPECT_EQ(Visible(Bytes()), Visible(kDecl + "<KORVANDEL>\r\n</KORVANDEL>\r\n"));
    EXPECT_TRUE(g_arrDeviceID.empty());

    ASSERT_TRUE(m_book.AddRecord("000002", "1", "2", "3"));
    EXPECT_EQ(Visible(Bytes()), Visible(kDecl + "<KORVANDEL>\r\n" +
                                        RecordLine("000002", "1", "2", "3") + "</KORVANDEL>\r\n"));
}

TEST_F(AddressBookTest, DuplicateAndUnknownIdsAreRefused) {
    ASSERT_TRUE(m_book.AddRecord("000001", "1", "2", "3"));
    const std::string before = Bytes();
    MessageBoxRecorder boxes;
    // Each refused call returns false and shows exactly one warning.
    EXPECT_FALSE(m_book.AddRecord("000001", "9", "9", "9"));
    // "1" is unknown although "000001" exists: IDs compare as whole texts.
    EXPECT_FALSE(m_book.ModifyRecord("1", "9", "9", "9"));
    EXPECT_FALSE(m_book.DeleteRecord("000002", "", "", ""));
    EXPECT_FALSE(m_book.UpdatePasswords("x", "9", "9"));
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"The ID is exist !", "The ID is not exist !",
                                        "The ID is not exist !", "The ID is not exist !"}));
    EXPECT_EQ(boxes.calls[0].caption, kProgramName);
    EXPECT_EQ(boxes.calls[0].icon, MbIcon::Warning);
    // The refusals leave the file byte for byte as it was.
    EXPECT_EQ(Bytes(), before);

    // Without a file nothing exists.
    boxes.Clear();
    // Points at a file that does not exist. IsIDExist answers false without a box; ModifyRecord
    // warns, giving the single box checked below.
    CAddressBook none;
    none.m_strFileName = m_dir.Path("none.xml");
    EXPECT_FALSE(none.IsIDExist("000001"));
    EXPECT_FALSE(none.ModifyRecord("000001", "", "", ""));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"The ID is not exist !"});
}

TEST_F(AddressBookTest, PasswordUpdatesSelectTheDevice) {
    ASSERT_TRUE(m_book.AddRecord("000001", "111", "aaaaaa", "bbbbbb"));
    ASSERT_TRUE(m_book.AddRecord("000002", "222", "cccccc", "dddddd"));
    // SelectDevice is static and copies the matching entry, passwords included, into the current
    // device.
    CAddressBook::SelectDevice("000001");
    EXPECT_EQ(GetCurrentDevice(), (PhoneBookEntry{"000001", "111", "aaaaaa", "bbbbbb"}));
    CAddressBook::SelectDevice("000003");  // unknown: the selection stays
    EXPECT_EQ(GetCurrentDevice().m_strID, "000001");

    // Updating passwords also makes that device current, and its line keeps its place in the file.
    ASSERT_TRUE(m_book.UpdatePasswords("000002", "eeeeee", "ffffff"));
    EXPECT_EQ(GetCurrentDevice(), (PhoneBookEntry{"000002", "222", "eeeeee", "ffffff"}));
    EXPECT_EQ(Visible(Bytes()),
              Visible(kDecl + "<KORVANDEL>\r\n" + RecordLine("000002", "222", "eeeeee", "ffffff") +
                      RecordLine("000001", "111", "aaaaaa", "bbbbbb") + "</KORVANDEL>\r\n"));

    // A deleted device stays selected until another one is chosen.
    ASSERT_TRUE(m_book.DeleteRecord("000002", "", "", ""));
    // Deleting a device does not clear the selection.
    EXPECT_EQ(GetCurrentDevice().m_strID, "000002");
}

TEST_F(AddressBookTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    ASSERT_TRUE(m_book.AddRecord("000001", "1", "2", "3"));
    const std::string before = Bytes();
    MessageBoxRecorder boxes;
    {  // the disk is full: the file may not grow
        // While the limit is alive, the file cannot grow past its present size. Both calls would
        // need more bytes, so both writes fail.
        FileSizeLimit limit(before.size());
        EXPECT_FALSE(m_book.AddRecord("000002", "1", "2", "3"));
        EXPECT_FALSE(m_book.ModifyRecord("000001", "a much longer phone number", "2", "3"));
    }
    EXPECT_EQ(Bytes(), before);
    ASSERT_EQ(boxes.calls.size(), 2u);
    for (const MessageBoxCall& call : boxes.calls) {
        // Each failure message names the file and includes the system error text "File too large".
        EXPECT_NE(call.text.find(File()), std::string::npos) << call.text;
        EXPECT_NE(call.text.find("File too large"), std::string::npos) << call.text;
        EXPECT_EQ(call.caption, kProgramName);
    }
    // After a failed write, the arrays still hold what the file holds.
    EXPECT_EQ(Ids(), std::vector<std::string>{"000001"});  // still what the file holds
    // A failed write leaves no other file behind in the folder.
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"addressbook.xml"});
}

TEST_F(AddressBookTest, ADamagedFileIsKeptAndANewBookStarted) {
    UseFixture("addressbook_damaged.xml");
    const std::string damaged = Bytes();
    WriteBytes(File() + ".bak", "older backup");
    {
        // Scoped so the warning from the first read is not counted in the boxes checked below.
        MessageBoxRecorder told;  // the first read says so
        m_book.LoadRecords();
    }
    EXPECT_TRUE(g_arrDeviceID.empty());  // nothing readable, nothing shown

    MessageBoxRecorder boxes;
    ASSERT_TRUE(m_book.AddRecord("000007", "7", "77", "777"));
    // ".bak" already exists, so the damaged contents go to ".bak1" and the older backup is kept as
    // it is.
    EXPECT_EQ(ReadBytes(File() + ".bak"), "older backup");
    EXPECT_EQ(ReadBytes(File() + ".bak1"), damaged);
    EXPECT_EQ(Visible(Bytes()),
              Visible(kDecl + "<KORVANDEL>\r\n" + RecordLine("000007", "7", "77", "777") +
                      "</KORVANDEL>\r\n"));
    EXPECT_EQ(Ids(), std::vector<std::string>{"000007"});
    // The one box after the Add names the backup it made.
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_NE(boxes.calls[0].text.find(File() + ".bak1"), std::string::npos) << boxes.calls[0].text;

    // Once: the new book is sound.
    ASSERT_TRUE(m_book.AddRecord("000008", "8", "88", "888"));
    // The repaired book makes no second backup and shows no further box.
    EXPECT_EQ(boxes.calls.size(), 1u);
}

// Damage is reported once, on the first read. Later reads are silent, even by another CAddressBook
// on the same file, until an Add repairs the book and the file is damaged again.
TEST_F(AddressBookTest, ADamagedBookIsToldOnceWhenFirstRead) {
    UseFixture("addressbook_damaged.xml");
    const std::string damaged = Bytes();
    const std::string told = "The phone book \"" + File() +
                             "\" is damaged: no device could be read from it. It is left as it "
                             "is; the next Add keeps it as a backup and starts a new phone book.";
    MessageBoxRecorder boxes;
    m_book.LoadRecords();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{told});
    EXPECT_EQ(boxes.calls[0].caption, kProgramName);

    // Every later read of the same damage is silent, whichever store reads.
    m_book.LoadRecords();
    CAddressBook other;
    other.m_strFileName = File();
    other.LoadRecords();
    EXPECT_FALSE(other.IsIDExist("000001"));
    EXPECT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(Bytes(), damaged);
    EXPECT_TRUE(g_arrDeviceID.empty());

    // Mended by an Add, damaged again later: told again.
    ASSERT_TRUE(m_book.AddRecord("000007", "7", "77", "777"));
    // This second box reports where the damaged contents were saved.
    ASSERT_EQ(boxes.calls.size(), 2u);  // where the old contents went
    WriteBytes(File(), damaged);
    // Cleared by hand because LoadRecords appends.
    ClearPhoneBookArrays();
    m_book.LoadRecords();
    EXPECT_EQ(boxes.Texts().back(), told);
    EXPECT_EQ(boxes.calls.size(), 3u);
}

// Root reads any file: while alive, a root process acts as an unprivileged
// user, so that a file's permissions hold for it too.
class Unprivileged {
public:
    // m_wasRoot is true only if the effective uid was 0 and seteuid succeeded. A process that is
    // not root runs unchanged.
    Unprivileged() : m_wasRoot(::geteuid() == 0 && ::seteuid(kNobody) == 0) {}
    ~Unprivileged() {
        // Aborts instead of letting the rest of the run go on as the wrong user.
        if (m_wasRoot && ::seteuid(0) != 0) std::abort();
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    bool m_wasRoot;
};

// Whatever keeps the devices from being read, the operator is told on the
// first read, once, and the file stays as it was.
TEST_F(AddressBookTest, ABookThatCannotBeReadIsToldOnceWhenFirstRead) {
    // Each expected message is lead + file name + told, and every told ends with this shared tail.
    const std::string tail = ": no device could be read from it. It is left as it is";
    // make builds the obstacle at the given path. lead and told surround the quoted file name in
    // the single expected box; only "another root element" opens with the bare quote.
    struct Case {
        const char* what;
        std::function<void(const std::string& file)> make;
        std::string lead, told;  // around the file's name
    } cases[] = {
        {"not well-formed",
         [](const std::string& f) { WriteBytes(f, ReadBytes(Fixture("addressbook_damaged.xml"))); },
         "The phone book \"",
         "\" is damaged" + tail +
             "; the next Add keeps it as a backup and starts a new phone book."},
        {"another root element",
         [](const std::string& f) {
             WriteBytes(f, ReadBytes(Fixture("addressbook_other_root.xml")));
         },
         "\"", "\" is not a phone book" + tail + "."},
        {"a folder", [](const std::string& f) { ::mkdir(f.c_str(), 0755); }, "The phone book \"",
         "\" cannot be read (Is a directory)" + tail + "."},
        {"a FIFO", [](const std::string& f) { ::mkfifo(f.c_str(), 0600); }, "The phone book \"",
         "\" cannot be read (Not a regular file)" + tail + "."},
        {"a device", [](const std::string& f) { ::symlink("/dev/null", f.c_str()); },
         "The phone book \"", "\" cannot be read (Not a regular file)" + tail + "."},
        {"no permission",
         [](const std::string& f) {
             WriteBytes(f, ReadBytes(Fixture("addressbook_foreign.xml")));
             ::chmod(f.c_str(), 0);
         },
         "The phone book \"", "\" cannot be read (Permission denied)" + tail + "."},
    };
    ::chmod(m_dir.Path().c_str(), 0755);  // the unprivileged reader may look inside
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAddressBook book;
        // Each case gets its own file, so one case's report does not silence the next.
        book.m_strFileName = m_dir.Path("book" + std::to_string(n++) + ".xml");
        c.make(book.m_strFileName);
        struct stat before {};
        // lstat, not stat: in the symlink case the link itself is checked, and it must stay a
        // link.
        ASSERT_EQ(::lstat(book.m_strFileName.c_str(), &before), 0);
        const bool regular = S_ISREG(before.st_mode);  // a FIFO is never opened
        const std::string bytes = regular ? ReadBytes(book.m_strFileName) : "";

        MessageBoxRecorder boxes;
        {
            // Reading as an unprivileged user makes the chmod-0 file unreadable even when the
            // tests run as root.
            Unprivileged reader;
            book.LoadRecords();
            // The second read by the same store, and the read by a second store, must add no box.
            book.LoadRecords();
            CAddressBook other;  // whichever store reads it
            other.m_strFileName = book.m_strFileName;
            other.LoadRecords();
        }
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.lead + book.m_strFileName + c.told});
        for (const MessageBoxCall& call : boxes.calls) EXPECT_EQ(call.caption, kProgramName);
        EXPECT_TRUE(g_arrDeviceID.empty());

        struct stat after {};
        ASSERT_EQ(::lstat(book.m_strFileName.c_str(), &after), 0);
        // The whole mode, file type included, is unchanged.
        EXPECT_EQ(after.st_mode, before.st_mode);
        if (regular) {
            EXPECT_EQ(ReadBytes(book.m_strFileName), bytes);
        }
    }
}

// A well-formed file with another root element is refused by Add with one box. It is neither
// overwritten nor backed up.
TEST_F(AddressBookTest, AFileOfAnotherKindIsLeftAlone) {
    UseFixture("addressbook_other_root.xml");
    const std::string before = Bytes();
    MessageBoxRecorder boxes;
    EXPECT_FALSE(m_book.AddRecord("000001", "1", "2", "3"));
    EXPECT_EQ(Bytes(), before);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_NE(boxes.calls[0].text.find(File()), std::string::npos);
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"addressbook.xml"});

    // One that cannot be read is not overwritten either.
    boxes.Clear();
    CAddressBook folder;
    folder.m_strFileName = m_dir.Path("folder.xml");
    ::mkdir(folder.m_strFileName.c_str(), 0755);
    // A path that is a directory also makes Add fail with one box carrying the system error text.
    EXPECT_FALSE(folder.AddRecord("000001", "1", "2", "3"));
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_NE(boxes.calls[0].text.find("Is a directory"), std::string::npos) << boxes.calls[0].text;
    ::rmdir(folder.m_strFileName.c_str());

    // An empty file holds nothing to keep: it simply becomes the book.
    WriteBytes(File(), "");
    // An empty file becomes the book with no backup.
    ASSERT_TRUE(m_book.AddRecord("000001", "1", "2", "3"));
    EXPECT_EQ(Ids(), std::vector<std::string>{"000001"});
}

// The administrator placed the book in a folder the operator may not write.
TEST_F(AddressBookTest, ABookInAReadOnlyFolderIsStillKept) {
    ASSERT_TRUE(m_book.AddRecord("000001", "1", "2", "3"));
    ::chmod(File().c_str(), 0666);
    MessageBoxRecorder boxes;
    {
        ReadOnlyFolder readOnly(m_dir.Path());
        // Both writes succeed with no box. With the folder read-only they can only change the file
        // in place, and the final folder listing shows no other file.
        EXPECT_TRUE(m_book.AddRecord("000002", "4", "5", "6"));
        EXPECT_TRUE(m_book.ModifyRecord("000001", "7", "8", "9"));
    }
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(Visible(Bytes()),
              Visible(kDecl + "<KORVANDEL>\r\n" + RecordLine("000002", "4", "5", "6") +
                      RecordLine("000001", "7", "8", "9") + "</KORVANDEL>\r\n"));
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"addressbook.xml"});
}

// A FIFO at the book's path is never treated as a book: reads find no device, Add is refused with
// the system error text, and the path stays a FIFO.
TEST_F(AddressBookTest, ABookThatIsAFifoIsRefusedAndLeftAlone) {
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    {
        MessageBoxRecorder told;  // the first read says so
        m_book.LoadRecords();
    }
    EXPECT_TRUE(g_arrDeviceID.empty());
    EXPECT_FALSE(m_book.IsIDExist("000001"));

    MessageBoxRecorder boxes;
    EXPECT_FALSE(m_book.AddRecord("000001", "1", "2", "3"));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"The phone book \"" + File() +
                                                      "\" could not be read: Not a regular file"});
    struct stat st {};
    ASSERT_EQ(::lstat(File().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"addressbook.xml"});
}

TEST(AddressBook, DefaultsToTheWorkingFolder) {
    // With no name set, the book is a relative path, so it lives in the current working folder.
    EXPECT_EQ(CAddressBook().m_strFileName, "addressbook.xml");
}

}  // namespace
