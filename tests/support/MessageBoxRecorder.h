#pragma once
// Records message boxes instead of showing them. While one is alive it takes
// every box; the answers default to the first button.

#include <deque>
#include <string>
#include <vector>

#include "link/MessageBox.h"

class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // Queues the answer of the next box (else Ok / Yes).
    void AnswerNext(MbResult r) { m_answers.push_back(r); }
    std::vector<std::string> Texts() const;
    void Clear() { calls.clear(); }

    std::vector<MessageBoxCall> calls;

private:
    std::deque<MbResult> m_answers;
};

// Installed by the test main: a box outside any recorder fails the test
// instead of blocking.
void InstallUnexpectedMessageBoxHook();
