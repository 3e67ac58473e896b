/*
 * Tests CXmlDocument, which holds an XML text together with an index of its elements and keeps the
 * two in step. The constructor parses at once and GetResult keeps only the first error message,
 * while FindElement, EnterElement and LeaveElement walk the index from a position that persists
 * between calls. InsertElement, SetAttribute and RemoveElement rewrite the text in place, so many
 * tests compare Dump of the live document with Dump of a fresh parse of its text. LoadFile and
 * SaveFile convert between Latin-1 and UTF-8 as the declaration says and report system errors
 * through GetResult. The last tests check how the index memory is reused or released and how
 * files, links, modes and folders are handled.
 */
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "fuzz/XmlDump.h"
#include "storage/XmlDocument.h"
#include "support/StorageTestSupport.h"

namespace {

using namespace std::string_literals;

// 45 bytes including the CRLF; size arithmetic below depends on this length.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";

// The document a writer of this program starts with: declaration and root.
CXmlDocument NewDocument(const std::string& root) {
    // The declaration is added as a processing instruction, and SetAttribute applies to it while
    // it is current; the root then follows it with a CRLF.
    CXmlDocument doc;
    doc.AddProcessingInstruction("xml");
    doc.SetAttribute("version", "1.0");
    doc.SetAttribute("encoding", "ISO-8859-1");
    doc.InsertElement(root, "", 0);
    return doc;
}

// Parses the text of doc anew, so comparing its Dump with Dump(doc) shows whether edits left the
// index matching the text.
std::string ReparsedDump(const CXmlDocument& doc) {
    CXmlDocument fresh(doc.GetText());
    return Dump(fresh);
}

TEST(XmlDocument, ParseAcceptsTheLenientFormsAndNamesEachFailure) {
    struct Case {
        std::string text;
        bool wellFormed;
        std::string result;
    };
    // Each case gives the first message only; offsets count bytes from the start of the text and
    // point at the '<' of the tag concerned.
    const Case cases[] = {
        // accepted
        {"<a/>", true, ""},
        {"<Records />", true, ""},
        {"<a b='1'/>", true, ""},
        {"<a b=\"1\" c='2' d=3 e = \"4\" />", true, ""},
        {"<a\r\n\tb=\"1\"\t/>", true, ""},
        {"<a b=\"x>y\" c='p/>q'/>", true, ""},
        {"<a>text &amp; more<b/></a >", true, ""},
        {"<?xml version=\"1.0\"?>\r\n<!-- <x> -->\r\n<!DOCTYPE a [<!ELEMENT a ANY>]>\r\n"
         "<a><![CDATA[<b></c>]]></a>\r\n",
         true, ""},
        {"<!ENTITY x \"y\"><a/>", true, ""},
        {"<_x:y/>", true, ""},
        {"<\xE9t\xE9/>", true, ""},
        // an unquoted value takes the "/": the element stays open
        {"<a b=c/>", false, "Element 'a' at offset 0 not ended"},
        // document level
        {"", false, "Empty document"},
        {"just text", false, "No root element"},
        {"<?xml version=\"1.0\"?><!-- only -->", false, "No root element"},
        {"<a/><b/>", false, "Root element has sibling"},
        // nesting
        {"<a><b></a>", false, "End tag 'a' at offset 6 does not match start tag 'b' at offset 3"},
        {"<a><b><c></a>", false,
         "End tag 'a' at offset 9 does not match start tag 'c' at offset 6"},
        {"<a><b>", false, "Element 'b' at offset 3 not ended"},
        {"</a>", false, "No start tag for end tag 'a' at offset 0"},
        {"<a></b></a>", false, "No start tag for end tag 'b' at offset 3"},
        // tokens
        {"<a><1/></a>", false, "Incorrect tag name character at offset 3"},
        {"<a>< b/></a>", false, "Incorrect tag name character at offset 3"},
        {"<a><!x></a>", false, "Incorrect ! tag at offset 3"},
        {"<a><!-x--></a>", false, "Incorrect comment tag at offset 3"},
        {"<a><![x[]]></a>", false, "Incorrect tag at offset 3"},
        {"<a b=\"1", false, "Element tag at offset 0 unterminated"},
        {"<a b", false, "Element tag at offset 0 unterminated"},
        {"<a></a", false, "Element end tag at offset 3 unterminated"},
        {"<a/><!-- x", false, "Comment at offset 4 unterminated"},
        {"<a/><![CDATA[x]]", false, "CDATA Section at offset 4 unterminated"},
        {"<?xml version", false, "Processing instruction at offset 0 unterminated"},
        {"<!DOCTYPE a [<!ELEMENT a ANY>]", false, "Doctype at offset 0 unterminated"},
        {"<a/><!ELEMENT", false, "Doctype at offset 4 unterminated"},
        {"<a/><", false, "tag at offset 4 unterminated"},
        // only the first message is kept
        {"<a><1><b></a>", false, "Incorrect tag name character at offset 3"},
    };
    for (const Case& c : cases) {
        CXmlDocument doc(c.text);
        EXPECT_EQ(doc.GetResult(), c.result) << c.text;
        // A second document is built because Parse on a fresh instance returns the well-formed
        // flag the constructor's parse also computed.
        EXPECT_EQ(CXmlDocument(c.text).Parse(), c.wellFormed) << c.text;
    }
}

TEST(XmlDocument, BrokenNestingKeepsTheOuterElements) {
    // b is closed as not ended and keeps no children; a stays the root.
    CXmlDocument doc("<a><b><c/></a>");
    ASSERT_TRUE(doc.FindElement("a"));
    // No second top-level element: the broken nesting did not push anything out beside a.
    EXPECT_FALSE(doc.FindElement());
    doc.EnterElement();
    ASSERT_TRUE(doc.FindElement("b"));
    EXPECT_FALSE(doc.EnterElement() && doc.FindElement());
    doc.LeaveElement();
    EXPECT_TRUE(doc.FindElement("c"));  // c follows b as its sibling

    CXmlDocument twoRoots("<a/><b/>");
    // With a sibling root the first root is still indexed and findable.
    EXPECT_TRUE(twoRoots.FindElement("a"));
}

TEST(XmlDocument, AttributesAreReadByNameAndPositionAndUnescaped) {
    CXmlDocument doc(
        "<a b=\"1\" c='2' d=3 e = \"4\" f='x\"y' g=\"p>q\" h=\"a&amp;b&#65;&#x42;&zz;\" "
        "i=\"&#0;&#300;&#65&#X41;&lt;&gt;&apos;&quot;\" j k=\"\" />");
    ASSERT_TRUE(doc.FindElement());
    const std::pair<std::string, std::string> expected[] = {
        {"b", "1"},    {"c", "2"},   {"d", "3"},         {"e", "4"},
        {"f", "x\"y"}, {"g", "p>q"}, {"h", "a&bAB&zz;"}, {"i", "&#0;&#300;&#65&#X41;<>'\""},
        {"j", ""},     {"k", ""},
    };
    int n = 0;
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(doc.GetAttributeName(n++), name);
        EXPECT_EQ(doc.GetAttribute(name), value) << name;
    }
    // An index one past the last attribute gives an empty name rather than failing.
    EXPECT_EQ(doc.GetAttributeName(n), "");
    EXPECT_EQ(doc.GetAttribute("missing"), "");
    EXPECT_EQ(doc.GetAttribute(""), "");

    CXmlDocument three("<a x=\"1\" y=\"2\" z=\"3\"/>");
    three.FindElement();
    EXPECT_EQ(three.GetAttributeName(2), "z");
    EXPECT_EQ(three.GetAttributeName(3), "");

    CXmlDocument none("<a/>");
    // Before any FindElement no element is current, so even index 0 has no name.
    EXPECT_EQ(none.GetAttributeName(0), "");  // no current element yet
}

TEST(XmlDocument, NamesMatchWholeNamesOnly) {
    CXmlDocument doc("<r><Records ID=\"1\" IDX=\"2\"/><Rec/></r>");
    doc.FindElement("r");
    doc.EnterElement();
    // FindElement moves forward from the current position among siblings, so Records is passed
    // over and a second search for Rec finds nothing.
    EXPECT_TRUE(doc.FindElement("Rec"));  // skips Records, finds Rec
    EXPECT_FALSE(doc.FindElement("Rec"));
    // Parse rebuilds the index and resets the walk to before the root.
    doc.Parse();  // back to the start
    doc.FindElement("r");
    doc.EnterElement();
    EXPECT_FALSE(doc.FindElement("Recordsx"));
    ASSERT_TRUE(doc.FindElement("Records"));
    EXPECT_EQ(doc.GetAttribute("ID"), "1");
    EXPECT_EQ(doc.GetAttribute("IDX"), "2");
    // A prefix of an attribute name does not match it.
    EXPECT_EQ(doc.GetAttribute("I"), "");
    EXPECT_FALSE(doc.FindElement("Records"));
}

// The name asked for may run on with one of " =/[]"; the name in the file may not.
TEST(XmlDocument, TheNameAskedForMayRunOnPastTheNameInTheFile) {
    struct Case {
        const char* text;
        const char* element;    // asked for
        const char* attribute;  // asked for on the element found
        bool found;
        const char* value;
    };
    // The first five cases run on past the file's name with one of the allowed characters; the
    // later ones put those characters in the file, where they must be asked for exactly. IDX fails
    // because X is not among them.
    const Case cases[] = {
        {"<Records ID=\"1\"/>", "Records[1]", "ID", true, "1"},
        {"<Records ID=\"1\"/>", "Records=", "ID[0]", true, "1"},
        {"<Records ID=\"1\"/>", "Records/", "ID ", true, "1"},
        {"<Records ID=\"1\"/>", "Records]", "ID=", true, "1"},
        {"<Records ID=\"1\"/>", "Records ", "IDX", true, ""},
        {"<Records[1] ID=\"1\"/>", "Records", "", false, ""},
        {"<Records=1/>", "Records", "", false, ""},
        {"<Records ID[0]=\"1\"/>", "Records", "ID", true, ""},
        {"<Records ID]=\"1\"/>", "Records", "ID", true, ""},
        {"<Records[1]/>", "Records[1]", "", true, ""},
        {"<Records/>", "Records_", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.element + " " + c.attribute);
        CXmlDocument doc(c.text);
        EXPECT_EQ(doc.FindElement(c.element), c.found);
        if (c.found) {
            EXPECT_EQ(doc.GetAttribute(c.attribute), c.value);
        }
    }
}

TEST(XmlDocument, NavigationResumesWhereTheWalkStopped) {
    CXmlDocument doc("<r><x i=\"1\"/><y/><x i=\"2\"/></r>");
    // With no element current there is nothing to enter or leave.
    EXPECT_FALSE(doc.EnterElement());
    EXPECT_FALSE(doc.LeaveElement());
    ASSERT_TRUE(doc.FindElement());
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindElement("x"));
    EXPECT_EQ(doc.GetAttribute("i"), "1");
    // Leaving and entering again resumes inside r after the first x, so the next find skips y and
    // reaches the second x.
    ASSERT_TRUE(doc.LeaveElement());
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindElement("x"));
    EXPECT_EQ(doc.GetAttribute("i"), "2");
    EXPECT_FALSE(doc.FindElement("x"));
    EXPECT_EQ(doc.GetAttribute("i"), "2");  // a failed find leaves the position
}

TEST(XmlDocument, LoadReportsSizeAndSystemErrors) {
    TempDir dir;
    CXmlDocument doc("<keep/>");
    EXPECT_FALSE(doc.LoadFile(dir.Path("missing.xml")));
    // Result texts are the system's error strings, and a failed load keeps the old text.
    EXPECT_EQ(doc.GetResult(), "No such file or directory");
    EXPECT_EQ(doc.GetText(), "<keep/>");
    EXPECT_FALSE(doc.LoadFile(dir.Path()));  // a folder opens but cannot be read
    EXPECT_EQ(doc.GetResult(), "Is a directory");

    WriteBytes(dir.Path("empty.xml"), "");
    ASSERT_TRUE(doc.LoadFile(dir.Path("empty.xml")));
    EXPECT_FALSE(doc.Parse());
    // After a successful load, Parse prefixes its message with the byte count.
    EXPECT_EQ(doc.GetResult(), "0 bytes, Empty document");

    // 45 declaration bytes plus "<!--", 68 'x' and "-->" make exactly 120.
    const std::string noRoot = kDecl + "<!--" + std::string(120 - kDecl.size() - 7, 'x') + "-->";
    ASSERT_EQ(noRoot.size(), 120u);
    WriteBytes(dir.Path("noroot.xml"), noRoot);
    ASSERT_TRUE(doc.LoadFile(dir.Path("noroot.xml")));
    // Loading drops the previous index, so nothing is found until Parse runs.
    EXPECT_FALSE(doc.FindElement());  // loading leaves no stale index behind
    EXPECT_FALSE(doc.Parse());
    EXPECT_EQ(doc.GetResult(), "120 bytes, No root element");

    ASSERT_TRUE(doc.LoadFile(Fixture("addressbook_foreign.xml")));
    EXPECT_TRUE(doc.Parse());
    EXPECT_EQ(doc.GetResult(), "484 bytes");
}

TEST(XmlDocument, Utf8FilesAreConvertedAndLatin1FilesTakenAsTheyAre) {
    struct Case {
        const char* file;
        std::string phone;
    };
    const Case cases[] = {
        {"encoding_latin1.xml", "Caf\xE9 \xC3\xA9"},  // byte for byte
        {"encoding_utf8.xml", "Caf\xE9 ? ? ?"},       // euro, 4-byte form, bad byte
        {"encoding_none.xml", "Caf\xE9"},             // no declaration counts as UTF-8
    };
    for (const Case& c : cases) {
        CXmlDocument doc;
        ASSERT_TRUE(doc.LoadFile(Fixture(c.file))) << c.file;
        ASSERT_TRUE(doc.Parse()) << c.file;
        doc.FindElement("KORVANDEL");
        doc.EnterElement();
        ASSERT_TRUE(doc.FindElement("Records"));
        EXPECT_EQ(doc.GetAttribute("Phone"), c.phone) << c.file;
    }

    // Only a declaration at the very start decides: the encoding name is compared without case and
    // as a prefix, "utf8" does not count, and an empty or undeclared text counts as UTF-8.
    EXPECT_TRUE(CXmlDocument::IsUtf8(""));
    EXPECT_TRUE(CXmlDocument::IsUtf8(" <?xml encoding='Utf-8'?><a/>"));
    EXPECT_TRUE(CXmlDocument::IsUtf8("<?xml encoding=\"UTF-8x\"?>"));
    EXPECT_FALSE(CXmlDocument::IsUtf8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    EXPECT_FALSE(CXmlDocument::IsUtf8("<?xml encoding=\"utf8\"?>"));
    EXPECT_TRUE(CXmlDocument::IsUtf8("<a/><?xml encoding=\"ISO-8859-1\"?>"));  // not first
    // C3 A9 becomes E9; C3 followed by '(' gives '?' and keeps '('; the overlong pair, the euro
    // sign and the encoded surrogate give three '?'; the cut-off four-byte start at the end gives
    // two.
    EXPECT_EQ(
        CXmlDocument::Utf8ToLatin1("\xC3\xA9\xC3\x28\xC0\x80\xE2\x82\xAC\xED\xA0\x80x\xF0\x9F"),
        "\xE9?(???x??");
    EXPECT_EQ(CXmlDocument::Latin1ToUtf8("a\xE9\xFF"), "a\xC3\xA9\xC3\xBF");
}

TEST(XmlDocument, SaveWritesUtf8OnlyWhereDeclared) {
    TempDir dir;
    CXmlDocument latin1(kDecl + "<a v=\"\xE9\"/>\r\n");
    ASSERT_TRUE(latin1.SaveFile(dir.Path("l.xml")));
    EXPECT_EQ(ReadBytes(dir.Path("l.xml")), kDecl + "<a v=\"\xE9\"/>\r\n");
    // The Latin-1 body is 12 bytes including the CRLF, so the result is the declaration's 45 plus
    // 12.
    EXPECT_EQ(latin1.GetResult(), std::to_string(kDecl.size() + 12) + " bytes");

    CXmlDocument undeclared("<a v=\"\xE9\"/>");
    ASSERT_TRUE(undeclared.SaveFile(dir.Path("u.xml")));
    // Without declaration the text is written as UTF-8, so E9 grows to two bytes and 10 characters
    // become 11 bytes.
    EXPECT_EQ(ReadBytes(dir.Path("u.xml")), "<a v=\"\xC3\xA9\"/>");
    EXPECT_EQ(undeclared.GetResult(), "11 bytes");

    CXmlDocument empty;
    ASSERT_TRUE(empty.SaveFile(dir.Path("e.xml")));
    // An empty document saves as an empty file and still succeeds.
    EXPECT_EQ(ReadBytes(dir.Path("e.xml")), "");
}

TEST(XmlDocument, SavedDocumentHasTheProgramsExactForm) {
    TempDir dir;
    CXmlDocument doc = NewDocument("KORVANDEL");
    EXPECT_EQ(doc.GetText(), kDecl + "<KORVANDEL/>\r\n");
    ASSERT_TRUE(doc.EnterElement());
    const char* ids[] = {"1", "2"};
    for (const char* id : ids) {
        // With 0x2004 each new Records goes before the earlier one and is written with a space
        // before "/>", which is why ID 2 precedes ID 1 in the file.
        ASSERT_TRUE(doc.InsertElement("Records", "", 0x2004));
        doc.SetAttribute("ID", id);
        // All five special characters are escaped in the attribute value on output and restored on
        // reading back.
        doc.SetAttribute("Phone", "a<b&\"c'>");
    }
    doc.LeaveElement();
    ASSERT_TRUE(doc.SaveFile(dir.Path("book.xml")));
    const std::string expected = kDecl +
                                 "<KORVANDEL>\r\n"
                                 "<Records ID=\"2\" Phone=\"a&lt;b&amp;&quot;c&apos;&gt;\" />\r\n"
                                 "<Records ID=\"1\" Phone=\"a&lt;b&amp;&quot;c&apos;&gt;\" />\r\n"
                                 "</KORVANDEL>\r\n";
    EXPECT_EQ(Visible(ReadBytes(dir.Path("book.xml"))), Visible(expected));

    CXmlDocument back(ReadBytes(dir.Path("book.xml")));
    back.FindElement("KORVANDEL");
    back.EnterElement();
    back.FindElement("Records");
    EXPECT_EQ(back.GetAttribute("Phone"), "a<b&\"c'>");
}

TEST(XmlDocument, ChangingOneAttributeKeepsEveryOtherByteOfAForeignFile) {
    TempDir dir;
    const std::string original = ReadBytes(Fixture("config_foreign.cfg"));
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(Fixture("config_foreign.cfg")));
    ASSERT_TRUE(doc.Parse());
    doc.FindElement("STELVAR");
    doc.EnterElement();
    doc.FindElement("Records");
    // The second Records element is the one whose Command is changed.
    ASSERT_TRUE(doc.FindElement("Records"));
    ASSERT_TRUE(doc.SetAttribute("Command", "123456#ST:000777#"));
    ASSERT_TRUE(doc.SaveFile(dir.Path("out.cfg")));

    std::string expected = original;
    const std::string old = "\"654321#ST:000123#\"";
    // The expected file is the fixture with only that quoted value swapped; spacing, line ends and
    // other attributes stay byte for byte.
    expected.replace(expected.find(old), old.size(), "\"123456#ST:000777#\"");
    EXPECT_EQ(Visible(ReadBytes(dir.Path("out.cfg"))), Visible(expected));

    // Setting the value it already has changes nothing.
    const std::string before = doc.GetText();
    doc.SetAttribute("Command", "123456#ST:000777#");
    // Setting an unchanged value leaves the text untouched.
    EXPECT_EQ(doc.GetText(), before);
}

TEST(XmlDocument, InsertedElementsTakeTheirForms) {
    struct Case {
        std::string content;
        int options;
        std::string text;
    };
    // Seen from the expected text: 0x0004 adds a space before "/>", 0x0010 writes only the start
    // tag, 0x0002 drops the CRLF, content is escaped except quotes unless 0x0100 is given, 0x0008
    // keeps well-formed references and escapes bare '&', and 0x0001 writes CDATA, splitting at
    // "]]>".
    const Case cases[] = {
        {"", 0, "<x/>\r\n"},
        {"", 0x0004, "<x />\r\n"},
        {"", 0x0010, "<x>\r\n"},
        {"", 0x0002, "<x/>"},
        {"a<b>&c\"d'", 0, "<x>a&lt;b&gt;&amp;c\"d'</x>\r\n"},
        {"a<b>&c\"d'", 0x0100, "<x>a&lt;b&gt;&amp;c&quot;d&apos;</x>\r\n"},
        {"&amp; &#65; &x-y.z; & &;", 0x0008, "<x>&amp; &#65; &x-y.z; &amp; &amp;;</x>\r\n"},
        {"x]]>y", 0x0001, "<x><![CDATA[x]]]]><![CDATA[>y]]></x>\r\n"},
    };
    for (const Case& c : cases) {
        CXmlDocument doc;
        ASSERT_TRUE(doc.InsertElement("x", c.content, c.options));
        EXPECT_EQ(Visible(doc.GetText()), Visible(c.text)) << c.options;
        // Every form reparses to one element without attributes or children.
        EXPECT_EQ(ReparsedDump(doc), "()");
    }
    CXmlDocument doc("<r/>");
    // A start tag alone cannot carry content, and 0x4000 needs a current element; neither failure
    // changes the text.
    EXPECT_FALSE(doc.InsertElement("x", "content", 0x0010));
    EXPECT_FALSE(doc.InsertElement("x", "", 0x4000));  // no current element
    EXPECT_EQ(doc.GetText(), "<r/>");
}

TEST(XmlDocument, ChildrenOpenUpTheirParent) {
    struct Case {
        std::string text;
        int options;
        std::string result;
    };
    const Case cases[] = {
        {"<p/>", 0x2004, "<p>\r\n<x />\r\n</p>"},
        {"<p a=\"1\" />", 0, "<p a=\"1\" >\r\n<x/>\r\n</p>"},
        {"<p></p>", 0x2004, "<p>\r\n<x />\r\n</p>"},
        {"<p/>", 0x0002, "<p><x/></p>"},
        {"<p>\r\n<y/>\r\n</p>", 0x2004, "<p>\r\n<x />\r\n<y/>\r\n</p>"},
        {"<p>\r\n<y/>\r\n</p>", 0, "<p>\r\n<y/>\r\n<x/>\r\n</p>"},
        {"<p>\r\n</p>", 0, "<p>\r\n<x/>\r\n</p>"},
        {"<p>text</p>", 0x2000, "<p><x/>\r\ntext</p>"},  // no blank run: stays put
    };
    for (const Case& c : cases) {
        CXmlDocument doc(c.text);
        ASSERT_TRUE(doc.FindElement());
        ASSERT_TRUE(doc.EnterElement());
        ASSERT_TRUE(doc.InsertElement("x", "", c.options));
        EXPECT_EQ(Visible(doc.GetText()), Visible(c.result)) << c.text;
        EXPECT_EQ(Dump(doc), ReparsedDump(doc)) << c.text;
    }

    // A parent without end tag gets one.
    CXmlDocument notEnded("<r><p></r>");
    notEnded.FindElement();
    notEnded.EnterElement();
    notEnded.FindElement("p");
    notEnded.EnterElement();
    notEnded.InsertElement("x", "", 0);
    EXPECT_EQ(Visible(notEnded.GetText()), Visible("<r><p>\r\n<x/>\r\n</p></r>"));
    EXPECT_TRUE(CXmlDocument(notEnded.GetText()).Parse());
}

TEST(XmlDocument, EditsKeepTheIndexInStepWithTheText) {
    CXmlDocument doc = NewDocument("R");
    doc.EnterElement();
    // Each 0x2004 insert goes before the one made before it, so the order in the text is C, B, A.
    for (const char* id : {"A", "B", "C"}) {  // inserted before each other: C, B, A
        doc.InsertElement("x", "", 0x2004);
        doc.SetAttribute("id", id);
    }
    EXPECT_EQ(Visible(doc.GetText()), Visible(kDecl + "<R>\r\n<x id=\"C\" />\r\n<x id=\"B\" />\r\n"
                                                      "<x id=\"A\" />\r\n</R>\r\n"));
    // as a child of B, without moving off B
    doc.LeaveElement();
    doc.EnterElement();  // back on C, where the walk stopped
    doc.FindElement("x");
    // With 0x4000 both children go into B, after each other, while B stays current.
    ASSERT_TRUE(doc.InsertElement("c1", "", 0x4000));
    ASSERT_TRUE(doc.InsertElement("c2", "", 0x4000));
    EXPECT_EQ(doc.GetAttribute("id"), "B");
    // The longer value shifts every later offset, which the index must follow for the next insert
    // to land after B's end tag.
    doc.SetAttribute("id", "B-longer");
    doc.InsertElement("y", "text", 0);  // after B
    EXPECT_EQ(Dump(doc), ReparsedDump(doc));
    EXPECT_EQ(Visible(doc.GetText()),
              Visible(kDecl + "<R>\r\n<x id=\"C\" />\r\n<x id=\"B-longer\" >\r\n<c1/>\r\n<c2/>\r\n"
                              "</x>\r\n<y>text</y>\r\n<x id=\"A\" />\r\n</R>\r\n"));

    // Removing the middle line: the next find goes on with the element after it.
    CXmlDocument three("<r>\r\n<x i=\"1\" />\r\n<x i=\"2\" />\r\n<x i=\"3\" />\r\n</r>\r\n");
    three.FindElement();
    three.EnterElement();
    three.FindElement("x");
    three.FindElement("x");
    ASSERT_TRUE(three.RemoveElement());
    // After removal the previous sibling becomes current, so the next find continues with the
    // element that followed the removed one.
    EXPECT_EQ(three.GetAttribute("i"), "1");
    ASSERT_TRUE(three.FindElement("x"));
    EXPECT_EQ(three.GetAttribute("i"), "3");
    EXPECT_EQ(Visible(three.GetText()),
              Visible("<r>\r\n<x i=\"1\" />\r\n<x i=\"3\" />\r\n</r>\r\n"));
    // the first one: nothing is current afterwards, the walk restarts
    three.Parse();
    three.FindElement();
    three.EnterElement();
    three.FindElement("x");
    ASSERT_TRUE(three.RemoveElement());
    // Removing the first child leaves nothing current: a second removal fails and the next find
    // starts from the first remaining child.
    EXPECT_FALSE(three.RemoveElement());
    EXPECT_EQ(three.GetAttribute("i"), "");
    ASSERT_TRUE(three.FindElement("x"));
    EXPECT_EQ(three.GetAttribute("i"), "3");
    three.RemoveElement();
    EXPECT_EQ(Visible(three.GetText()), Visible("<r>\r\n</r>\r\n"));
    // With one empty line left between the tags, the insert reuses it.
    three.InsertElement("x", "", 0x2004);
    EXPECT_EQ(Visible(three.GetText()), Visible("<r>\r\n<x />\r\n</r>\r\n"));
    EXPECT_EQ(Dump(three), ReparsedDump(three));
}

TEST(XmlDocument, AttributesAreSetInPlace) {
    // Values are rewritten with double quotes and escaped; the valueless d gets one, and the new f
    // goes before the '>'.
    CXmlDocument doc("<a b='1' c=2 d>\r\n<e/>\r\n</a>");
    doc.FindElement();
    EXPECT_TRUE(doc.SetAttribute("b", "x'y"));
    EXPECT_TRUE(doc.SetAttribute("c", "3"));
    EXPECT_TRUE(doc.SetAttribute("d", "4"));
    EXPECT_TRUE(doc.SetAttribute("f", "5"));
    EXPECT_EQ(doc.GetText(), "<a b=\"x&apos;y\" c=\"3\" d=\"4\" f=\"5\">\r\n<e/>\r\n</a>");
    EXPECT_EQ(Dump(doc), ReparsedDump(doc));

    // After an empty value without quotes, the new attribute stays apart.
    for (const std::string text : {"<a b=>\r\n</a>", "<a b = >\r\n</a>", "<a b=\r\n>"}) {
        CXmlDocument bare(text);
        bare.FindElement();
        bare.SetAttribute("c", "1");
        EXPECT_EQ(bare.GetAttribute("b"), "") << text;
        EXPECT_EQ(bare.GetAttribute("c"), "1") << text;
        EXPECT_EQ(Dump(bare), ReparsedDump(bare)) << bare.GetText();
    }

    // An attribute is never set on nothing.
    CXmlDocument none("<a/>");
    EXPECT_FALSE(none.SetAttribute("x", "1"));
    EXPECT_EQ(none.GetText(), "<a/>");

    // A stray "/" stays where it was, so the element stays open.
    CXmlDocument stray("<a b/></a>");
    stray.FindElement();
    stray.SetAttribute("c", "1");
    // The new attribute is written after the stray '/', which keeps the element open as in the
    // original.
    EXPECT_EQ(stray.GetText(), "<a b/ c=\"1\"></a>");
    EXPECT_EQ(Dump(stray), ReparsedDump(stray));
}

TEST(XmlDocument, SizesHaveNoHiddenLimits) {
    // A start tag over 1 MiB and an end tag over 1,023 characters.
    const std::string big(2 * 1024 * 1024, 'v');
    const std::string name(3000, 'n');
    CXmlDocument doc("<r>\r\n<a v=\"" + big + "\"/>\r\n<" + name + "></" + name +
                     ">\r\n<z i=\"1\"/>\r\n</r>");
    ASSERT_TRUE(CXmlDocument(doc.GetText()).Parse());
    doc.FindElement();
    doc.EnterElement();
    ASSERT_TRUE(doc.FindElement("a"));
    EXPECT_EQ(doc.GetAttribute("v"), big);
    // Adding w to the huge tag and changing i later must keep the index in step; the dumps are
    // compared with == so a mismatch does not print megabytes.
    doc.SetAttribute("w", "1");
    ASSERT_TRUE(doc.FindElement(name));
    ASSERT_TRUE(doc.FindElement("z"));
    EXPECT_EQ(doc.GetAttribute("i"), "1");
    doc.SetAttribute("i", "2");
    EXPECT_TRUE(Dump(doc) == ReparsedDump(doc));
}

// Minor faults count pages first touched by this process, as reported by getrusage.
long MinorPageFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// A book of 10,000 devices needs an index of about 800 KB, one of 100,000
// devices about 8 MB. Parsed into newly mapped memory it pays a page fault
// per 4 KB, which slows the parse to a fraction: each parse takes the index
// of the last document instead.
TEST(XmlDocument, ALargeBookParsesIntoTheIndexOfTheLastOne) {
    for (const int devices : {10000, 100000}) {
        SCOPED_TRACE(devices);
        std::string book = kDecl + "<KORVANDEL>\r\n";
        for (int i = 0; i < devices; ++i)
            book += "<Records ID=\"" + std::to_string(i) +
                    "\" Phone=\"+491701234567\" EnquiryPassword=\"111111\" "
                    "SetupPassword=\"222222\" />\r\n";
        book += "</KORVANDEL>\r\n";
        { CXmlDocument first(book); }
        for (int run = 0; run < 3; ++run) {
            std::string text = book;
            const long before = MinorPageFaults();
            CXmlDocument doc(std::move(text));
            const long faults = MinorPageFaults() - before;
            EXPECT_TRUE(doc.GetResult().empty()) << doc.GetResult();
            // A parse that took fresh memory would fault about once per 4 KB of index; fewer than
            // 20 faults shows the index was reused.
            EXPECT_LT(faults, 20) << "run " << run;
        }
    }

    // What the last document left in the index is not read again.
    CXmlDocument small("<r><a x='1'/></r>");
    // The small document shows no trace of the large book's elements in its dump.
    EXPECT_EQ(Dump(small), "((x=1;))");
}

// Bytes the allocator has handed out and not had back. AddressSanitizer's
// allocator answers mallinfo2 with zeros: it has a count of its own.
#ifdef __SANITIZE_ADDRESS__
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
std::size_t AllocatedBytes() { return __sanitizer_get_current_allocated_bytes(); }
#else
std::size_t AllocatedBytes() {
    const struct mallinfo2 m = ::mallinfo2();
    // uordblks counts bytes in use in the heap and hblkhd those in separately mapped blocks, so
    // large allocations are included.
    return m.uordblks + m.hblkhd;
}
#endif

// A file of nothing but empty elements (a configuration opened by mistake)
// needs an index far larger than any phone book's; it is not kept.
TEST(XmlDocument, AnIndexLargerThanABookNeedsGoesWithItsDocument) {
    const int elements = 1200000;  // an index of about 67 MB
    std::string text = "<r>";
    text.reserve(4 * elements + 8);
    for (int i = 0; i < elements; ++i) text += "<a/>";
    text += "</r>";
    const std::size_t before = AllocatedBytes();
    {
        CXmlDocument doc(std::move(text));
        EXPECT_TRUE(doc.GetResult().empty()) << doc.GetResult();
        // While the document lives, the index takes more than 60 MB.
        EXPECT_GT(AllocatedBytes(), before + 60'000'000);
    }
    // Once the document is gone, less than 1 MB remains above the starting count, so the oversized
    // index was not kept.
    EXPECT_LT(AllocatedBytes(), before + 1'000'000);
}

TEST(XmlDocument, DeepAndBrokenNestingNeitherCrashesNorCrawls) {
    const int depth = 200000;
    std::string open, close;
    for (int i = 0; i < depth; ++i) open += "<a>";
    for (int i = 0; i < depth; ++i) close += "</a>";
    EXPECT_TRUE(CXmlDocument(open + close).Parse());

    CXmlDocument unended(open);
    EXPECT_EQ(unended.GetResult(),
              "Element 'a' at offset " + std::to_string(3 * (depth - 1)) + " not ended");
    int top = 0;
    while (unended.FindElement()) ++top;
    // Each unended element is closed without children, so all 200,000 become siblings at the top
    // level.
    EXPECT_EQ(top, depth);  // every unended element ends up at the top level

    std::string mismatched = "<r>" + open;
    for (int i = 0; i < depth; ++i) mismatched += "</b>";
    mismatched += "</r>";
    CXmlDocument doc(mismatched);
    EXPECT_EQ(doc.GetResult(),
              "No start tag for end tag 'b' at offset " + std::to_string(3 + 3 * depth));
}

TEST(XmlDocument, FailedSaveLeavesTheOldFileAndNoLitter) {
    TempDir dir;
    const std::string target = dir.Path("book.xml");
    const std::string old = kDecl + "<KORVANDEL>\r\n</KORVANDEL>\r\n";
    WriteBytes(target, old);
    CXmlDocument doc(kDecl + "<KORVANDEL>\r\n" + std::string(4000, ' ') + "</KORVANDEL>\r\n");

    {  // the disk fills up in the middle of the write
        // The size limit makes the write fail with "File too large" partway through the 4000-odd
        // bytes.
        FileSizeLimit limit(1000);
        EXPECT_FALSE(doc.SaveFile(target));
    }
    EXPECT_EQ(doc.GetResult(), "File too large");
    EXPECT_EQ(ReadBytes(target), old);
    // No temporary file is left next to the target.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"book.xml"});

    // the target cannot be replaced
    ::mkdir(dir.Path("folder.xml").c_str(), 0755);
    EXPECT_FALSE(doc.SaveFile(dir.Path("folder.xml")));
    EXPECT_EQ(doc.GetResult(), "Is a directory");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"book.xml", "folder.xml"}));

    // the folder does not exist
    EXPECT_FALSE(doc.SaveFile(dir.Path("none/book.xml")));
    EXPECT_EQ(doc.GetResult(), "No such file or directory");

    // After the failures a normal save replaces the file and still leaves no extra file.
    ASSERT_TRUE(doc.SaveFile(target));
    EXPECT_EQ(ReadBytes(target), doc.GetText());
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"book.xml", "folder.xml"}));
}

// A FIFO, a device or a link to one is neither read (it would block or
// never end) nor replaced.
TEST(XmlDocument, OnlyRegularFilesAreReadOrReplaced) {
    TempDir dir;
    const std::string fifo = dir.Path("fifo.xml");
    const std::string toFifo = dir.Path("to_fifo.xml");
    const std::string toNull = dir.Path("to_null.xml");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("fifo.xml", toFifo.c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", toNull.c_str()), 0);

    // Links are followed before checking, so a link to a FIFO or device is refused like the target
    // itself, and the text stays.
    for (const std::string& path : {fifo, toFifo, toNull, "/dev/null"s}) {
        SCOPED_TRACE(path);
        CXmlDocument doc("<keep/>");
        EXPECT_FALSE(doc.LoadFile(path));
        EXPECT_EQ(doc.GetResult(), "Not a regular file");
        EXPECT_EQ(doc.GetText(), "<keep/>");
    }
    for (const std::string& path : {fifo, toFifo}) {
        SCOPED_TRACE(path);
        CXmlDocument doc("<new/>");
        EXPECT_FALSE(doc.SaveFile(path));
        EXPECT_EQ(doc.GetResult(), "Not a regular file");
    }
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat(toFifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // Neither the FIFO nor the link to it was replaced by a file.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"fifo.xml", "to_fifo.xml", "to_null.xml"}));

    // A link to a regular file is read through.
    WriteBytes(dir.Path("book.xml"), "<book/>");
    ASSERT_EQ(::symlink("book.xml", dir.Path("to_book.xml").c_str()), 0);
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(dir.Path("to_book.xml")));
    EXPECT_EQ(doc.GetText(), "<book/>");
}

// A phone book placed in a shared folder the user may not create files in.
TEST(XmlDocument, AWritableFileInAFolderThatIsNotIsWrittenInPlace) {
    TempDir dir;
    const std::string shared = dir.Path("shared.xml");
    const std::string locked = dir.Path("locked.xml");
    const std::string old = "<old>" + std::string(100, 'x') + "</old>";
    WriteBytes(shared, old);
    ::chmod(shared.c_str(), 0666);
    WriteBytes(locked, old);
    ::chmod(locked.c_str(), 0444);
    // Inode and mode are recorded to check afterwards that the file itself was written.
    struct stat before {};
    ::stat(shared.c_str(), &before);

    CXmlDocument doc("<new/>");
    {
        ReadOnlyFolder readOnly(dir.Path());
        EXPECT_TRUE(doc.SaveFile(shared));
        EXPECT_EQ(doc.GetResult(), "6 bytes");
        // The shorter new text is truncated to its length, nothing of the old 111 bytes remains.
        EXPECT_EQ(ReadBytes(shared), "<new/>");  // nothing left of the longer old text

        // Failures are reported as before: the file cannot be written either,
        // a new file cannot be made, the disk is full.
        EXPECT_FALSE(doc.SaveFile(locked));
        EXPECT_EQ(doc.GetResult(), "Permission denied");
        EXPECT_FALSE(doc.SaveFile(dir.Path("new.xml")));
        EXPECT_EQ(doc.GetResult(), "Permission denied");
        CXmlDocument big(std::string(200, ' ') + "<big/>");
        FileSizeLimit limit(100);
        EXPECT_FALSE(big.SaveFile(shared));
        EXPECT_EQ(big.GetResult(), "File too large");
        // When the in-place write fails, the text that was in the file before is written back.
        EXPECT_EQ(ReadBytes(shared), "<new/>");  // the text saved before is back
    }
    EXPECT_EQ(ReadBytes(locked), old);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"locked.xml", "shared.xml"}));
    struct stat after {};
    ::stat(shared.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, not a replacement
    // Same inode and mode 0666: the file was rewritten, not replaced.
    EXPECT_EQ(after.st_mode & 0777, 0666u);
}

TEST(XmlDocument, SaveKeepsTheModeOfAnExistingFile) {
    TempDir dir;
    CXmlDocument doc("<a/>");
    // The mode argument applies to a file that does not yet exist.
    ASSERT_TRUE(doc.SaveFile(dir.Path("new.xml"), 0600));
    struct stat st {};
    ::stat(dir.Path("new.xml").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ::chmod(dir.Path("new.xml").c_str(), 0640);
    // For an existing file its own mode 0640 is kept and the argument ignored.
    ASSERT_TRUE(doc.SaveFile(dir.Path("new.xml"), 0600));
    ::stat(dir.Path("new.xml").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // through a link, the file it points to is replaced
    ::symlink("new.xml", dir.Path("link.xml").c_str());
    CXmlDocument other("<b/>");
    // Saving through the link writes the file it points to and leaves the link a link.
    ASSERT_TRUE(other.SaveFile(dir.Path("link.xml")));
    EXPECT_EQ(ReadBytes(dir.Path("new.xml")), "<b/>");
    struct stat lst {};
    ::lstat(dir.Path("link.xml").c_str(), &lst);
    EXPECT_TRUE(S_ISLNK(lst.st_mode));
}

}  // namespace
