#pragma once
// The "Device Setup" page: station ID, passwords, clock, logging interval,
// SMS upload, alarm phones, the GSM network lamps and signal, the Info box and
// the reset. It fills itself from read-parameter block 1 and sends one set
// command per send button. The commands and the reply reading live in
// DeviceSetupCommands and DeviceSetupReply; this class only moves texts
// between them and the controls.

#include <QPixmap>

#include "controls/DialogPage.h"
#include "link/Messages.h"

class CBitmapButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
struct FieldFix;
struct SetupBuild;

// "#STC:" station-ID reply; nothing in the program sends it.
constexpr unsigned WM_STATION_REPLY = WM_USER + 8;

class CTQ740HSet1Dlg : public CDialogPage {
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 132;

    CTQ740HSet1Dlg();
    ~CTQ740HSet1Dlg() override;

    // Fills the lists, shows and hides the groups of the model index and sets
    // the edit limits; once, when the page opens.
    void FillComboBoxes();
    // Back to the opening state: no selections, empty edits, lamps unlit,
    // signal 0. The remembered commands stay.
    void ClearPage();
    // The ready check before every command of the page; shows the refusal.
    bool CanSendSetupCommand();

    // Reply handlers (the message map routes to them).
    void OnRead1Reply(const std::string& reply);
    void OnInitReply(const std::string& reply);
    void OnShowInfoText(const std::string& text);
    void OnStationReply(const std::string& reply);

    // Lamps 1083-1087: whether one shows the lit image.
    bool IsLampLit(int id) const;

protected:
    void BuildControls() override;
    bool OnInitDialog() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Senders, one per button.
    void OnBnClickedModeSend();
    void OnBnClickedStationIdSend();
    void OnBnClickedPasswordSend();
    void OnBnClickedDateTimeSend();
    void OnBnClickedLoggingIntervalSend();
    void OnBnClickedGprsUploadSend();
    void OnBnClickedSmsUploadSend();
    void OnBnClickedAlarmPhone1Send();
    void OnBnClickedAlarmPhone2Send();
    void OnBnClickedAccessPointSend();
    void OnBnClickedProtocolSend();
    void OnBnClickedServerPortSend();
    void OnBnClickedServerIpSend();
    void OnBnClickedDomainNameSend();
    void OnBnClickedAckIntervalSend();
    void OnBnClickedReconnectIntervalSend();
    void OnBnClickedModbusAddressSend();
    void OnBnClickedReset();
    void OnBnClickedFlowUnitSend();
    void OnBnClickedNow();

    // Remembers (and erases) as the command says, then writes it; a refusal
    // is shown instead.
    void Send(const SetupBuild& build);
    // Applies a field check to its edit.
    void ApplyFix(QLineEdit* edit, const FieldFix& fix);
    std::string Text(int id) const;
    std::string ListText(int id) const;
    void SetLamp(int id, bool lit);

    QLabel* Caption(const char* text, const QRect& rect, int id = 0, bool shown = true);
    QLineEdit* Edit(int id, const QRect& rect, bool shown = true);
    QComboBox* List(int id, const QRect& rect, bool shown = true);
    CBitmapButton* SendButton(int id, const QRect& rect, bool shown = true);
    QGroupBox* Group(const char* title, const QRect& rect, int id = 0, bool shown = true);
    QLabel* Lamp(int id, const QRect& rect, bool shown = true);

    QPixmap m_bmpLit;    // 141
    QPixmap m_bmpUnlit;  // 140
    QLabel* m_lamps[5] = {};
    CBitmapButton* m_buttons[19] = {};
    QPlainTextEdit* m_info = nullptr;
    QProgressBar* m_signal = nullptr;
};
