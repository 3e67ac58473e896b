// Fills the Data Record page's list with one reply of 10,000 samples, as the
// logger sends them, and prints how long the page took to show them.
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/TabSheet.h"
#include "link/CommandState.h"
#include "link/Messages.h"
#include "link/Text.h"
#include "pages/setup/data_record/Set3.h"

namespace {

// One record of count samples: humidity, two temperatures, a pulse channel,
// nine inputs and two relays per sample.
std::string RecordReply(int count) {
    std::string humidity, temperature1, temperature2, pulse, inputs, relays;
    for (int k = 0; k < count; ++k) {
        const char* bar = k ? "|" : "";
        humidity += bar + CFormat("%.1f", 40.0 + k % 50);
        temperature1 += bar + CFormat("%.1f", 20.0 + k % 7);
        temperature2 += bar + CFormat("%.1f", 18.0 + k % 5);
        pulse += bar + CFormat("%d", k);
        inputs += bar + std::string(k % 2 ? "010010001" : "101101110");
        relays += bar + std::string(k % 3 ? "10" : "01");
    }
    return "#STD:ST0001,ABC;D:5;T:" + CFormat("%d", count) +
           ";TM:261214090000;V:3.6;A00:" + humidity + ";A13:" + temperature1 +
           ";A14:" + temperature2 + ";P01:" + pulse + ";K01:" + inputs + ";O01:" + relays + ";";
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int samples = 10000;
    const std::string reply = RecordReply(samples);

    g_DeviceProfile.m_nModel = MODEL_VELKOR;
    CTabSheet sheet;
    sheet.resize(1100, 760);
    CSet3 page;
    sheet.AddPage("  Data Record  ", &page, 134);
    sheet.show();
    QApplication::processEvents();

    for (int run = 1; run <= 3; ++run) {
        // A query empties the list first.
        SendMessage(&page, WM_CLEAR_PAGE);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        SendMessage(&page, WM_RECORD_REPLY, 0, TextParam(reply));
        const qint64 parsed = timer.elapsed();
        QApplication::processEvents();  // the list repaints
        const qint64 shown = timer.elapsed();
        const auto* view = page.Control<QTableView>(CSet3::IDC_RECORD_LIST);
        std::printf(
            "run %d: %d rows x %d columns from a %zu-byte reply: %lld ms read, %lld ms shown\n",
            run, view->model()->rowCount(), view->model()->columnCount(), reply.size(),
            static_cast<long long>(parsed), static_cast<long long>(shown));
    }
    return 0;
}
