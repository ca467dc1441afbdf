#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QTreeWidget>
#include <vector>

#include "framework/screens/child_form.h"

class TQorBandedTableView;

// A list in report view (row selection, grid lines) that paints its rows in
// two alternating colours.
class TQORListView : public QTreeWidget {
  Q_OBJECT

 public:
  explicit TQORListView(QWidget* parent = nullptr);

  QColor RowColorOne() const { return FRowColorOne; }
  QColor RowColorTwo() const { return FRowColorTwo; }
  // At 8 bits per pixel or less the standard window and button colours stay.
  void SetRowColorOne(const QColor& colour);
  void SetRowColorTwo(const QColor& colour);
  // Background of a row: RowColorOne for even rows, RowColorTwo for odd ones.
  QColor RowBackground(int row) const { return row % 2 == 0 ? FRowColorOne : FRowColorTwo; }
  void SetHorizontalScrollBar(bool value);
  bool HorizontalScrollBar() const { return FHorizontalScrollBar; }
  // Widens each column that is narrower than its caption or a cell; never
  // narrows one the user or the screen made wider.
  void WidenColumnsToContents();
  // The width that shows the column's caption and every cell whole.
  int ColumnWidthWanted(int column) const;
  // The columns given share the room the others leave, at least as wide as
  // their captions and, room allowing, as their cells; the others are as
  // wide as their caption and cells. The list asks for the width that shows
  // the others whole and the sharing ones' captions, and scrolls sideways
  // only when it does not get it. A sharing column's text too long for its
  // room goes on over more lines of its row, and a caption over more lines
  // of the header. FitToColumns fits them again
  // after the rows changed.
  void ShareRoomAmong(const std::vector<int>& columns);
  void FitToColumns();

  QColor RowCanvasColor{Qt::black};
  bool DrawRowColors = true;

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The room of a caption, and of the column's cells, over as many lines as
  // they have words.
  int CaptionWordWidth(int column) const;
  int CellWordWidth(int column) const;
  std::vector<int> FSharingColumns;
  QColor FRowColorOne;
  QColor FRowColorTwo;
  bool FHorizontalScrollBar = true;
};

// Keeps a second list scrolled and selected in step with a first one that
// shows the same rows: keys, clicks and the wheel on the master reach the
// slave, and the slave's top row follows the master's.
class TQorListViewSync : public QObject {
  Q_OBJECT

 public:
  TQorListViewSync() = default;
  ~TQorListViewSync() override;

  // Raises std::logic_error "MasterListView must be set prior to calling
  // StartSync" (or the SlaveListView one); nothing is hooked then.
  void StartSync();
  void StopSync();
  bool Synchronizing() const { return FSynchronizing; }

  QPointer<QTreeWidget> MasterListView;
  QPointer<QTreeWidget> SlaveListView;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FollowMaster();

  bool FSynchronizing = false;
  Qt::ScrollBarPolicy FSlaveHorizontal = Qt::ScrollBarAsNeeded;
  Qt::ScrollBarPolicy FSlaveVertical = Qt::ScrollBarAsNeeded;
  QMetaObject::Connection FScrollLink;
};

// The list form a list-and-detail form creates inside its roll-out.
class TVNSListViewForm : public TQORChildForm {
  Q_OBJECT

 public:
  explicit TVNSListViewForm(QWidget* owner = nullptr);

  QWidget* pnlTop = nullptr;
  QWidget* pnlBottom = nullptr;
  TQORListView* lvDisplay = nullptr;
};

// The grid form of the grid list-and-detail forms.
class TVNSDevExListViewForm : public TVNSChildForm {
  Q_OBJECT

 public:
  explicit TVNSDevExListViewForm(QWidget* owner = nullptr);

  void SetShowTopPanel(bool visible);
  void SetShowBottomPanel(bool visible);

  QWidget* pnlTop = nullptr;
  QWidget* pnlBottom = nullptr;
  TQorBandedTableView* cxgDisplay = nullptr;
};
