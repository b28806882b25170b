#include "gui/ListView.h"

#include "gui/PlainText.h"

#include "presentation/ItemListModel.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPaintEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <numeric>

namespace {

const QColor StripeColor(224, 255, 255);

// Room around a cell's text: the cell margins on both sides, and the check box in the
// first column.
constexpr int CellPadding = 12;
constexpr int CheckBoxWidth = 22;
// Room beside a header's text, for the sort mark.
constexpr int HeaderRoom = 30;

// A row that repeats one of an earlier file: on a pale amber ground, in grey italics, so that
// it stands out from the stripes and reads as set aside.
const QColor RepeatColor(255, 240, 200);
const QColor RepeatTextColor(96, 96, 96);

class TRepeatMarkDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!IsRepeat(TRepeatRule(index.data(TItemListModel::RepeatRole).toInt())))
            return;
        option->backgroundBrush = RepeatColor;
        option->font.setItalic(true);
        option->palette.setColor(QPalette::Text, RepeatTextColor);
    }
};

} // namespace

TListView::TListView(QWidget* parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // A table of this many columns is no place to walk cell by cell with Tab.
    setTabKeyNavigation(false);
    setShowGrid(true);
    setItemDelegate(new TRepeatMarkDelegate(this));
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    // Fixed row heights let the view place a million rows without measuring any of them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(RowHeight);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    horizontalHeader()->setFixedHeight(HeaderHeight);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TListView::HeaderClicked);
}

void TListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && FModel) {
        ToggleSelectedRows();
        event->accept();
        return;
    }
    // The whole rows, not the current cell alone as the table would copy.
    if (event->matches(QKeySequence::Copy)) {
        CopySelectedRows();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TListView::CopySelectedRows()
{
    if (!FModel)
        return;
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    CopyRows(rows);
}

void TListView::CopyCheckedRows()
{
    if (!FModel)
        return;
    std::vector<int> rows;
    for (int row = 0; row < FModel->Count(); ++row) {
        if (FModel->Item(row).Checked())
            rows.push_back(row);
    }
    CopyRows(rows);
}

void TListView::CopyRows(const std::vector<int>& rows)
{
    if (!rows.empty())
        QGuiApplication::clipboard()->setText(FModel->TabSeparatedRows(rows, ColumnsInViewOrder()));
}

// The selected rows (or the current one) all ticked, unless all of them were: then cleared.
void TListView::ToggleSelectedRows()
{
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty() && currentIndex().isValid())
        rows.push_back(currentIndex().row());
    const bool allTicked = std::all_of(rows.begin(), rows.end(),
                                       [this](int row) { return FModel->Item(row).Checked(); });
    FModel->SetRowsChecked(rows, !allTicked);
}

void TListView::SetListModel(TItemListModel* model)
{
    FModel = model;
    setModel(model);
    horizontalHeader()->setSortIndicator(model ? model->SortColumn() : -1,
                                         model ? model->SortOrder() : Qt::AscendingOrder);
}

void TListView::SetStriped(bool striped)
{
    FStriped = striped;
    setAlternatingRowColors(striped);
    QPalette colors = palette();
    colors.setColor(QPalette::AlternateBase, StripeColor);
    setPalette(colors);
}

void TListView::HeaderClicked(int column)
{
    // The header turns its indicator by itself; the model's own sort state decides.
    if (!FModel || (FSortAllowed && !FSortAllowed())) {
        horizontalHeader()->setSortIndicator(FModel ? FModel->SortColumn() : -1,
                                             FModel ? FModel->SortOrder() : Qt::AscendingOrder);
        return;
    }
    Qt::SortOrder order = Qt::AscendingOrder;
    if (column == FModel->SortColumn() && FModel->SortOrder() == Qt::AscendingOrder)
        order = Qt::DescendingOrder;
    FModel->sort(column, order);
    horizontalHeader()->setSortIndicator(column, order);
}

// A long memo or payee would push every other column off the view: no cell widens its column
// past a third of the view (the header still fits), and a cut text shows in full as a
// tooltip.
void TListView::FitColumns()
{
    if (!FModel || FModel->Count() == 0)
        return;
    const QFontMetrics headerMetrics(horizontalHeader()->font());
    const int widest = std::max(viewport()->width(), width()) / 3;
    for (int column = 0; column < FModel->columnCount(); ++column) {
        const QString header = FModel->headerData(column, Qt::Horizontal).toString();
        setColumnWidth(column, std::max(std::min(WidestCellWidth(column), widest),
                                        headerMetrics.horizontalAdvance(header) + HeaderRoom));
    }
}

bool TListView::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.data().toString();
    const int room =
        columnWidth(index.column()) - CellPadding - (index.column() == 0 ? CheckBoxWidth : 0);
    // The row's note (what it repeats) first, then the cell's text when it is cut.
    QStringList tip;
    if (const QString note = index.data(Qt::ToolTipRole).toString(); !note.isEmpty())
        tip.append(note);
    if (index.isValid() && fontMetrics().horizontalAdvance(text) > room)
        tip.append(text);
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), PlainToolTip(tip.join(u'\n')), viewport(),
                           visualRect(index));
    return true;
}

void TListView::AllowColumnChoice()
{
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setFirstSectionMovable(false);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            &TListView::ShowColumnMenu);
}

void TListView::ShowColumnMenu(const QPoint& place)
{
    ColumnMenu()->exec(horizontalHeader()->mapToGlobal(place));
}

void TListView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!horizontalHeader()->sectionsMovable()) {
        QTableView::contextMenuEvent(event);
        return;
    }
    event->accept();
    ShowColumnMenu(QPoint(0, horizontalHeader()->height()));
}

std::unique_ptr<QMenu> TListView::ColumnMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(u"mnColumns"_qs);
    for (int column = 0; column < model()->columnCount(); ++column) {
        QAction* shown = menu->addAction(model()->headerData(column, Qt::Horizontal).toString());
        shown->setCheckable(true);
        shown->setChecked(!isColumnHidden(column));
        shown->setEnabled(column != 0);
        connect(shown, &QAction::toggled, this,
                [this, column](bool on) { setColumnHidden(column, !on); });
    }
    return menu;
}

std::vector<int> TListView::ColumnsInViewOrder() const
{
    std::vector<int> shown;
    const QHeaderView* header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column))
            shown.push_back(column);
    }
    return shown;
}

TColumnChoice TListView::ShownColumns() const
{
    const std::vector<int> shown = ColumnsInViewOrder();
    std::vector<int> asBuilt(size_t(horizontalHeader()->count()));
    std::iota(asBuilt.begin(), asBuilt.end(), 0);
    return shown == asBuilt ? TColumnChoice() : shown;
}

void TListView::ShowColumns(const TColumnChoice& choice)
{
    QHeaderView* header = horizontalHeader();
    TColumnChoice order = choice;
    if (order.empty()) {
        order.resize(size_t(header->count()));
        std::iota(order.begin(), order.end(), 0);
    }
    for (int column = 1; column < header->count(); ++column)
        header->setSectionHidden(column,
                                 std::find(order.begin(), order.end(), column) == order.end());
    // The first column keeps its place; the others follow in the chosen order.
    int visual = 1;
    for (int column : order) {
        if (column <= 0 || column >= header->count())
            continue;
        header->moveSection(header->visualIndex(column), visual++);
    }
}

// Measuring every cell of a million rows would take seconds; the cell with the most
// characters is measured instead.
int TListView::WidestCellWidth(int column) const
{
    return fontMetrics().horizontalAdvance(FModel->LongestCellText(column)) + CellPadding
           + (column == 0 ? CheckBoxWidth : 0);
}

void TListView::paintEvent(QPaintEvent* event)
{
    // The cells paint their own stripes; this carries them on past the last column.
    if (FStriped && model()) {
        QPainter painter(viewport());
        const QRect area = event->rect();
        const int first = std::max(0, rowAt(area.top()));
        int last = rowAt(area.bottom());
        if (last < 0)
            last = model()->rowCount() - 1;
        for (int row = first | 1; row <= last; row += 2)
            painter.fillRect(
                QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)),
                StripeColor);
    }
    QTableView::paintEvent(event);
}
