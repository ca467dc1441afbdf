/*
 * Checks how a TQORListBoxFrame reacts to the mouse and keyboard and how it paints its items. The
 * fixture fills the frame with three items and records the rows passed to OnItemClick. Mouse moves
 * are sent as events to the list's viewport, and painting is judged by grabbing that viewport and
 * counting pixels of given colours in one row. Most checks compare two pictures of the same row,
 * so they need no stored image.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <vector>

#include "framework/screens/list_box_frame.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/widgets/forms/control_colors.h"

namespace {

const QColor kNavy(Qt::darkBlue);

class ListBoxFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Frame.resize(240, 100);
    for (const char* caption : {"Escrow Receipts", "Posted Payments", "Bill Statements"})
      new QListWidgetItem(QString::fromLatin1(caption), Frame.lbItems);
    // Set before the frame is shown; the rows arrive in the order the items were run.
    Frame.OnItemClick = [this](int row) { Clicked.push_back(row); };
    Frame.show();
  }

  // Sends a move with no button down straight to the viewport, so the real pointer plays no part.
  void MoveMouse(QPoint position) {
    QMouseEvent move(QEvent::MouseMove, position, Frame.lbItems->viewport()->mapToGlobal(position), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Frame.lbItems->viewport(), &move);
  }
  QPoint RowPoint(int row) { return Frame.lbItems->visualItemRect(Frame.lbItems->item(row)).center(); }
  // Paints the viewport anew on each call, so a picture shows the state at that moment. The item's
  // rectangle is used as image pixels, which fits a screen scale of 1.
  QImage Row(int row) {
    const QImage image = Frame.lbItems->viewport()->grab().toImage();
    return image.copy(Frame.lbItems->visualItemRect(Frame.lbItems->item(row)));
  }
  static int Count(const QImage& image, const std::function<bool(QColor)>& wanted) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += wanted(image.pixelColor(x, y)) ? 1 : 0;
    return count;
  }
  // Counts the pixels that differ from the list's background. More ink means bolder or underlined
  // text, but the measure works just while the row has no highlight fill.
  int Ink(const QImage& row) {
    const QColor background = Frame.Colors().ListBoxColor;
    return Count(row, [&](QColor c) { return c != background; });
  }

  TQORListBoxFrame Frame;
  std::vector<int> Clicked;
};

TEST_F(ListBoxFrameTest, TheItemUnderTheMouseIsHotWithTheHandCursorUntilTheMouseLeaves) {
  QWidget* viewport = Frame.lbItems->viewport();
  MoveMouse(RowPoint(1));
  EXPECT_EQ(Frame.HotItem(), 1);
  EXPECT_EQ(viewport->cursor().shape(), Qt::PointingHandCursor);
  MoveMouse(RowPoint(2));
  EXPECT_EQ(Frame.HotItem(), 2);

  // Three rows 20 pixels high end at 60, well above this point near the bottom of a frame 100
  // high.
  MoveMouse({5, viewport->height() - 2});  // below the last item
  EXPECT_EQ(Frame.HotItem(), -1);
  EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);

  MoveMouse(RowPoint(0));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(viewport, &leave);
  EXPECT_EQ(Frame.HotItem(), -1);
  EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);

  // Clearing the flags also takes away the enabled flag, which is what makes this item no link.
  Frame.lbItems->item(1)->setFlags(Qt::NoItemFlags);
  MoveMouse(RowPoint(1));
  EXPECT_EQ(Frame.HotItem(), -1) << "a disabled item is no link";
}

TEST_F(ListBoxFrameTest, ItemsAreNavyAndUnderlinedTheHotOneBoldTheSelectionFilledOnlyWhenAsked) {
  EXPECT_EQ(Frame.lbItems->visualItemRect(Frame.lbItems->item(0)).height(), 20);
  Frame.lbItems->setCurrentRow(0);
  const TQorSetControlColors& colors = Frame.Colors();
  const QImage plain = Row(0);
  // A point near the top right corner, clear of the caption, so its colour is that of the row's
  // fill.
  const QPoint blank(plain.width() - 3, 3);
  EXPECT_EQ(plain.pixelColor(blank), colors.ListBoxColor) << "selection not highlighted by default";
  EXPECT_GT(Count(plain, [](QColor c) { return c == kNavy; }), 20) << "navy text with its underline";

  Frame.SetUnderline(false);
  EXPECT_LT(Ink(Row(0)), Ink(plain)) << "the underline is gone";
  // Put back, so that the bold picture below differs from the plain one by the hot state alone.
  Frame.SetUnderline(true);

  MoveMouse(RowPoint(0));
  EXPECT_GT(Ink(Row(0)), Ink(plain)) << "the hot item is bold";

  Frame.SetHighlightSelection(true);
  const QImage highlighted = Row(0);
  EXPECT_EQ(highlighted.pixelColor(blank), colors.HighlightColor);
  EXPECT_EQ(highlighted.pixelColor(blank.x(), highlighted.height() - 2), colors.ListBoxColor)
      << "the 5 pixels below an item stay the list's colour";
  EXPECT_EQ(Row(1).pixelColor(blank), colors.ListBoxColor) << "only the selected item";

  // Row 2 is neither hot nor selected, so its text shows the disabled colour by itself.
  Frame.lbItems->setEnabled(false);
  const QImage disabled = Row(2);
  EXPECT_EQ(Count(disabled, [](QColor c) { return c == kNavy; }), 0);
  EXPECT_GT(Count(disabled, [&](QColor c) { return c == colors.DisabledTextColor; }), 20);
}

TEST_F(ListBoxFrameTest, AClickOrEnterRunsTheItemADisabledOneNothing) {
  Frame.lbItems->item(1)->setFlags(Qt::NoItemFlags);
  // The signal is emitted by hand for the disabled row 1 as well, so it is the frame that must
  // ignore it. Rows 0 and 2 get through, and Enter on row 2 adds the last entry.
  for (int row : {0, 1, 2}) emit Frame.lbItems->itemClicked(Frame.lbItems->item(row));
  Frame.lbItems->setCurrentRow(2);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(Frame.lbItems, &enter);
  EXPECT_EQ(Clicked, (std::vector<int>{0, 2, 2}));
}

}  // namespace
