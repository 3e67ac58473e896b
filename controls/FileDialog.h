#pragma once
// The open and save file dialogs go through here, so tests can answer them
// with a file name instead of a modal dialog.

#include <functional>
#include <string>

struct FileDialogCall {
    bool save = false;
    std::string fileName;  // the name first shown; a pattern such as "*.cfg" only filters
    std::string filter;    // Qt's form: "cfg Files(*.cfg)"
};

// The chosen path as the file system spells it, or empty when cancelled. The
// save dialog asks nothing about an existing file: the caller asks about the
// name it will really write.
std::string ShowFileDialog(const FileDialogCall& call);

// Replaces the dialog (tests); an empty hook restores it.
using FileDialogHook = std::function<std::string(const FileDialogCall&)>;
void SetFileDialogHook(FileDialogHook hook);
