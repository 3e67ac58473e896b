#pragma once
// The desktop's side of the core's seams: the message box dialog and the
// wait cursor. The program installs them once at start.

void InstallDesktopSeams();
