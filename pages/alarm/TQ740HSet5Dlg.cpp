/*
 * Builds and runs the alarm message pages from one template: each template row becomes a Set
 * button, a label, a check box, an edit field and a Read button, kept together in m_rows.
 * BuildControls lays out the template elements and rows in dialog units. OnInitDialog then applies
 * the model's pixel adjustments to the placed controls. A Set or Read click sends a command for
 * its row. A text reply fills the row of the command code still pending. A clear message empties
 * every edit but unchecks only the boxes the template lists.
 */
#include "pages/alarm/TQ740HSet5Dlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <limits>
#include <optional>
#include <utility>

#include "controls/BitmapButton.h"
#include "controls/PageBehaviours.h"
#include "controls/PageBuilder.h"
#include "link/CommandBuild.h"
#include "link/FieldRules.h"
#include "link/PhoneBookEntry.h"
#include "link/ReplyParse.h"
#include "link/Send.h"
#include "link/Text.h"
#include "pages/alarm/AlarmMessageCommands.h"
#include "pages/alarm/AlarmMessageReply.h"

CAlarmMessageDlg::CAlarmMessageDlg(const AlarmTemplate& t, int model)
    : CDialogPage(static_cast<unsigned>(t.id)), m_template(t), m_nModel(model) {}

CAlarmMessageDlg::~CAlarmMessageDlg() = default;

CTQ740HSet5Dlg::CTQ740HSet5Dlg(int model) : CAlarmMessageDlg(AdAlarmTemplate(), model) {}
// kProfileModel defers the model choice to OnInitDialog, which reads the device profile then.
CTQ740HSet5Dlg1::CTQ740HSet5Dlg1() : CAlarmMessageDlg(FullInAlarmTemplate(), kProfileModel) {}
CTQ740HSet5Dlg2::CTQ740HSet5Dlg2() : CAlarmMessageDlg(InAlarmTemplate(), kProfileModel) {}
CTQ740HSet5Dlg3::CTQ740HSet5Dlg3() : CAlarmMessageDlg(SModelAdAlarmTemplate(), kProfileModel) {}

// ---- Controls --------------------------------------------------------------

void CAlarmMessageDlg::BuildControls() {
    PageBuilder b(this);
    resize(Dlu(0, 0, m_template.width, m_template.height).size());

    for (const AlarmElement& e : m_template.elements) {
        switch (e.kind) {
            case AlarmElement::Group:
                b.Group(e.text, e.rect, e.id);
                break;
            case AlarmElement::Line:
                b.Line(e.rect, e.id);
                break;
            case AlarmElement::Heading:
            case AlarmElement::Note:
                b.Caption(e.text, e.rect, e.id);
                break;
        }
    }

    for (const AlarmRow& r : m_template.rows) {
        // The row pointer refers into the template, which outlives the page because m_template is
        // a reference to it.
        RowControls c{&r, nullptr, nullptr, nullptr, nullptr, nullptr};
        c.set = b.SendButton(r.setId, SetRect(m_template, r));
        c.label = b.Caption(r.label, LabelRect(m_template, r), r.labelId);
        // The box is too small for its template text to show: it has none.
        c.box = b.CheckBox(r.boxId, "", BoxRect(m_template, r));
        c.edit = b.Edit(r.editId, EditRect(m_template, r));
        // No limit: a longer text must reach the Set check to be refused.
        c.edit->setMaxLength(std::numeric_limits<int>::max());
        c.read = b.SendButton(r.readId, ReadRect(m_template, r));
        m_rows.push_back(c);
    }
    // The connections are made only after every push_back, so the references each lambda captures
    // into m_rows cannot be moved by a later reallocation.
    for (const RowControls& c : m_rows) {
        connect(c.set, &QPushButton::clicked, this, [this, &c] { OnBnClickedSet(c); });
        connect(c.read, &QPushButton::clicked, this, [this, &c] { OnBnClickedRead(c); });
    }

    if (m_template.verticalScrollBar) {
        // A window's own bar: the range a new one has, at the right edge.
        m_vScroll = new QScrollBar(Qt::Vertical, this);
        m_vScroll->setRange(0, 100);
        PlaceScrollBar();
        connect(m_vScroll, &QScrollBar::actionTriggered, this, &CAlarmMessageDlg::OnVScroll);
    }
}

void CAlarmMessageDlg::PlaceScrollBar() {
    if (!m_vScroll) return;
    // The bar keeps its hinted width and runs down the page's full right edge; resizeEvent calls
    // this again so it follows the page size.
    const int w = m_vScroll->sizeHint().width();
    m_vScroll->setGeometry(width() - w, 0, w, height());
}

void CAlarmMessageDlg::resizeEvent(QResizeEvent* e) {
    CDialogPage::resizeEvent(e);
    PlaceScrollBar();
}

void CAlarmMessageDlg::OnVScroll(int sliderAction) {
    // Actions that ScrollCodeOf maps to no code are ignored.
    const int code = ScrollCodeOf(sliderAction);
    if (code < 0) return;
    const ScrollStep step = ComputeScroll(code, m_nVPos, m_vScroll->minimum(), m_vScroll->maximum(),
                                          m_vScroll->sliderPosition());
    if (step.moved) {
        m_nVPos = step.position;
        // Every direct child except the bar itself shifts by the step, which scrolls the whole
        // page; the bar stays in place.
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != m_vScroll) w->move(w->x(), w->y() + step.scrollBy);
    }
    // The slider is reset even when nothing moved, so a drag that gave no step snaps back to the
    // kept position.
    m_vScroll->setSliderPosition(m_nVPos);
}

bool CAlarmMessageDlg::OnInitDialog() {
    for (const RowControls& c : m_rows) {
        SkinSendButton(c.set);
        SkinSendButton(c.read);
    }
    // The adjustments are chosen here, after the controls exist, because they are pixel moves of
    // already placed widgets.
    const int model = m_nModel == kProfileModel ? GetDeviceProfile().m_nModel : m_nModel;
    ApplyLayout(AlarmLayoutFor(m_template, model));
    return true;
}

void CAlarmMessageDlg::ApplyLayout(const AlarmLayout& layout) {
    // Moves are pixels: the controls are already placed.
    for (const RowAdjustment& a : layout.rows) {
        RowControls* c = Controls(a.channel);
        if (!c) continue;
        const std::initializer_list<QWidget*> all{c->set, c->label, c->box, c->edit, c->read};
        for (QWidget* w : all) {
            // A hidden row is still moved, so it keeps its place relative to the others if it is
            // shown again.
            if (a.hidden) w->hide();
            if (a.moveY) w->move(w->x(), w->y() + a.moveY);
        }
        if (a.label) c->label->setText(ToQ(*a.label));
    }
    for (const ElementAdjustment& a : layout.elements) {
        QWidget* w = Control(a.id);
        if (!w) continue;
        const QRect g = w->geometry();
        // For example, moveY 10 with bottomMoveY 5 shifts the top down 10 pixels and the bottom
        // down 15 pixels, because the height also grows by 5.
        w->setGeometry(g.x(), g.y() + a.moveY, g.width(), g.height() + a.bottomMoveY);
    }
}

const CAlarmMessageDlg::RowControls* CAlarmMessageDlg::Controls(int channel) const {
    for (const RowControls& c : m_rows)
        if (c.row->channel == channel) return &c;
    return nullptr;
}

CAlarmMessageDlg::RowControls* CAlarmMessageDlg::Controls(int channel) {
    // The non-const lookup reuses the const one, so there is one search.
    return const_cast<RowControls*>(std::as_const(*this).Controls(channel));
}

QLabel* CAlarmMessageDlg::RowLabel(int channel) const {
    const RowControls* c = Controls(channel);
    return c ? c->label : nullptr;
}

// ---- Messages --------------------------------------------------------------

LRESULT CAlarmMessageDlg::OnMessage(unsigned msg, WPARAM, LPARAM lParam) {
    switch (msg) {
        case WM_ALARM_TEXT_REPLY:
            OnAlarmTextReply(ParamText(lParam));
            break;
        case WM_CLEAR_PAGE:
            OnClearPage();
            break;
        default:
            break;
    }
    return 0;
}

void CAlarmMessageDlg::OnAlarmTextReply(const std::string& reply) {
    if (SaysNothing(reply)) return;
    // The reply carries no row of its own; it is matched to the row of the command code still
    // pending.
    const AlarmRow* row = RowForPendingCode(m_template, GetCommandState().m_nCommandCode);
    RowControls* c = row ? Controls(row->channel) : nullptr;
    if (!c) return;
    const std::optional<AlarmTextReply> r = ReadAlarmTextReply(reply, row->channel);
    if (!r) return;
    // A reply without a box state leaves the box as it is, while the content always replaces the
    // edit text.
    if (r->checked) c->box->setChecked(*r->checked);
    c->edit->setText(ToQ(r->content));
}

void CAlarmMessageDlg::OnClearPage() {
    for (RowControls& c : m_rows) c.edit->clear();
    // Channels that the template does not list keep their check state.
    for (int channel : m_template.clearUnchecks)
        if (RowControls* c = Controls(channel)) c->box->setChecked(false);
}

// ---- Sending ---------------------------------------------------------------

void CAlarmMessageDlg::OnBnClickedSet(const RowControls& c) {
    if (!CheckReadyToSend()) return;
    // Set uses the setup password and Read uses the enquiry password. The edit text goes through
    // FromQExact so that the command builder sees it unchanged and can refuse an overlong text.
    Send(BuildAlarmTextSet(m_template, *c.row, GetCurrentDevice().m_strSetupPassword,
                           c.box->isChecked() ? AlarmBoxChecked : AlarmBoxUnchecked,
                           FromQExact(c.edit->text())));
}

void CAlarmMessageDlg::OnBnClickedRead(const RowControls& c) {
    if (!CheckReadyToSend()) return;
    Send(BuildAlarmTextRead(*c.row, GetCurrentDevice().m_strEnquiryPassword));
}
