// Parse throughput of CXmlDocument against expat and pugixml on generated
// phone books of 1,000, 10,000 and 100,000 devices, and the time the phone
// book store takes to load them. Run by hand: build/bench/XmlParseBench
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef VELKOR_BENCH_EXPAT
#include <expat.h>
#endif
#ifdef VELKOR_BENCH_PUGIXML
#include <pugixml.hpp>
#endif

#include "storage/XmlDocument.h"
#include "storage/phone_book/AddressBook.h"

namespace {

using Clock = std::chrono::steady_clock;

// The file as the phone book store writes it, newest device first.
std::string PhoneBook(int devices) {
    // Root element and one self-closing Records element per device, with CR LF line ends.
    std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<KORVANDEL>\r\n";
    char line[160];
    // IDs count down, so devices = 3 gives 000003, 000002, 000001; the passwords (i*7 and i*13,
    // kept below 1,000,000) stay six digits, e.g. i = 2 gives 000014 and 000026.
    for (int i = devices; i >= 1; --i) {
        std::snprintf(line, sizeof line,
                      "<Records ID=\"%06d\" Phone=\"+49170%07d\" EnquiryPassword=\"%06d\" "
                      "SetupPassword=\"%06d\" />\r\n",
                      i, i, (i * 7) % 1000000, (i * 13) % 1000000);
        text += line;
    }
    text += "</KORVANDEL>\r\n";
    return text;
}

// Best of several runs, repeated until about half a second has passed.
template <class Run>
double BestSeconds(Run run) {
    double best = 1e9;
    const auto until = Clock::now() + std::chrono::milliseconds(500);
    // At least three runs, then more until 500 ms have passed; the fastest is kept, and best
    // starts at 1e9 so the first run replaces it.
    for (int n = 0; n < 3 || Clock::now() < until; ++n) best = std::min(best, run());
    return best;
}

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

double ParseOurs(const std::string& text) {
    return BestSeconds([&] {
        // The copy is made outside the timed span because the document takes the string by move.
        std::string copy = text;
        const auto start = Clock::now();
        CXmlDocument doc(std::move(copy));
        const double s = Seconds(start);
        // A non-empty result means the parse failed; abort so no time is reported for it.
        if (doc.GetResult() != "") std::abort();
        return s;
    });
}

#ifdef VELKOR_BENCH_EXPAT
// Counts every element start; a book of N devices has N + 1 (the records and the root).
void XMLCALL OnStart(void* count, const XML_Char*, const XML_Char**) {
    ++*static_cast<long*>(count);
}
void XMLCALL OnEnd(void*, const XML_Char*) {}

double ParseExpat(const std::string& text, long expected) {
    return BestSeconds([&] {
        long count = 0;
        const auto start = Clock::now();
        // Creating and freeing the parser are inside the timed span.
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &count);
        XML_SetElementHandler(parser, OnStart, OnEnd);
        const bool ok =
            XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
        XML_ParserFree(parser);
        const double s = Seconds(start);
        if (!ok || count != expected) std::abort();
        return s;
    });
}
#endif

#ifdef VELKOR_BENCH_PUGIXML
// Its fastest ordinary use: parsing a buffer in place into its node tree.
double ParsePugixml(const std::string& text, long expected) {
    return BestSeconds([&] {
        // In-place parsing changes the buffer, so each run needs a fresh copy.
        std::string copy = text;
        pugi::xml_document doc;
        const auto start = Clock::now();
        const pugi::xml_parse_result result = doc.load_buffer_inplace(copy.data(), copy.size());
        const double s = Seconds(start);
        long count = 0;
        // Counting the root and its children after the timer stops checks the tree holds devices +
        // 1 elements.
        for (pugi::xml_node n = doc.document_element(); n; n = n.next_sibling()) {
            ++count;
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) ++count;
        }
        if (!result || count != expected) std::abort();
        return s;
    });
}
#endif

double LoadBook(const std::string& text, int devices) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("velkor-bench-" + std::to_string(devices) + ".xml"))
                                 .string();
    // Written in binary so the CR LF line ends reach the file unchanged.
    std::ofstream(file, std::ios::binary) << text;
    CAddressBook book;
    book.m_strFileName = file;
    const double s = BestSeconds([&] {
        // LoadRecords fills g_arrDeviceID, so it is emptied before each run; the size check then
        // proves each run read every device once.
        ClearPhoneBookArrays();
        const auto start = Clock::now();
        book.LoadRecords();
        const double t = Seconds(start);
        if (g_arrDeviceID.size() != static_cast<std::size_t>(devices)) std::abort();
        return t;
    });
    std::filesystem::remove(file);
    return s;
}

}  // namespace

// Throughput and the ratio of ours to it, or dashes when the yardstick is not built.
std::string Yardstick(double mb, double ours, double theirs) {
    char cell[48];
    // A time of 0 means that library was not built in (b and c stay 0).
    if (theirs <= 0)
        std::snprintf(cell, sizeof cell, "%12s %7s", "-", "-");
    else
        std::snprintf(cell, sizeof cell, "%7.1f MB/s %7.2f", mb / theirs, theirs / ours);
    return cell;
}

int main() {
    const int sizes[] = {1000, 10000, 100000};
    std::vector<double> ours, expat, pugi;
    std::printf("%9s %10s %14s %12s %7s %12s %7s %16s\n", "devices", "bytes", "CXmlDocument",
                "expat", "ratio", "pugixml", "ratio", "LoadRecords");
    for (int devices : sizes) {
        const std::string text = PhoneBook(devices);
        // Megabytes of 1,000,000 bytes, the unit every MB/s figure uses.
        const double mb = static_cast<double>(text.size()) / 1e6;
        const double a = ParseOurs(text);
        ours.push_back(a);
        const double load = LoadBook(text, devices);
        double b = 0, c = 0;
#ifdef VELKOR_BENCH_EXPAT
        b = ParseExpat(text, devices + 1);
        expat.push_back(b);
#endif
#ifdef VELKOR_BENCH_PUGIXML
        c = ParsePugixml(text, devices + 1);
        pugi.push_back(c);
#endif
        std::printf("%9d %10zu %9.1f MB/s %s %s %13.2f ms\n", devices, text.size(), mb / a,
                    Yardstick(mb, a, b).c_str(), Yardstick(mb, a, c).c_str(), load * 1e3);
    }
    std::printf(
        "\nratio = CXmlDocument throughput / yardstick throughput (target: at least 0.5)\n");
    // Time at 100,000 devices over 10,000: a parse that grows linearly gives about 10.
    std::printf("time for 100,000 devices / time for 10,000: CXmlDocument %.1f", ours[2] / ours[1]);
    if (!expat.empty()) std::printf(", expat %.1f", expat[2] / expat[1]);
    if (!pugi.empty()) std::printf(", pugixml %.1f", pugi[2] / pugi[1]);
    std::printf(" (target: at most 12)\n");
    std::printf("LoadRecords: read the file, parse, walk and read four attributes per device\n");
    return 0;
}
