// A trigger's body as the engine keeps it is matched to the scripts' with its
// white space folded: bodies that differ only in blanks match, bodies that
// read differently do not.
#include <gtest/gtest.h>

#include "foundation/services/security/schema_triggers.h"

namespace {

TEST(SchemaTriggersTest, BodiesMatchWhenOnlyTheirBlanksDifferAndNotWhenALineBreakMovesIntoAComment) {
  struct Case {
    const char* script;
    const char* kept;
    bool same;
  } cases[] = {
      {"AS\nBEGIN\n  X = 1;\nEND", "AS\r\nBEGIN\r\n    X = 1;  \r\n\r\nEND\r\n", true},
      {"AS BEGIN X = 1; END", "AS  BEGIN\tX = 1;   END", true},
      // The statement after the comment's line is the comment's once the break goes.
      {"AS\nBEGIN\n  -- checked\n  EXCEPTION E;\nEND", "AS\nBEGIN\n  -- checked  EXCEPTION E;\nEND", false},
      {"AS\nBEGIN\n  -- checked\n  EXCEPTION E;\nEND", "AS\nBEGIN\n  -- checked EXCEPTION E;\n\nEND", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FoldedWhiteSpace(c.script) == FoldedWhiteSpace(c.kept), c.same) << c.kept;
}

}  // namespace
