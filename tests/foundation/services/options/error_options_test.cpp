/*
 * Checks that the multiple-errors switch is kept in the user options file under Errors and
 * Multiple, and reads as off with no file open or no value written. UserOptionsFile is global, so
 * the test resets it before its folder goes away.
 */
#include "foundation/services/options/error_options.h"

#include <gtest/gtest.h>

#include "foundation/services/options/option_files.h"
#include "support/foundation/services/temp_folder.h"

namespace {

TEST(ErrorOptionsTest, MultipleErrorsFollowTheUserFilesSettingAndDefaultToOff) {
  EXPECT_FALSE(AllowMultipleErrors()) << "no User file open";
  TempFolder folder;
  UserOptionsFile = std::make_unique<TMavrelIniFile>(folder / "user.ini", "Usr");
  EXPECT_FALSE(AllowMultipleErrors());
  SetAllowMultipleErrors(true);
  EXPECT_TRUE(AllowMultipleErrors());
  EXPECT_TRUE(UserOptionsFile->ReadBool("Errors", "Multiple", false));
  SetAllowMultipleErrors(false);
  EXPECT_FALSE(AllowMultipleErrors());
  UserOptionsFile.reset();
}

}  // namespace
