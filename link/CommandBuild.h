#pragma once
// A page command as its plain module builds it: what to write under which
// code and what to remember, or the message that refuses it.

#include <optional>
#include <string>
#include <utility>
#include <vector>

// When a command is stored in the command memory (RememberCommand): most
// pages remember first and then write; the analog pages write first.
enum class Remember {
    No,
    BeforeSend,
    AfterSend,
};

struct PageCommand {
    int code = 0;
    std::string text;  // unwrapped command text
    Remember remember = Remember::No;
    int forget = 0;  // erased from the memory after remembering (0: none)
    // Remembered under this code instead of the one it is sent under (0: that one).
    int rememberCode = 0;
};

// A built command, the refusal shown instead, or nothing at all: a field
// the page leaves alone sends nothing and says nothing.
struct CommandBuild {
    enum class Kind { Nothing, Command, Refusal };
    Kind kind = Kind::Nothing;
    std::optional<PageCommand> command;  // with Command
    std::string refusal;                 // with Refusal
    bool errorBox = false;  // the refusal in the "Error" box instead of the default one

    static CommandBuild Nothing() { return {}; }
    static CommandBuild Refuse(std::string message, bool errorBox = false) {
        return {Kind::Refusal, std::nullopt, std::move(message), errorBox};
    }
    static CommandBuild Send(int code, std::string text, Remember remember = Remember::No,
                             int forget = 0, int rememberCode = 0) {
        return {Kind::Command,
                PageCommand{code, std::move(text), remember, forget, rememberCode},
                {},
                false};
    }
};

// What a field check does to its edit: a message first (when not empty), then
// the edit's new text (nullopt: left as it is). A page applies it with
// CDialogPage::ApplyFix.
struct FieldFix {
    std::string message;
    bool errorBox = false;  // "Error" caption and icon instead of the default box
    std::optional<std::string> text;
};

// Remembers and forgets as the command says and writes it; on a successful
// write the main window is told (WM_COM_SENT). True when written.
bool SendPageCommand(const PageCommand& command);

// What a read-back reply does to the command memory: the set commands that
// now match the device, and the codes whose remembered commands no longer do.
// A command whose read-back value would break it is not remembered
// (IsRememberableReadBack).
void ApplyToMemory(const std::vector<std::pair<int, std::string>>& remembered,
                   const std::vector<int>& forgotten = {});
