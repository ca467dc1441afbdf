/*
 * Checks how address parts become a map search link: each part is encoded by itself and the parts
 * are then joined with literal commas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mail/mail_hand_off.h"
#include "platform/mail/map_query_link.h"

namespace {

TEST(MapQueryLink, EachPartIsEncodedSoThatNoCharacterChangesTheQuery) {
  EXPECT_EQ(QueryPartEncode("12 Main St"), "12+Main+St");
  EXPECT_EQ(QueryPartEncode("A&B #4 ?x=1"), "A%26B+%234+%3Fx%3D1");
  EXPECT_EQ(MapQueryLink("https://maps.example/?q=", {"12 Main St", "Lansing", "MI 48933"}),
            "https://maps.example/?q=12+Main+St,Lansing,MI+48933");
  // Empty and blank parts disappear together with their comma.
  EXPECT_EQ(MapQueryLink("base:", {"", "Lansing", " "}), "base:Lansing");
  // Street and city are trimmed, the state-and-zip part keeps its blanks.
  EXPECT_EQ(MapQueryLink("base:", {" 12 Main St ", " Lansing ", " MI 48933 "}), "base:12+Main+St,Lansing,+MI+48933+");

  std::vector<std::string> opened;
  SetMailLinkOpener([&](const std::string& link) { opened.push_back(link); });
  BrowseToGoogleMap({"1 Elm", "Flint", "MI"});
  // The lambda refers to the local list above, so the opener is cleared before that list goes
  // away.
  SetMailLinkOpener({});
  EXPECT_EQ(opened, (std::vector<std::string>{std::string(DefaultMapQuery) + "1+Elm,Flint,MI"}));
}

}  // namespace
