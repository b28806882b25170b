#pragma once

#include "presentation/ColumnChoice.h"

#include <QTableView>

#include <memory>

#include <functional>

class TItemListModel;

// A report view over one of the presenter's lists: a check box per row, grid lines, full-row
// selection, a 25-pixel header and 21-pixel rows. A click on a header sorts by that column,
// ascending first and turning the direction on each further click; while sorting is refused
// (a load is running) a click does nothing. Tab leaves the view, Space ticks or clears the
// selected rows from any column, Ctrl+A selects every row, Ctrl+C copies them.
class QMenu;

class TListView : public QTableView
{
    Q_OBJECT

public:
    static constexpr int HeaderHeight = 25;
    static constexpr int RowHeight = 21;

    explicit TListView(QWidget* parent = nullptr);

    void SetListModel(TItemListModel* model);
    TItemListModel* ListModel() const { return FModel; }
    // Paints every second row light cyan across the whole width of the view.
    void SetStriped(bool striped);
    void SetSortAllowed(std::function<bool()> allowed) { FSortAllowed = std::move(allowed); }

    // The selected rows (Ctrl+C), or the checked ones, in the order shown, with the header
    // line, to the clipboard as tab-separated text: the columns shown, in their order.
    void CopySelectedRows();
    void CopyCheckedRows();

    // Lets the user hide and show columns from the header's context menu and drag them into
    // another order. The first column holds the check boxes: it always shows.
    void AllowColumnChoice();
    // The columns shown, in the order shown; empty when every column shows in the table's
    // own order.
    TColumnChoice ShownColumns() const;
    void ShowColumns(const TColumnChoice& choice);
    // The header's context menu: a check item per column.
    std::unique_ptr<QMenu> ColumnMenu();

    // Fits every column to its widest cell, but at most a third of the view, and widens it
    // so that its header fits too, with room for the sort mark.
    void FitColumns();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The column menu, from the keyboard's menu key too, where columns can be chosen.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void HeaderClicked(int column);
    void ShowColumnMenu(const QPoint& place);
    void ToggleSelectedRows();
    void CopyRows(const std::vector<int>& rows);
    // Every column shown, in the order shown.
    std::vector<int> ColumnsInViewOrder() const;
    int WidestCellWidth(int column) const;

    TItemListModel* FModel = nullptr;
    std::function<bool()> FSortAllowed;
    bool FStriped = false;
};
