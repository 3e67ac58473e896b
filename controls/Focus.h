#pragma once
// Hiding the widget that holds the focus makes the toolkit pass the focus on
// as a Tab would: to the next widget of the window, which may be the
// connection panel's port list or the main tab bar.

class QWidget;

// Hides hidden; a focus on it or inside it goes to shown first. A focus
// elsewhere stays where it is.
void HideKeepingFocus(QWidget* hidden, QWidget* shown);
