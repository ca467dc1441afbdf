/*
 * Checks how a saved window rectangle is fitted onto a screen, and that a window closed at one
 * place opens there again. The first test feeds fixed rectangles to WindowPlaceOnScreen; the
 * second sends a geometry through an options file and takes its expected value from that same
 * function, so it holds whatever screen it runs on.
 */
#include "framework/screens/window_placement.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "foundation/services/options/ini_file.h"
#include "ground/dbtesting/temp_folder.h"

namespace {

// Rectangles are compared as text so that a mismatch prints readably, for example "480,120
// 800x600".
std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

TEST(WindowPlacementTest, ASavedPlaceIsFittedOntoTheScreenItOpensOn) {
  struct Case {
    const char* name;
    QRect saved;
    QRect available;
    QRect expected;
  };
  const QRect laptop(0, 0, 1280, 720);
  const QRect desk(0, 0, 1600, 1000);
  // A null QRect stands for no saved place. On the desk it gives 1280x800 centred: (1600 - 1280) /
  // 2 = 160 and (1000 - 800) / 2 = 100. A place over the edge keeps its size and moves: 1280 - 800
  // = 480, 720 - 600 = 120.
  const Case cases[] = {
      {"first run, small screen: all of it", QRect(), laptop, laptop},
      {"first run, large screen: centred", QRect(), desk, QRect(160, 100, 1280, 800)},
      {"kept as saved", QRect(40, 30, 1200, 650), laptop, QRect(40, 30, 1200, 650)},
      {"saved on a larger screen: shrunk", QRect(100, 50, 1600, 1000), laptop, laptop},
      {"off the right and bottom: moved back", QRect(900, 600, 800, 600), laptop, QRect(480, 120, 800, 600)},
      {"left of the screen: moved back", QRect(-300, -20, 800, 600), QRect(1280, 0, 1600, 1000),
       QRect(1280, 0, 800, 600)},
      {"too small to use: grown", QRect(10, 10, 200, 100), laptop, QRect(10, 10, 640, 480)},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(WindowPlaceOnScreen(c.saved, c.available)), Text(c.expected)) << c.name;
}

TEST(WindowPlacementTest, TheWindowOpensWhereItWasClosed) {
  db::testing::TempFolder folder;
  TIniFile options(folder.File("user.ini"));
  QWidget closed;
  closed.setGeometry(60, 40, 1100, 650);
  SaveWindowPlacement(closed, &options);
  QWidget opened;
  RestoreWindowPlacement(opened, &options);
  const QRect expected = WindowPlaceOnScreen(QRect(60, 40, 1100, 650), opened.screen()->availableGeometry());
  EXPECT_EQ(Text(opened.geometry()), Text(expected));
  EXPECT_FALSE(opened.windowState() & Qt::WindowMaximized);
}

}  // namespace
