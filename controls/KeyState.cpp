/*
 * Answers the Ctrl query from a test hook when one is set, and otherwise from Qt's current
 * keyboard modifiers.
 */
#include "controls/KeyState.h"

#include <QGuiApplication>

namespace {

std::function<bool()>& Hook() {
    static std::function<bool()> hook;
    return hook;
}

}  // namespace

bool IsCtrlKeyDown() {
    if (Hook()) return Hook()();
    return QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
}

void SetCtrlKeyHook(std::function<bool()> hook) { Hook() = std::move(hook); }
