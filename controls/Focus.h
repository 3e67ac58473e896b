#pragma once
// Hiding or disabling the widget that holds the focus makes the toolkit pass
// the focus on as a Tab would: to the next widget of the window, which may be
// the connection panel's port list, the main tab bar or the next send button
// of the page. A widget the program hides or disables while the focus may be
// on it goes through here.

class QWidget;

// The focus of w's window is on w or inside it (also while a pop-up or a
// message box has the keyboard).
bool HoldsFocus(const QWidget* w);

// Hides hidden; a focus on it or inside it goes to shown first. A focus
// elsewhere stays where it is.
void HideKeepingFocus(QWidget* hidden, QWidget* shown);

// Enables or disables w; disabled, a focus on it or inside it goes to shown
// first, as for a hidden widget. shown is the page w lives in.
void SetEnabledKeepingFocus(QWidget* w, bool enabled, QWidget* shown);
