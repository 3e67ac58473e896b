// Opens the phone-book page on a generated "addressbook.xml" of 10,000
// devices, offscreen, and prints how long the page took to show them, to
// reload them and to sort them.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "controls/MyTabCtrl.h"
#include "controls/TableModel.h"
#include "link/CommandState.h"
#include "link/Messages.h"
#include "link/Text.h"
#include "storage/phone_book/Set4.h"

namespace {

// The file as the program writes it, newest first.
void WriteBook(const char* file, int devices) {
    // The header and root element open the text; every line ends in CR LF, as in the program's own
    // file.
    std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<KORVANDEL>\r\n";
    // Counts down, so the highest ID is written first: with 10000 devices the first record is ID
    // 010000 and the last is 000001.
    for (int i = devices; i >= 1; --i)
        text += CFormat(
            "<Records ID=\"%06d\" Phone=\"+86138%08d\" EnquiryPassword=\"%06d\" "
            "SetupPassword=\"%06d\" />\r\n",
            i, (i * 7919) % 100000000, (i * 31) % 1000000, (i * 97) % 1000000);
    // Phone digits come from i*7919 mod 100000000; for i = 2 that is 15838, written as
    // +8613800015838.
    text += "</KORVANDEL>\r\n";
    // Binary mode writes the CR LF pairs byte for byte, with no newline translation.
    std::ofstream(file, std::ios::binary) << text;
}

// Milliseconds since the timer's last start or restart.
long long Ms(const QElapsedTimer& t) { return static_cast<long long>(t.elapsed()); }

}  // namespace

int main(int argc, char** argv) {
    // Uses the offscreen platform only when the environment names none, so the bench needs no
    // display.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int devices = 10000;

    QTemporaryDir dir;
    const QString oldCwd = QDir::currentPath();
    // The book is written under a relative name into a temporary directory that is made current.
    QDir::setCurrent(dir.path());
    WriteBook("addressbook.xml", devices);
    g_DeviceProfile.m_nModel = MODEL_VELKOR;

    QElapsedTimer timer;
    // The first figure covers construction, both reloads and InitPages; the second adds the first
    // paint.
    timer.start();
    {
        // The inner scope destroys the tab and its page before the working directory is restored.
        CMyTabCtrl1 tab;
        tab.resize(1004, 613);
        tab.InsertItem(0, QStringLiteral("Phone Number "));
        tab.AddPage(std::make_unique<CSet4>());
        // The cast relies on page 0 being the CSet4 that AddPage has just taken ownership of.
        auto* page = static_cast<CSet4*>(tab.Page(0));
        page->Create(&tab);
        page->show();  // the first reload
        tab.InitPages();
        const long long loaded = Ms(timer);
        tab.show();  // shown: reloads once more, then paints
        // Lets the pending show and paint events run, so the second figure includes drawing the
        // rows.
        QApplication::processEvents();
        std::printf("%d devices: created and read in %lld ms, on screen after %lld ms (%d rows)\n",
                    devices, loaded, Ms(timer), page->Model().rowCount());

        for (int run = 1; run <= 3; ++run) {
            timer.restart();
            SendMessage(page, WM_RELOAD_PHONE_BOOK);
            // The reload time is taken before events run; the shown time adds the repaint.
            const long long reloaded = Ms(timer);
            QApplication::processEvents();
            const long long shown = Ms(timer);
            // Restarted so the sort figure leaves out the reload.
            timer.restart();
            // Emitting the header's signal acts as a click on the second column's header.
            emit page->Control<QTableView>(CSet4::IDC_PHONE_BOOK_LIST)
                ->horizontalHeader()
                ->sectionClicked(1);
            QApplication::processEvents();
            std::printf("run %d: reload %lld ms, shown %lld ms; sort by phone and shown %lld ms\n",
                        run, reloaded, shown, Ms(timer));
        }
    }
    // Restored before the temporary directory is removed at the end of main.
    QDir::setCurrent(oldCwd);
    return 0;
}
