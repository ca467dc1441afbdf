/*
 * Provides a list with striped rows and grid lines that can divide its width among chosen columns,
 * an object that makes one list mirror another, and two forms that put a list or grid between a
 * top and a bottom panel. ShareRoomAmong stores the chosen columns and switches on wrapping;
 * FitToColumns then works out the widths, there and again on each resize. The synchronizer passes
 * copies of the master's input to the slave and lines up the scroll bars, from StartSync, which
 * needs both lists set, until StopSync.
 */
#include "framework/screens/list_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "ui/controls/edit_mode_setter.h"
#include "ui/widgets/display_info.h"

namespace {

QColor StandardWindowColour() { return QApplication::palette().color(QPalette::Base); }
QColor StandardButtonColour() { return QApplication::palette().color(QPalette::Button); }
bool FewColours() { return BitsPerPixel() <= 8; }

// The least room on either side of a cell's text: an edit's frame and padding.
constexpr int LeastCellMargin = 6;

// A cell as wide as its text on one line and as high as the text wrapped
// in its column's width: rows grow to show a long text whole.
class TWrappedCellDelegate : public QStyledItemDelegate {
 public:
  explicit TWrappedCellDelegate(QTreeView* list) : QStyledItemDelegate(list), FList(list) {}
  // Asks the base class twice: the option as passed gives the width, and a copy narrowed to the
  // column gives the wrapped height. The style already keeps its focus margin plus 1 on each side,
  // so only the shortfall to LeastCellMargin is taken off. With a style margin of 2 the shortfall
  // is 6 - 2 - 1 = 3, and a column of 100 wraps in 94, of which the style leaves 88 for text.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize whole = QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem inColumn(option);
    // The style wraps only in a valid rectangle: a line's height will do. The
    // rows are as high as the text wrapped within the list's least cell
    // margins, never lower than the text needs.
    const int extraMargin =
        std::max(0, LeastCellMargin - FList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FList) - 1);
    inColumn.rect =
        QRect(0, 0, FList->header()->sectionSize(index.column()) - 2 * extraMargin, option.fontMetrics.height());
    return QSize(whole.width(), QStyledItemDelegate::sizeHint(inColumn, index).height());
  }

 private:
  QTreeView* FList;
};

}  // namespace

TQORListView::TQORListView(QWidget* parent)
    : QTreeWidget(parent), FRowColorOne(StandardWindowColour()), FRowColorTwo(StandardButtonColour()) {
  setRootIsDecorated(false);
  // Lets the view measure one row for all of them; ShareRoomAmong turns this off, because wrapped
  // rows differ in height.
  setUniformRowHeights(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAllColumnsShowFocus(true);
}

void TQORListView::SetRowColorOne(const QColor& colour) {
  FRowColorOne = FewColours() ? StandardWindowColour() : colour;
  viewport()->update();
}

void TQORListView::SetRowColorTwo(const QColor& colour) {
  FRowColorTwo = FewColours() ? StandardButtonColour() : colour;
  viewport()->update();
}

void TQORListView::SetHorizontalScrollBar(bool value) {
  FHorizontalScrollBar = value;
  setHorizontalScrollBarPolicy(value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TQORListView::WidenColumnsToContents() {
  for (int column = 0; column < columnCount(); ++column) {
    const int wanted = ColumnWidthWanted(column);
    if (columnWidth(column) < wanted) setColumnWidth(column, wanted);
  }
}

// Takes the larger of two hints: 80 for the cells and 95 for the caption give 95.
int TQORListView::ColumnWidthWanted(int column) const {
  return std::max(sizeHintForColumn(column), header()->sectionSizeHint(column));
}

// Can be called again with other columns. An empty set ends the sharing, as FitToColumns then does
// nothing, but the wrapping and the delegate set here remain.
void TQORListView::ShareRoomAmong(const std::vector<int>& columns) {
  FSharingColumns = columns;
  // A stretched last section would take up room by itself and upset the widths FitToColumns hands
  // out.
  header()->setStretchLastSection(false);
  setWordWrap(true);
  setTextElideMode(Qt::ElideNone);
  header()->setDefaultAlignment(Qt::Alignment(header()->defaultAlignment() | Qt::TextWordWrap));
  setUniformRowHeights(false);
  // The delegate is made only once, so repeated calls do not pile up children of the list.
  if (!dynamic_cast<TWrappedCellDelegate*>(itemDelegate())) setItemDelegate(new TWrappedCellDelegate(this));
  FitToColumns();
}

// Takes the header's own hint, which includes its padding, and swaps the longest line for the
// longest word. For a hint of 72, a longest line of 60 and a longest word of 32 the result is 72 -
// 60 + 32 = 44.
int TQORListView::CaptionWordWidth(int column) const {
  const QFontMetrics metrics = header()->fontMetrics();
  int line = 0;
  int word = 0;
  for (const QString& part : headerItem()->text(column).split('\n')) {
    line = std::max(line, metrics.horizontalAdvance(part));
    for (const QString& piece : part.split(' ')) word = std::max(word, metrics.horizontalAdvance(piece));
  }
  return header()->sectionSizeHint(column) - line + word;
}

// Looks at the top-level rows only; with no rows, just the margins are left. A longest word of 40
// under a style margin of 2 gives 40 + 2 * 6 = 52, the same margins the wrapping delegate reckons
// with.
int TQORListView::CellWordWidth(int column) const {
  const QFontMetrics metrics = fontMetrics();
  int word = 0;
  for (int row = 0; row < topLevelItemCount(); ++row)
    for (const QString& piece : topLevelItem(row)->text(column).split(' '))
      word = std::max(word, metrics.horizontalAdvance(piece));
  // The margin on either side of a cell's text: the style's, and no less than
  // an edit's frame and padding, so a word wraps clear of the grid line.
  return word + 2 * std::max(LeastCellMargin, style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
}

// Works in three steps: give each visible column its least width, ask for a minimum width that
// holds them, then hand the remaining room to the sharing columns. Call it again after rows
// change, since only a resize triggers it by itself.
void TQORListView::FitToColumns() {
  if (FSharingColumns.empty()) return;
  // A little air between a cell's text and the grid line.
  const int air = fontMetrics().averageCharWidth();
  // Indexed by column number; hidden columns keep 0 and are left out of every sum.
  std::vector<int> widths(static_cast<size_t>(columnCount()), 0);
  std::vector<int> wanted(widths.size(), 0);
  std::vector<int> sharing;
  int least = 0;
  for (int column = 0; column < columnCount(); ++column) {
    if (header()->isSectionHidden(column)) continue;
    const auto at = static_cast<size_t>(column);
    wanted[at] = ColumnWidthWanted(column) + air;
    const bool shares = std::find(FSharingColumns.begin(), FSharingColumns.end(), column) != FSharingColumns.end();
    if (shares) sharing.push_back(column);
    // A sharing column starts at its longest word, in caption or cells, so that words need not be
    // broken; the others get their full width at once.
    widths[at] = shares ? std::max(CaptionWordWidth(column), CellWordWidth(column) + air) : wanted[at];
    least += widths[at];
  }
  // Room for the vertical scroll bar is set aside even while it is not shown, so its appearing
  // does not push the columns out of view.
  const int chrome = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
  setMinimumWidth(least + chrome);
  // The room left goes to the sharing columns: first what their cells
  // want, in proportion, then the rest evenly.
  int room = std::max(0, width() - chrome - least);
  // What a sharing column still lacks to show its cells on one line; 0 once it is wide enough.
  const auto missing = [&](int column) {
    const auto at = static_cast<size_t>(column);
    return std::max(0, wanted[at] - widths[at]);
  };
  int allMissing = 0;
  for (const int column : sharing) allMissing += missing(column);
  // Guards the division below when no column lacks anything.
  if (allMissing > 0) {
    // With a room of 100 and columns lacking 150 and 50, the shares are 75 and 25 and nothing is
    // left. With a room of 300 they get 150 and 50 in full, and the last 100 are split evenly
    // below.
    const int given = std::min(room, allMissing);
    for (const int column : sharing) {
      // Multiplying before dividing keeps the proportion in whole numbers. Pixels lost to rounding
      // down stay in room for the even split.
      const int share = given * missing(column) / allMissing;
      widths[static_cast<size_t>(column)] += share;
      room -= share;
    }
  }
  // With no visible sharing column the loop body does not run, so the division never meets a zero.
  // A remainder smaller than the number of columns stays unused.
  for (const int column : sharing) widths[static_cast<size_t>(column)] += room / static_cast<int>(sharing.size());
  for (int column = 0; column < columnCount(); ++column)
    if (!header()->isSectionHidden(column)) setColumnWidth(column, widths[static_cast<size_t>(column)]);
  // The rows take the height of their text wrapped anew.
  doItemsLayout();
}

void TQORListView::resizeEvent(QResizeEvent* event) {
  QTreeWidget::resizeEvent(event);
  FitToColumns();
}

void TQORListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Without row colours the grid lines go too, leaving the plain tree drawing.
  if (!DrawRowColors) {
    QTreeWidget::drawRow(painter, option, index);
    return;
  }
  QStyleOptionViewItem rowOption(option);
  // The text colour is changed in a copy of the option, so the palette of the widget stays as it
  // is.
  rowOption.palette.setColor(QPalette::Text, RowCanvasColor);
  // Painted before the cells and across the whole viewport, so the stripe continues to the right
  // of the last column.
  painter->fillRect(QRect(0, option.rect.top(), viewport()->width(), option.rect.height()),
                    RowBackground(index.row()));
  // The cells come before the grid lines, which would otherwise be covered by a selected row's
  // background.
  QTreeWidget::drawRow(painter, rowOption, index);
  // Grid lines: below the row and after each column.
  painter->save();
  painter->setPen(palette().color(QPalette::Mid));
  painter->drawLine(0, option.rect.bottom(), viewport()->width(), option.rect.bottom());
  for (int column = 0; column < header()->count(); ++column) {
    // The line takes the column's last pixel: a column at 100 with a width of 50 gets it at 149.
    const int x = header()->sectionViewportPosition(column) + header()->sectionSize(column) - 1;
    painter->drawLine(x, option.rect.top(), x, option.rect.bottom());
  }
  painter->restore();
}

// Stops a running synchronization so that the slave gets its scroll bars back.
TQorListViewSync::~TQorListViewSync() {
  if (FSynchronizing) StopSync();
}

void TQorListViewSync::StartSync() {
  if (!MasterListView) throw std::logic_error("MasterListView must be set prior to calling StartSync");
  if (!SlaveListView) throw std::logic_error("SlaveListView must be set prior to calling StartSync");
  // A second call must end here: it would save the switched-off scroll bars as the slave's own
  // policies, and StopSync could no longer bring the real ones back.
  if (FSynchronizing) return;
  // Keys reach the list and mouse events its viewport, so both are watched.
  MasterListView->installEventFilter(this);
  MasterListView->viewport()->installEventFilter(this);
  FSlaveHorizontal = SlaveListView->horizontalScrollBarPolicy();
  FSlaveVertical = SlaveListView->verticalScrollBarPolicy();
  SlaveListView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SlaveListView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Catches scrolling that comes from no forwarded event, such as dragging the master's scroll bar
  // or scrolling from code.
  FScrollLink = connect(MasterListView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FollowMaster(); });
  FSynchronizing = true;
}

// Works on the lists the pointers hold now, so do not exchange them while synchronizing. A list
// destroyed meanwhile has become null and is skipped. Call it only after StartSync, which saves
// the policies restored here.
void TQorListViewSync::StopSync() {
  if (MasterListView) {
    MasterListView->removeEventFilter(this);
    MasterListView->viewport()->removeEventFilter(this);
  }
  if (SlaveListView) {
    SlaveListView->setHorizontalScrollBarPolicy(FSlaveHorizontal);
    SlaveListView->setVerticalScrollBarPolicy(FSlaveVertical);
  }
  disconnect(FScrollLink);
  FSynchronizing = false;
}

void TQorListViewSync::FollowMaster() {
  // The scroll bar clamps the value to its own range, so a slave with fewer rows stops at its end.
  if (MasterListView && SlaveListView)
    SlaveListView->verticalScrollBar()->setValue(MasterListView->verticalScrollBar()->value());
}

// Sends the slave a copy of the event and returns false throughout, so the master still handles
// the original.
bool TQorListViewSync::eventFilter(QObject* watched, QEvent* event) {
  if (!FSynchronizing || !SlaveListView || !MasterListView) return false;
  const bool onList = watched == MasterListView.data();
  const bool onViewport = watched == MasterListView->viewport();
  QObject* target = nullptr;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (onList) target = SlaveListView.data();
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      if (onViewport) target = SlaveListView->viewport();
      break;
    default:
      break;
  }
  if (target) {
    // sendEvent leaves ownership with the caller, so the copy is held here and freed after
    // delivery.
    std::unique_ptr<QEvent> copy(event->clone());
    QCoreApplication::sendEvent(target, copy.get());
    // The slave may have scrolled on its own in answer to the event, so it is set back to the
    // master's position. The master has not handled the event yet; a scroll that follows from it
    // arrives through FScrollLink.
    FollowMaster();
  }
  return false;
}

TVNSListViewForm::TVNSListViewForm(QWidget* owner) : TQORChildForm(owner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  pnlTop = new QWidget(this);
  pnlTop->setObjectName("pnlTop");
  lvDisplay = new TQORListView(this);
  lvDisplay->setObjectName("lvDisplay");
  pnlBottom = new QWidget(this);
  pnlBottom->setObjectName("pnlBottom");
  layout->addWidget(pnlTop);
  // The stretch of 1 gives the list the height that the two panels do not need.
  layout->addWidget(lvDisplay, 1);
  layout->addWidget(pnlBottom);
}

// Same arrangement as TVNSListViewForm, with a banded grid in the middle and panels that can be
// switched off.
TVNSDevExListViewForm::TVNSDevExListViewForm(QWidget* owner) : TVNSChildForm(owner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  pnlTop = new QWidget(this);
  pnlTop->setObjectName("pnlTop");
  cxgDisplay = new TQorBandedTableView(this);
  cxgDisplay->setObjectName("cxgDisplay");
  pnlBottom = new QWidget(this);
  pnlBottom->setObjectName("pnlBottom");
  layout->addWidget(pnlTop);
  layout->addWidget(cxgDisplay, 1);
  layout->addWidget(pnlBottom);
  SetShowTopPanel(true);
  SetShowBottomPanel(true);
}

// The layout leaves out a hidden panel, so its height goes to the grid.
void TVNSDevExListViewForm::SetShowTopPanel(bool visible) { pnlTop->setVisible(visible); }

void TVNSDevExListViewForm::SetShowBottomPanel(bool visible) { pnlBottom->setVisible(visible); }
