/*
 * Pins small system helpers: a two-way value pick, path tests and cleaning, the hint shown for a
 * full disk, and the program code taken from an executable's name.
 */
#include "ground/values/qor_sys_utils.h"

#include <gtest/gtest.h>

namespace {

TEST(QorSysUtils, IIfPicksByCondition) {
  EXPECT_EQ(IIf(true, std::string("yes"), std::string("no")), "yes");
  EXPECT_EQ(IIf(false, 1, 2), 2);
  EXPECT_EQ(IIf(true, 1.5, 2.5), 1.5);
}

TEST(QorSysUtils, PathHelpers) {
  const struct {
    const char* path;
    bool unc;
  } uncCases[] = {{R"(\\srv\share)", true}, {"//srv/share", true}, {R"(\/srv)", false}, {"/srv", false}, {"", false}};
  for (const auto& c : uncCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IsUNCPath(c.path), c.unc);
  }
  EXPECT_EQ(ConvertToValidPathName("a<b>c:d\"e/f\\g|h?i*j"), "abcdefghij");
  // Tab and 0x1F are dropped, while 0x7F stays.
  EXPECT_EQ(ConvertToValidPathName("tab\there\x1f.jpg\x7f"), std::string("tabhere.jpg\x7f"));
  // The explicit length 8 carries the embedded NUL into the string; it survives the cleaning.
  EXPECT_EQ(ConvertToValidPathName(std::string("nul\0kept", 8)), std::string("nul\0kept", 8));
}

TEST(QorSysUtils, LowDiskSpaceHintNeedsBothSortFileWords) {
  // The hint needs both phrases, in whatever letter case; one alone gives empty text.
  const struct {
    const char* message;
    const char* hint;
  } cases[] = {
      {"I/O error for file \"/tmp/fb_sort_x1\"", "Your hard disk may be out of space."},
      {"i/o ERROR FOR FILE fb_SORT", "Your hard disk may be out of space."},
      {"I/O error for file \"tax.fdb\"", ""},
      {"fb_sort", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(TestForLowHardDriveSpace(c.message), c.hint);
  }
}

TEST(QorSysUtils, AppCodeIsTheLowerCasedProgramName) {
  EXPECT_EQ(GetAppCodeFromExeName("/opt/mavrel/bin/QV"), "qv");
  EXPECT_EQ(GetAppCodeFromExeName("/opt/mavrel/VNSWebExp.exe"), "vnswebexp");
  // Without an argument the running program's name is used, so renaming the test binary breaks
  // this line.
  EXPECT_EQ(GetAppCodeFromExeName(), "ground_values_tests");
  EXPECT_FALSE(CopyrightTextIs().empty());
}

}  // namespace
