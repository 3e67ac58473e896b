#pragma once
// The "  Batch Setup  " page (template 151): lists the remembered set
// commands, saves and opens them as configuration files ("*.cfg"), and sends
// the ticked ones to the device one after another on the direct link.
//
// Messages: WM_BATCH_CONTROL from the main window:
//   (0, 0) modem link: empty the list, disable the batch buttons;
//   (0, non-zero) direct link: enable them;
//   (1, 1) list the band record from now on, then rebuild, every row ticked;
//   (1, other) rebuild, every row ticked;
//   (2, result text) the batch command's result: into its row, next command.
// The sender thread's notices come back to the page as posted messages.
//
// A batch runs from "Batch Setup" until its last command is written; while it
// runs no other command may start (SetBatchRunning), the page's buttons are
// disabled and "Delete" is refused.

#include <QPoint>
#include <deque>
#include <string>

#include "controls/DialogPage.h"
#include "storage/batch/BatchList.h"
#include "storage/batch/BatchRun.h"
#include "storage/batch/BatchSender.h"

class CTableModel;
class QCheckBox;
class QPushButton;
class QTableView;

class CBatchInitDlg : public CDialogPage {
    Q_OBJECT
public:
    static constexpr unsigned kTemplateId = 151;

    // Menu commands of the page.
    enum MenuCommand : int {
        ID_OPEN_CONFIG_FILE = 11,
        ID_SAVE_CONFIG_FILE = 12,
        ID_DELETE_ROWS = 13,
    };

    // Control ids of template 151.
    enum ControlId : int {
        IDC_BATCH_SELECT_ALL = 1005,
        IDC_BATCH_DESELECT_ALL = 1006,
        IDC_BATCH_FILE = 1007,
        IDC_BATCH_SETUP = 1008,
        IDC_BATCH_BUFFER_CLEAR = 1009,
        IDC_BATCH_LIST = 1011,
        IDC_BATCH_AUTO_STATION_ID = 1036,
    };
    // The file dialogs' filter.
    static constexpr const char* kConfigFilter = "cfg Files(*.cfg)";

    CBatchInitDlg();
    // Ends the sender thread; the port is already released by then.
    ~CBatchInitDlg() override;

    LRESULT OnBatchControl(WPARAM wParam, LPARAM lParam);
    // Rebuilds the list from the command memory with every row ticked or not.
    void FillListFromRecords(bool checked);

    void OnBnClickedFile();
    void OnOpenConfigFile();
    void OnSaveConfigFile();
    void OnBnClickedSelectAll();
    void OnBnClickedDeselectAll();
    void OnBnClickedBufferClear();
    // Right click at a point of the list's viewport: the Delete menu over a row.
    void OnNMRClickList(const QPoint& pos);
    void OnDeleteRows();

    // Queues the ticked rows and starts the batch.
    void OnBnClickedBatchSetup();
    // The result of the command being sent: into its row after 10 ms, then
    // the next one (BatchRun).
    void SetSendingRowResult(const std::string& result);

    const CBatchList& List() const;
    QTableView* ListView() const { return m_listCommands; }
    bool BatchRunning() const { return m_run.Running(); }
    bool ShowsBandRecords() const { return m_bShowBandRecords; }

protected:
    void BuildControls() override;
    bool OnInitDialog() override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    // Changes one row's status in place; a row deleted meanwhile is left alone.
    void SetRowStatus(int id, const std::string& status);
    void OnSenderNotice(WPARAM notice);
    void UpdateButtons();
    void ApplyColumnWidths();

    CBatchList m_list;
    CTableModel* m_model;
    QTableView* m_listCommands = nullptr;
    bool m_bShowBandRecords = false;
    QCheckBox* m_chkAutoStationId = nullptr;
    bool m_bDirectLink = true;  // the batch buttons belong to the direct link
    CBatchSender m_sender;
    BatchRun m_run;  // after the sender: destroyed first
};
