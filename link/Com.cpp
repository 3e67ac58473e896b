#include "link/Com.h"

// Placeholder until the termios port lands.
struct ComPortState {
    std::atomic<bool> m_bConnected{false};
};

ComPortState* g_pComPort = nullptr;
MessageTarget* g_hComOwner = nullptr;

void Com::AllocatePort() {
    delete g_pComPort;
    g_pComPort = new ComPortState();
}
int Com::InitPort(MessageTarget* owner, unsigned, int) {
    g_hComOwner = owner;
    return 1;
}
int Com::OpenPort(void*) { return 0; }
int Com::ApplyCommState() { return 0; }
int Com::ClosePort() { return 1; }
int Com::ReleasePort() {
    if (!g_pComPort) return 0;
    delete g_pComPort;
    g_pComPort = nullptr;
    return 1;
}
int Com::ReadPort(char*) { return 0; }
int Com::WritePort(const char*, std::size_t) { return 0; }
bool IsPortConnected() { return g_pComPort && g_pComPort->m_bConnected; }
