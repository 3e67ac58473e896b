#pragma once
// What a report list shows, as a plain list module provides it: rows of
// texts under captioned columns. The one table model (controls/TableModel.h)
// shows any TableList; the list module stays free of widgets and is tested
// directly.

#include <string>

enum class CellAlign {
    Left,
    Centre,
};

// Text colours a list may ask for; Background hides a cell's text.
enum class CellInk {
    Default,  // black
    Background,
    Green,
    Red,
    Blue,
    Grey,
};

class TableList {
public:
    virtual ~TableList() = default;

    virtual int RowCount() const = 0;
    virtual int ColumnCount() const = 0;
    virtual std::string CellText(int row, int column) const = 0;
    virtual std::string ColumnCaption(int column) const = 0;
    virtual CellAlign Alignment(int) const { return CellAlign::Left; }
    virtual CellInk Ink(int, int) const { return CellInk::Default; }
    // The resource id of a cell's image (res/Resources.h), or 0 for none.
    virtual int Image(int, int) const { return 0; }
    // A text written into a cell in place (a cell editor); false when the
    // cell takes none.
    virtual bool SetCellText(int, int, const std::string&) { return false; }

    // A column of check boxes, or -1.
    virtual int CheckColumn() const { return -1; }
    virtual bool IsChecked(int) const { return false; }
    virtual void SetChecked(int, bool) {}
};
