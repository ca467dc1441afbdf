/*
 * Checks that opening the clipboard is retried for one error message only, and that text set
 * through Qt reads back through the program's own clipboard object. The retry test passes in an
 * open function that fails a set number of times, so it counts tries without touching the system
 * clipboard.
 */
#include "ui/widgets/clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "support/ui/widgets/qt_test_support.h"

namespace {

TEST(Clipboard, OnlyABusyClipboardIsTriedAgain) {
  const struct {
    const char* name;
    int retries;
    int failures;
    const char* error;
    bool opened;
    int tries;
    bool throws;
  } cases[] = {
      {"opens at the fourth try", 10, 3, "Cannot open clipboard", true, 4, false},
      {"gives up quietly", 2, 5, "Cannot open clipboard", false, 3, false},
      {"no retries", 0, 1, "Cannot open clipboard", false, 1, false},
      {"any case", 10, 1, "cannot open CLIPBOARD", true, 2, false},
      {"another error passes", 10, 1, "Access denied", false, 1, true},
      {"only the exact message", 10, 1, "Cannot open clipboard.", false, 1, true},
  };
  // The first try is not a retry: 2 retries against 5 failures make 3 tries and then false, while
  // 10 retries against 3 failures succeed at try 4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int tries = 0;
    const auto open = [&] {
      if (++tries <= c.failures) throw EClipboardError(c.error);
    };
    if (c.throws) {
      EXPECT_THROW(TryOpenClipboard(c.retries, open), EClipboardError);
    } else {
      EXPECT_EQ(TryOpenClipboard(c.retries, open), c.opened);
    }
    EXPECT_EQ(tries, c.tries);
  }
}

TEST(Clipboard, TheProgramClipboardReadsTheSystemText) {
  QGuiApplication::clipboard()->setText(QStringLiteral("$1,234.50"));
  ASSERT_TRUE(TryOpenClipboard(10));
  EXPECT_TRUE(Clipboard().IsOpen());
  EXPECT_EQ(Clipboard().AsText(), "$1,234.50");
  Clipboard().Close();
  EXPECT_FALSE(Clipboard().IsOpen());
}

}  // namespace
