#pragma once
// A page command as its plain module builds it: what to write under which
// code and what to remember, or the message that refuses it.

#include <optional>
#include <string>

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
};

// A built command, or the refusal shown instead (then nothing is sent).
struct CommandBuild {
    std::optional<PageCommand> command;
    std::string refusal;
    bool errorBox = false;  // the refusal in the "Error" box instead of the default one

    static CommandBuild Refuse(std::string message, bool errorBox = false) {
        return {std::nullopt, std::move(message), errorBox};
    }
    static CommandBuild Send(int code, std::string text, Remember remember = Remember::No,
                             int forget = 0) {
        return {PageCommand{code, std::move(text), remember, forget}, {}, false};
    }
};

// Remembers and forgets as the command says and writes it; on a successful
// write the main window is told (WM_COM_SENT). True when written.
bool SendPageCommand(const PageCommand& command);
