/*
 * Checks that a string holder copies a list given to it but hands out its own list for direct
 * change, and that the holders of the data module start out alike.
 */
#include "ground/values/string_holder.h"

#include <gtest/gtest.h>

#include "ground/values/str_holder_data_module.h"
#include "string_list_lines.h"

namespace {

TEST(StringHolder, CopiesListsInAndHandsItsOwnOut) {
  TQorStringHolder holder;
  holder.SetSorted(true);
  TStringList source{"b=2", "a=1"};
  // The object belongs to the line, not the position: sorting moves b=2 to index 1, and 7 moves
  // with it.
  source.SetObject(0, 7);
  holder.SetStrings(source);
  EXPECT_EQ(Lines(holder.GetStrings()), (std::vector<std::string>{"a=1", "b=2"}));
  EXPECT_EQ(std::any_cast<int>(holder.GetStrings().Objects(1)), 7);
  EXPECT_TRUE(holder.GetSorted());

  // A later change to the source must not reach the holder.
  source.Add("c=3");
  EXPECT_EQ(holder.GetStrings().Count(), 2);
  // Adding through the returned reference changes the holder itself, and its sorting puts the line
  // first.
  holder.GetStrings().Add("0=zero");
  EXPECT_EQ(holder.GetStrings()[0], "0=zero");
}

TEST(StringHolder, DataModuleListsStartEmptyUnsortedIgnoringDuplicates) {
  TQorStrHolderDataModule module;
  for (TQorStringHolder* holder : {&module.RolesStrHolder, &module.UsersStrHolder, &module.PathsStrHolder,
                                   &module.ServersStrHolder, &module.OptionsStrHolder}) {
    EXPECT_EQ(holder->GetStrings().Count(), 0);
    EXPECT_FALSE(holder->GetSorted());
    EXPECT_EQ(holder->GetDuplicates(), dupIgnore);
  }
}

}  // namespace
