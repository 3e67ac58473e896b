#pragma once
// The alarm message pages: one row per alarm channel with a Set button, the
// "Text Message" box, the row's label, the message content and a Read button.
// The four page classes share this design and differ only in their template
// (AlarmMessageRows) and in the model adjustment they make. Commands and
// replies are built in AlarmMessageCommands and AlarmMessageReply.

#include <string>
#include <vector>

#include "controls/DialogPage.h"
#include "link/CommandState.h"
#include "pages/alarm/AlarmMessageRows.h"

class CBitmapButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QWidget;

class CAlarmMessageDlg : public CDialogPage {
    Q_OBJECT
public:
    // The model index whose adjustments the page makes when it opens; the
    // device profile's when none is handed in.
    static constexpr int kProfileModel = -1;

    CAlarmMessageDlg(const AlarmTemplate& t, int model);
    ~CAlarmMessageDlg() override;

    const AlarmTemplate& Template() const { return m_template; }
    // A row's label; most labels have no id to find them by.
    QLabel* RowLabel(int channel) const;
    // The template's vertical scroll bar, null when it has none.
    QScrollBar* VerticalScrollBar() const { return m_vScroll; }

    void OnAlarmTextReply(const std::string& reply);
    void OnClearPage();

protected:
    void BuildControls() override;
    bool OnInitDialog() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct RowControls {
        const AlarmRow* row;
        CBitmapButton* set;
        QLabel* label;
        QCheckBox* box;
        QLineEdit* edit;
        CBitmapButton* read;
    };

    void OnBnClickedSet(const RowControls& c);
    void OnBnClickedRead(const RowControls& c);
    void ApplyLayout(const AlarmLayout& layout);
    void OnVScroll(int sliderAction);
    void PlaceScrollBar();
    RowControls* Controls(int channel);
    const RowControls* Controls(int channel) const;

    const AlarmTemplate& m_template;
    int m_nModel;
    std::vector<RowControls> m_rows;
    QScrollBar* m_vScroll = nullptr;
    int m_nVPos = 0;
};

// " AD Alarm Message ": humidity, AD01 to AD12, temperatures 1 and 2, adjusted
// to the model index the main window hands in.
class CTQ740HSet5Dlg : public CAlarmMessageDlg {
public:
    static constexpr unsigned kTemplateId = 159;
    explicit CTQ740HSet5Dlg(int model = MODEL_VELKOR);
};

// A page for the power source and IN01 to IN16; constructed, never shown.
class CTQ740HSet5Dlg1 : public CAlarmMessageDlg {
public:
    static constexpr unsigned kTemplateId = 162;
    CTQ740HSet5Dlg1();
};

// " IN Alarm Message ": the power source and IN01 to IN10, adjusted to the
// device profile's model index.
class CTQ740HSet5Dlg2 : public CAlarmMessageDlg {
public:
    static constexpr unsigned kTemplateId = 163;
    CTQ740HSet5Dlg2();
};

// The " AD Alarm Message " page of model index 6: humidity, AD01 to AD10 and
// temperature 2.
class CTQ740HSet5Dlg3 : public CAlarmMessageDlg {
public:
    static constexpr unsigned kTemplateId = 164;
    CTQ740HSet5Dlg3();
};
