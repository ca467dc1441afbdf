/*
 * Runs LayoutFaults over small windows built to hold one layout fault or none, and compares its
 * report with the expected text. Each row of a table fills a fresh 400 by 300 window; the loop
 * then shows it, collects the faults and checks their number and the start of the first one.
 * Positions are set by hand and not by layouts, so the numbers in a row decide which fault
 * appears.
 */
#include "support/layout/layout_faults.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

#include "support/framework/screens/ui_test_support.h"

namespace {

// The last two cases both use this name in a wrapping list; they differ in the height given to its
// row.
constexpr const char* LongName = "VANDERHOEVEN-SMITHSON, ALEXANDRA M & JONATHAN P";

// A list 300 pixels wide with its first column as wide as given.
QTreeWidget* List(QWidget& window, const QStringList& captions, int firstWidth, bool wrapsWords) {
  auto* list = new QTreeWidget(&window);
  list->setGeometry(0, 0, 300, 200);
  list->setWordWrap(wrapsWords);
  list->setHeaderLabels(captions);
  list->setColumnWidth(0, firstWidth);
  return list;
}

// The checker the screen tests rely on finds each kind of fault, and only it.
TEST(LayoutFaultsTest, EachKindOfFaultIsFoundOnAWindowThatHasIt) {
  struct Case {
    const char* name;
    // Puts the controls into an empty window, which owns them as their parent.
    std::function<void(QWidget&)> build;
    const char* found;  // the start of the one fault; empty for none
  };
  const Case cases[] = {
      {"fits",
       [](QWidget& w) {
         (new QLabel("Total Due Pay", &w))->setGeometry(10, 10, 200, 24);
         (new QPushButton("&Search", &w))->setGeometry(10, 40, 120, 30);
       },
       ""},
      {"clipped caption", [](QWidget& w) { (new QLabel("Tax Bill Comments:", &w))->setGeometry(10, 10, 30, 24); },
       "clipped: QLabel \"Tax Bill Comments:\""},
      {"wrapped caption too low for its lines",
       [](QWidget& w) {
         // The text holds a line break, so it needs at least two lines, and the height of 20 does
         // not hold them.
         auto* label = new QLabel("Total Penalty Pay\n$1,411.95", &w);
         label->setWordWrap(true);
         label->setGeometry(10, 10, 60, 20);
       },
       "clipped: QLabel \"Total Penalty Pay"},
      {"row too low to use", [](QWidget& w) { (new QLineEdit("12-345-1", &w))->setGeometry(10, 10, 200, 4); },
       "clipped: QLineEdit \"12-345-1\""},
      {"off the right edge", [](QWidget& w) { (new QPushButton("&Search", &w))->setGeometry(350, 10, 120, 30); },
       "off the window: QPushButton \"&Search\""},
      {"over another",
       [](QWidget& w) {
         (new QLabel("Tax Bill Comments:", &w))->setGeometry(10, 10, 200, 24);
         (new QPushButton("&Edit", &w))->setGeometry(150, 5, 100, 30);
       },
       "overlaps: QPushButton \"&Edit\" and QLabel \"Tax Bill Comments:\""},
      {"money column too narrow",
       [](QWidget& w) {
         auto* list = new QTreeWidget(&w);
         list->setGeometry(0, 0, 400, 200);
         list->setHeaderLabels({"Due", "Payment"});
         // The list has room to spare at 400 pixels; it is this column that cuts the amount.
         list->setColumnWidth(0, 50);
         (new QTreeWidgetItem(list))->setText(0, "$1,411.95");
       },
       "column: QTreeWidget \"Due\" cell \"$1,411.95\""},
      {"payment column past the list's edge",
       [](QWidget& w) {
         // The first column takes 250 of the list's 300 pixels, which leaves the payment at most
         // 50.
         QTreeWidget* list = List(w, {"Owner Name", "Payment"}, 250, false);
         (new QTreeWidgetItem(list))->setText(1, "$1,411.95");
       },
       "column: QTreeWidget \"Payment\" past the list's edge"},
      {"long name over two lines of a wrapping list",
       [](QWidget& w) {
         QTreeWidget* list = List(w, {"Owner Name"}, 200, true);
         auto* row = new QTreeWidgetItem(list);
         row->setText(0, LongName);
         // Three text lines of height, taken from the font, give the wrapped name its room. The
         // next case leaves this hint out.
         row->setSizeHint(0, QSize(200, 3 * list->fontMetrics().height()));
       },
       ""},
      {"long name in a row one line high",
       [](QWidget& w) { (new QTreeWidgetItem(List(w, {"Owner Name"}, 200, true)))->setText(0, LongName); },
       "column: QTreeWidget \"Owner Name\" cell"},
  };
  for (const Case& c : cases) {
    QWidget window;
    // The right edge case rests on this width: its button runs from 350 to 470, 70 pixels too far.
    window.resize(400, 300);
    c.build(window);
    // Shown after building, because children added to a visible window stay hidden until shown
    // themselves.
    ShowActive(&window);
    const std::vector<std::string> faults = LayoutFaults(&window);
    if (!*c.found) {
      EXPECT_TRUE(faults.empty()) << c.name << ": " << (faults.empty() ? "" : faults[0]);
      continue;
    }
    // The count must be right before faults[0] is read below; a mismatch ends the whole test, not
    // just this case.
    ASSERT_EQ(faults.size(), 1u) << c.name << (faults.empty() ? "" : ": " + faults[0] + " ...");
    // rfind from position 0 can match nowhere but at the start, so an expected text may stop
    // early, as the last one does after "cell".
    EXPECT_EQ(faults[0].rfind(c.found, 0), 0u) << c.name << ": " << faults[0];
  }
}

}  // namespace
