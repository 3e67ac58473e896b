#pragma once
// Answers the program's file dialogs instead of showing them. While one is
// alive it takes every dialog; a dialog without a queued answer is cancelled.
// Afterwards a dialog fails the test instead of blocking.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "controls/FileDialog.h"

class FileDialogAnswers {
public:
    FileDialogAnswers() {
        SetFileDialogHook([this](const FileDialogCall& call) {
            calls.push_back(call);
            if (m_answers.empty()) return std::string();
            std::string path = m_answers.front();
            m_answers.pop_front();
            return path;
        });
    }
    ~FileDialogAnswers() {
        SetFileDialogHook([](const FileDialogCall& call) {
            ADD_FAILURE() << "unexpected file dialog for \"" << call.fileName << "\"";
            return std::string();
        });
    }
    FileDialogAnswers(const FileDialogAnswers&) = delete;
    FileDialogAnswers& operator=(const FileDialogAnswers&) = delete;

    // The path the next dialog returns.
    void AnswerNext(std::string path) { m_answers.push_back(std::move(path)); }

    std::vector<FileDialogCall> calls;

private:
    std::deque<std::string> m_answers;
};
