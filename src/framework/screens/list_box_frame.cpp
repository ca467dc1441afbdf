/*
 * A frame filled by one list of links, with the drawing in a nested delegate and the input
 * handling in the frame. The delegate keeps no state of its own: on each paint it reads the
 * underline, highlight, hot row and colours from the frame, so a setter only stores its value and
 * asks for a repaint. Mouse clicks and Enter meet in ItemClick, which alone decides whether
 * OnItemClick runs.
 */
#include "framework/screens/list_box_frame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "ui/widgets/forms/control_colors.h"

namespace {

// With the gap of 5 taken off, 15 pixels remain for the fill and the text, which is drawn inside
// the fill.
constexpr int kListBoxItemHeight = 20;
// The part of an item's height left unfilled below it.
constexpr int kListBoxItemGap = 5;
const QColor kListBoxTextColor(Qt::darkBlue);

}  // namespace

class TQORListBoxFrame::TItemDelegate : public QStyledItemDelegate {
 public:
  // The delegate is a child of the frame it refers to, so it does not outlive the frame.
  explicit TItemDelegate(TQORListBoxFrame& frame) : QStyledItemDelegate(&frame), FFrame(frame) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Only the width follows the text and font; the fixed height is what lets the constructor
    // declare uniform item sizes.
    return {QStyledItemDelegate::sizeHint(option, index).width(), kListBoxItemHeight};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Colours are read at each paint, so a change made through Colors() shows at the next repaint
    // but does not cause one.
    const TQorSetControlColors& colors = FFrame.Colors();
    QFont font(QStringLiteral("Arial"));
    // A font sized in pixels reports a point size of -1; 9 points stand in for it.
    font.setPointSize(option.font.pointSize() > 0 ? option.font.pointSize() : 9);
    font.setUnderline(FFrame.GetUnderline());
    font.setBold(index.row() == FFrame.HotItem());
    const bool selected = option.state & QStyle::State_Selected;
    // Either a disabled item or a disabled list is enough to give the disabled text colour.
    const bool enabled = (option.state & QStyle::State_Enabled) && FFrame.lbItems->isEnabled();
    const QRect fill = option.rect.adjusted(0, 0, 0, -kListBoxItemGap);
    painter->save();
    // The whole item gets the list colour first, so the strip below the fill never shows the
    // highlight.
    painter->fillRect(option.rect, colors.ListBoxColor);
    painter->fillRect(fill, selected && FFrame.GetHighlightSelection() ? colors.HighlightColor : colors.ListBoxColor);
    painter->setFont(font);
    painter->setPen(enabled ? kListBoxTextColor : colors.DisabledTextColor);
    painter->drawText(fill, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    if (option.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      // initFrom also sets the rectangle, to that of the whole widget, so the item's own rectangle
      // must be assigned after it.
      focus.initFrom(option.widget);
      focus.rect = fill;
      focus.backgroundColor = colors.ListBoxColor;
      QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
    painter->restore();
  }

 private:
  TQORListBoxFrame& FFrame;
};

TQORListBoxFrame::TQORListBoxFrame(QWidget* parent)
    : TQORFrame(parent), FColors(std::make_unique<TQorSetControlColors>()) {
  setObjectName(QStringLiteral("QorListBoxFrame"));
  lbItems = new QListWidget(this);
  lbItems->setObjectName(QStringLiteral("lbItems"));
  lbItems->setFrameShape(QFrame::NoFrame);
  lbItems->setItemDelegate(new TItemDelegate(*this));
  lbItems->setUniformItemSizes(true);
  // Tracking delivers moves without a pressed button, which the hot item depends on.
  lbItems->viewport()->setMouseTracking(true);
  // The viewport receives the paint and mouse events, the list the keys; eventFilter tells them
  // apart by the watched object.
  lbItems->viewport()->installEventFilter(this);
  lbItems->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lbItems);
  connect(lbItems, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ItemClick(lbItems->row(item)); });
}

// Defined here, where TQorSetControlColors is a complete type, because the unique_ptr in the
// header has only a forward declaration to go by.
TQORListBoxFrame::~TQORListBoxFrame() = default;

void TQORListBoxFrame::SetUnderline(bool underline) {
  FUnderline = underline;
  lbItems->viewport()->update();
}

void TQORListBoxFrame::SetHighlightSelection(bool highlight) {
  FHighlightSelection = highlight;
  lbItems->viewport()->update();
}

void TQORListBoxFrame::SetHotItem(int row) {
  // Mouse moves arrive in quick succession; only a change of row costs a repaint of the viewport.
  if (row == FHotItem) return;
  FHotItem = row;
  QWidget* viewport = lbItems->viewport();
  if (row >= 0)
    viewport->setCursor(Qt::PointingHandCursor);
  else
    viewport->unsetCursor();
  viewport->update();
}

// Checks again what the callers may not have: a row outside the list gives no item, and calling an
// empty OnItemClick would throw.
void TQORListBoxFrame::ItemClick(int row) {
  const QListWidgetItem* item = lbItems->item(row);
  if (!item || !(item->flags() & Qt::ItemIsEnabled) || !lbItems->isEnabled() || !OnItemClick) return;
  OnItemClick(row);
}

bool TQORListBoxFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lbItems->viewport()) {
    // The filter runs before the list paints itself, and the event then goes on to it, so the
    // items land on top of this fill. The painter is a temporary that ends with its statement,
    // before the list opens its own on the same viewport.
    if (event->type() == QEvent::Paint) {
      // The list's colour is the colour map's, whatever its form's colours gave it.
      QPainter(lbItems->viewport()).fillRect(lbItems->viewport()->rect(), FColors->ListBoxColor);
    } else if (event->type() == QEvent::MouseMove) {
      const QListWidgetItem* item = lbItems->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      // A disabled item counts as no item: it gets neither the bold font nor the hand.
      SetHotItem(item && (item->flags() & Qt::ItemIsEnabled) ? lbItems->row(item) : -1);
    } else if (event->type() == QEvent::Leave) {
      SetHotItem(-1);
    }
  } else if (watched == lbItems && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Without a current row, Enter is left to the default handling; with one it is consumed, even
    // if ItemClick then runs nothing because the item is disabled.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && lbItems->currentRow() >= 0) {
      ItemClick(lbItems->currentRow());
      return true;
    }
  }
  return TQORFrame::eventFilter(watched, event);
}
