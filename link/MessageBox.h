#pragma once
// Every message box of the program goes through here, so tests can record
// them instead of blocking on a modal dialog.

#include <functional>
#include <string>

enum class MbIcon { None, Warning, Error, Information, Question };
enum class MbButtons { Ok, OkCancel, YesNo };
enum class MbResult { Ok, Cancel, Yes, No };

struct MessageBoxCall {
    std::string text;
    std::string caption;
    MbButtons buttons = MbButtons::Ok;
    MbIcon icon = MbIcon::Warning;
};

// The program's name, the caption of the default and the notice forms.
extern const char* const kProgramName;

// Default form: program name as caption, OK, warning icon.
MbResult ShowMessage(const std::string& text);
// Input errors: caption "Error", error icon.
MbResult ShowError(const std::string& text);
// Notice: program name as caption, no icon.
MbResult ShowNotice(const std::string& text);
// Any other form.
MbResult ShowMessageBox(const MessageBoxCall& call);

// What shows the boxes: the GUI sets the desktop's dialog once at start.
// Without one a box is written to the standard error output and answered
// with its safe choice (Cancel, No).
using MessageBoxHook = std::function<MbResult(const MessageBoxCall&)>;
void SetMessageBoxPresenter(MessageBoxHook presenter);
// Replaces the presenter (tests); an empty hook restores it.
void SetMessageBoxHook(MessageBoxHook hook);
