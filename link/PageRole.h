#pragma once
// What a page is to the main window: the role a button or a reply switches
// the sheet to. Several pages can share a role (the analog page of each model
// index, the four alarm pages); the sheet switches to the one of its model
// index. Which messages a page takes is its page-table row's business.

enum class PageRole {
    PhoneBook,
    DeviceSetup,
    Analog,
    Digital,
    PowerMeter,
    Relay,
    Alarm,
    DataRecord,
    Batch,
    Dormant,
    None,  // no button switches to it
};
