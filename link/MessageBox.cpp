/*
 * Routes every message box to the test hook if one is set, else to the presenter. Without either,
 * it prints the caption and text to standard error and answers with the non-committal choice. The
 * three short forms differ only in caption and icon.
 */
#include "link/MessageBox.h"

#include <cstdio>

const char* const kProgramName = "Velkor_Setup";

namespace {

// Function-local statics are built on first use, so a hook may be set before any box is shown.
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

MessageBoxHook& Presenter() {
    static MessageBoxHook presenter;
    return presenter;
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

void SetMessageBoxPresenter(MessageBoxHook presenter) { Presenter() = std::move(presenter); }

MbResult ShowMessageBox(const MessageBoxCall& call) {
    if (Hook()) return Hook()(call);
    if (Presenter()) return Presenter()(call);
    std::fprintf(stderr, "%s: %s\n", call.caption.c_str(), call.text.c_str());
    // OK alone answers Ok, OK/Cancel answers Cancel, and Yes/No answers No.
    switch (call.buttons) {
        case MbButtons::Ok:
            return MbResult::Ok;
        case MbButtons::OkCancel:
            return MbResult::Cancel;
        case MbButtons::YesNo:
            return MbResult::No;
    }
    // Reached only for a buttons value outside the enum.
    return MbResult::Cancel;
}

MbResult ShowMessage(const std::string& text) {
    return ShowMessageBox({text, kProgramName, MbButtons::Ok, MbIcon::Warning});
}

MbResult ShowError(const std::string& text) {
    return ShowMessageBox({text, "Error", MbButtons::Ok, MbIcon::Error});
}

MbResult ShowNotice(const std::string& text) {
    return ShowMessageBox({text, kProgramName, MbButtons::Ok, MbIcon::None});
}
