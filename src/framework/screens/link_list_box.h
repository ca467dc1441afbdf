#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QStyledItemDelegate>

class QListWidget;
class TQorSetControlColors;

// The owner-draw of the main window's side lists, drawn like links: the
// list's colour behind every item; the item under the mouse in bold; with
// Underline every item underlined; with Highlight the selected item filled
// with the colour map's highlight colour; text in navy, in the disabled text
// colour on a disabled list; a focused item framed. The fill ends 5 pixels
// above the item's bottom. Over an item the mouse shows the hand; leaving
// the list (or an item) restores the default cursor. Enter follows the
// current item's link and goes no further (no default button of the window).
class TQorLinkListDelegate : public QStyledItemDelegate {
 public:
  TQorLinkListDelegate(QListWidget* list, const TQorSetControlColors& colors, bool underline, bool highlight);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The row under the mouse, -1 when none.
  int HoverRow() const { return FHoverRow; }
  // How an item is drawn: its font, the colour it is filled with and its text colour.
  QFont ItemFont(const QModelIndex& index, const QFont& base) const;
  QColor ItemFill(const QModelIndex& index, bool selected) const;
  QColor ItemTextColor() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetHoverRow(int row);

  QListWidget* FList;
  QColor FListColor;
  QColor FHighlightColor;
  QColor FDisabledTextColor;
  bool FUnderline;
  bool FHighlight;
  int FHoverRow = -1;
};

// Draws the list as a link list (see TQorLinkListDelegate); the delegate is the list's.
TQorLinkListDelegate* MakeLinkListBox(QListWidget* list, const TQorSetControlColors& colors, bool underline,
                                      bool highlight);

// A panel showing its caption at its left, vertically centred, where its
// child controls leave room.
class TQorCaptionPanel : public QFrame {
 public:
  explicit TQorCaptionPanel(const QString& caption, QWidget* parent = nullptr);
  const QString& Caption() const { return FCaption; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString FCaption;
};
