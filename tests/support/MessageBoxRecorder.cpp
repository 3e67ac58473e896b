/*
 * Routes message boxes through a hook. A live recorder logs each call and returns the queued
 * answers in order, then Yes for Yes/No boxes and Ok for the rest. Its end installs a hook that
 * fails the test on any later box.
 */
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

MessageBoxRecorder::MessageBoxRecorder() {
    SetMessageBoxHook([this](const MessageBoxCall& call) {
        calls.push_back(call);
        if (!m_answers.empty()) {
            MbResult r = m_answers.front();
            m_answers.pop_front();
            return r;
        }
        return call.buttons == MbButtons::YesNo ? MbResult::Yes : MbResult::Ok;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() { InstallUnexpectedMessageBoxHook(); }

std::vector<std::string> MessageBoxRecorder::Texts() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.text);
    return out;
}

void InstallUnexpectedMessageBoxHook() {
    SetMessageBoxHook([](const MessageBoxCall& call) {
        ADD_FAILURE() << "unexpected message box: \"" << call.text << "\"";
        return call.buttons == MbButtons::YesNo ? MbResult::Yes : MbResult::Ok;
    });
}
