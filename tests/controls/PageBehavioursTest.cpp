/*
 * Checks two page behaviours. The first is ComputeScroll's answer to each scroll-bar code, checked
 * against a table of expected steps. The second is the row colours a report list built by
 * PageBuilder paints, found by grabbing its viewport and reading pixels.
 */
#include <gtest/gtest.h>

#include <QBrush>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include "controls/PageBehaviours.h"
#include "controls/PageBuilder.h"
#include "controls/TableModel.h"

namespace {

// One ComputeScroll call and its expected answer; newPos and scrollBy are checked only when moved
// is true.
struct ScrollCase {
    int code, pos, min, max, track;
    bool moved;
    int newPos, scrollBy;
};

TEST(PageBehaviours, ScrollSteps) {
    // The expected scrollBy is ten times the position change with its sign reversed: SB_BOTTOM
    // from 4 to 20 moves 16 and expects -160, and SB_PAGEUP from 6 to 1 expects 50. SB_LINEUP at
    // the minimum, SB_THUMBPOSITION and SB_ENDSCROLL all expect no move.
    const ScrollCase cases[] = {
        {SB_PAGEDOWN, 8, 0, 10, 0, false, 0, 0},  // 8 + 5 > 10: nothing
        {SB_LINEDOWN, 8, 0, 10, 0, true, 9, -10},     {SB_LINEUP, 0, 0, 10, 0, false, 0, 0},
        {SB_PAGEUP, 6, 0, 10, 0, true, 1, 50},        {SB_THUMBTRACK, 2, 0, 10, 7, true, 7, -50},
        {SB_TOP, 4, 0, 10, 0, true, 0, 40},           {SB_BOTTOM, 4, 0, 20, 0, true, 20, -160},
        {SB_THUMBPOSITION, 4, 0, 20, 9, false, 0, 0}, {SB_ENDSCROLL, 4, 0, 20, 9, false, 0, 0},
    };
    for (const auto& c : cases) {
        const ScrollStep s = ComputeScroll(c.code, c.pos, c.min, c.max, c.track);
        // Names the failing case, since every case runs from the same line.
        SCOPED_TRACE(testing::Message() << "code " << c.code << " from " << c.pos);
        EXPECT_EQ(s.moved, c.moved);
        if (c.moved) {
            EXPECT_EQ(s.position, c.newPos);
            EXPECT_EQ(s.scrollBy, c.scrollBy);
        }
    }
}

// Three rows of a report list as the operator sees them: rows 0 and 2 white,
// row 1 tinted, the text black; a plain list keeps the view's own colours.
TEST(PageBehaviours, ZebraRows) {
    // A one-column list of three rows, each cell "x", enough to show whether colours alternate.
    struct ThreeRows : TableList {
        int RowCount() const override { return 3; }
        int ColumnCount() const override { return 1; }
        std::string CellText(int, int) const override { return "x"; }
        std::string ColumnCaption(int) const override { return "Column"; }
    } rows;
    for (const auto kind : {CTableModel::Rows::Zebra, CTableModel::Rows::Plain}) {
        CTableModel model(rows, kind);
        QWidget page;
        QTableView* view = PageBuilder(&page).ReportList(1011, {0, 0, 200, 100}, &model);
        view->horizontalHeader()->resizeSection(0, 300);
        page.resize(400, 200);
        page.show();
        const QImage shot = view->viewport()->grab().toImage();
        // One pixel per row, four pixels in from the cell's right edge at its vertical centre.
        auto colourOfRow = [&](int row) {
            const QRect r = view->visualRect(model.index(row, 0));
            return QColor(shot.pixel(r.right() - 4, r.center().y()));
        };
        // A plain list is compared with the view's own base colour, not with white.
        const QColor base = view->palette().color(QPalette::Base);
        if (kind == CTableModel::Rows::Zebra) {
            EXPECT_EQ(colourOfRow(0), QColor(Qt::white));
            EXPECT_EQ(colourOfRow(1), QColor(230, 235, 235));
            EXPECT_EQ(colourOfRow(2), QColor(Qt::white));
            EXPECT_EQ(model.index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
                      QColor(Qt::black));
        } else {
            for (int row = 0; row < 3; ++row) EXPECT_EQ(colourOfRow(row), base) << row;
        }
    }
}

}  // namespace
