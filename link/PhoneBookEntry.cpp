/*
 * Stores the selected device; callers read a copy or replace it whole.
 */
#include "link/PhoneBookEntry.h"

PhoneBookEntry g_CurrentDevice;

// Returns by value, so a later SetCurrentDevice leaves earlier copies unchanged.
PhoneBookEntry GetCurrentDevice() { return g_CurrentDevice; }

void SetCurrentDevice(const PhoneBookEntry& device) { g_CurrentDevice = device; }
