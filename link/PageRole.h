#pragma once
// What a page is to the main window: the role a reply is forwarded by and a
// button switches to. Several pages can share a role (the analog page of each
// model index, the four alarm pages); a message reaches only the pages whose
// windows were created, so a forward to a role reaches the page of the model
// index the sheet was built for.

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
};
