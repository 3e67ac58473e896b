#pragma once
// The program's bitmaps and icons, drawn by the program itself and named by
// their resource numbers.

#include <QIcon>
#include <QPixmap>

enum ResourceId {
    IDI_MAIN = 5,            // program icon
    IDB_FAILURE = 140,       // failure, not connected, in progress; unlit lamp
    IDB_SUCCESS = 141,       // success, connected; lit lamp
    IDB_SEND_HOVER = 143,    // send button, mouse over it
    IDB_SEND = 144,          // send button
    IDI_TAB = 169,           // main tab image 0
    IDI_TAB_SELECTED = 170,  // main tab image 1
    IDI_RELAY_ON = 177       // a relay that is on, or an alarm channel linked to it
};

QPixmap LoadBitmap(int id);
QIcon LoadIcon(int id);
