#pragma once
// Whether the Ctrl key is down while a click is handled, behind a seam so
// tests can hold it.

#include <functional>

bool IsCtrlKeyDown();

// Replaces the keyboard (tests); an empty hook restores it.
void SetCtrlKeyHook(std::function<bool()> hook);
