#pragma once
// The interval captions of the settings pages (statics 1107 and 1108) are
// drawn in magenta on a transparent background.

class QWidget;

// Colours the page's captions 1107 and 1108; other controls keep their colours.
void OnIntervalCaptionsCtlColor(QWidget* page);
