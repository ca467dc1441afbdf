/*
 * Draws the rows of a QListWidget as links and makes the list answer the pointer and Enter. One
 * delegate object is both painter and event filter: a mouse move on the viewport changes
 * FHoverRow, and the repaint it asks for reads that row back through ItemFont. The colours are
 * copied in the constructor, so a later change to the colour map does not reach a list already set
 * up. MakeLinkListBox ties a delegate to its list; the caption panel at the end stands on its own.
 */
#include "framework/screens/link_list_box.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

#include "ui/widgets/forms/control_colors.h"

namespace {

// sizeHint adds these pixels and paint takes them off again, so both must use the same value: a
// font 15 high gives an item 20 high with the upper 15 filled.
constexpr int kUnfilledBottom = 5;
const QColor kNavy(0x00, 0x00, 0x80);

}  // namespace

TQorLinkListDelegate::TQorLinkListDelegate(QListWidget* list, const TQorSetControlColors& colors, bool underline,
                                           bool highlight)
    : QStyledItemDelegate(list),
      FList(list),
      FListColor(colors.ListBoxColor),
      FHighlightColor(colors.HighlightColor),
      FDisabledTextColor(colors.DisabledTextColor),
      FUnderline(underline),
      FHighlight(highlight) {
  // Without tracking, move events come only while a button is held, and no row would turn bold on
  // hover.
  list->setMouseTracking(true);
  // Mouse events go to the viewport and key events to the list itself, so the filter is needed on
  // both.
  list->viewport()->installEventFilter(this);
  list->installEventFilter(this);
  // The base colour also covers the area below the last item, which paint never reaches.
  QPalette palette = list->palette();
  palette.setColor(QPalette::Base, FListColor);
  list->setPalette(palette);
}

QFont TQorLinkListDelegate::ItemFont(const QModelIndex& index, const QFont& base) const {
  QFont font = base;
  font.setUnderline(FUnderline);
  // An invalid index has row -1, the same value FHoverRow holds for no row, so without the
  // validity check it would come out bold.
  font.setBold(index.isValid() && index.row() == FHoverRow);
  return font;
}

QColor TQorLinkListDelegate::ItemFill(const QModelIndex&, bool selected) const {
  return selected && FHighlight ? FHighlightColor : FListColor;
}

QColor TQorLinkListDelegate::ItemTextColor() const {
  return FList->isEnabled() ? kNavy : FDisabledTextColor;
}

void TQorLinkListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  painter->save();
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  painter->fillRect(option.rect, FListColor);
  painter->fillRect(option.rect.adjusted(0, 0, 0, -kUnfilledBottom), ItemFill(index, selected));
  // An item can be disabled on its own in an enabled list; ItemTextColor knows only the state of
  // the list.
  const bool itemEnabled = (index.flags() & Qt::ItemIsEnabled) != 0;
  painter->setPen(itemEnabled ? ItemTextColor() : FDisabledTextColor);
  painter->setFont(ItemFont(index, option.font));
  painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                    index.data(Qt::DisplayRole).toString());
  if (option.state.testFlag(QStyle::State_HasFocus)) {
    QStyleOptionFocusRect focus;
    focus.rect = option.rect.adjusted(0, 0, 0, -kUnfilledBottom);
    focus.state = option.state;
    focus.backgroundColor = ItemFill(index, selected);
    FList->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, FList);
  }
  painter->restore();
}

// Measures in bold whatever the hover state, so an item keeps its size and its text still fits
// when the pointer turns it bold. The 4 extra pixels cover the 2 that paint leaves at the left and
// as many at the right: a text 60 wide and 15 high gives 64 by 20.
QSize TQorLinkListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QFont bold = ItemFont(index, option.font);
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 4, metrics.height() + kUnfilledBottom};
}

// Moves within one row end at the first test. For -1 the list returns no item, so entering from
// outside or leaving redraws a single row.
void TQorLinkListDelegate::SetHoverRow(int row) {
  if (row == FHoverRow) return;
  const int before = FHoverRow;
  FHoverRow = row;
  // Only the two items whose look changed are drawn again.
  for (const int changed : {before, row})
    if (QListWidgetItem* item = FList->item(changed)) FList->viewport()->update(FList->visualItemRect(item));
  if (row >= 0)
    FList->viewport()->setCursor(Qt::PointingHandCursor);
  else
    FList->viewport()->unsetCursor();
}

bool TQorLinkListDelegate::eventFilter(QObject* watched, QEvent* event) {
  // Enter follows the current link and ends there: the list would pass it
  // on to its window, which presses its default button.
  if (watched == FList && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the number pad carries the keypad modifier, so it is masked out; with Shift, Ctrl
    // or Alt held the key goes on to the list.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      // A held key follows the link once: its repeats are swallowed without activating, as is
      // Enter when there is no current item.
      if (FList->currentIndex().isValid() && !key->isAutoRepeat()) emit FList->activated(FList->currentIndex());
      return true;
    }
  }
  // The list is no cell editor: the delegate's own filter (Tab, Escape) is not for it.
  if (watched == FList) return false;
  if (watched == FList->viewport()) {
    switch (event->type()) {
      case QEvent::MouseMove: {
        const QModelIndex index = FList->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        SetHoverRow(index.isValid() ? index.row() : -1);
        break;
      }
      case QEvent::Leave:
        SetHoverRow(-1);
        break;
      default:
        break;
    }
  }
  return QStyledItemDelegate::eventFilter(watched, event);
}

// The delegate is a child of the list and is deleted with it, since setItemDelegate takes no
// ownership. Call this once for a list: an earlier delegate would stay installed as an event
// filter and go on handling hover and Enter.
TQorLinkListDelegate* MakeLinkListBox(QListWidget* list, const TQorSetControlColors& colors, bool underline,
                                      bool highlight) {
  auto* delegate = new TQorLinkListDelegate(list, colors, underline, highlight);
  list->setItemDelegate(delegate);
  return delegate;
}

TQorCaptionPanel::TQorCaptionPanel(const QString& caption, QWidget* parent) : QFrame(parent), FCaption(caption) {}

void TQorCaptionPanel::paintEvent(QPaintEvent* event) {
  // The frame is drawn first and the caption then goes inside contentsRect, clear of the border.
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, FCaption);
}
