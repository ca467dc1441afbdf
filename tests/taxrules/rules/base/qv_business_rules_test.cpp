/*
 * Checks two small building blocks: a rules object that works on a row it does not own and passes
 * questions to an optional handler, and a value that holds either a tax unit or a village and
 * reports its changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/models/all_prefixed_table_rows.h"
#include "taxrules/rules/base/qv_business_rules.h"
#include "taxrules/rules/taxunits/vns_tax_unit_village.h"

namespace {

TEST(QVBusinessRulesTest, ForwardQuestionAnswersZeroWithoutAHandlerAndTheHandlersAnswerWithOne) {
  TQVBusinessRules rules(nullptr);
  EXPECT_EQ(rules.Model, nullptr);
  // Starting from 6 shows that the call itself writes the 0.
  int answer = 6;
  rules.ForwardQuestion(&rules, "Continue?", answer, TMsgDlgButtons{});
  EXPECT_EQ(answer, 0);

  std::string asked;
  rules.OnForwardedQuestion = [&asked](void*, const std::string& question, int& reply, TMsgDlgButtons) {
    asked = question;
    reply = 7;
  };
  rules.ForwardQuestion(&rules, "Continue?", answer, TMsgDlgButtons{});
  EXPECT_EQ(answer, 7);
  EXPECT_EQ(asked, "Continue?");
}

TEST(QVBusinessRulesTest, TheRowOutlivesItsRules) {
  auto row = std::make_unique<TCustomQvSysoption>();
  {
    // The rules end with this block while the unique_ptr still owns the row. If the rules deleted
    // it, the row would be freed twice.
    TQVBusinessRules rules(row.get());
    EXPECT_EQ(rules.Model, row.get());
    EXPECT_EQ(rules.GetData(), row.get());
  }
  row->SetOptionname("STILL.HERE");
  EXPECT_EQ(row->GetOptionname(), "STILL.HERE");
}

TEST(VNSTaxUnitVillageTest, KindsCodesAndSerializedForms) {
  TVNSTaxUnitVillage empty;
  // The serialized form is Y for a village or N for a unit, followed by the code. With no code at
  // all the value counts as a village.
  EXPECT_TRUE(empty.GetIsVillage());
  EXPECT_EQ(empty.GetSerialized(), "Y");

  TVNSTaxUnitVillage unit("010", "");
  EXPECT_EQ(unit.GetSerialized(), "N010");
  EXPECT_EQ(unit.GetTaxunit(), "010");
  EXPECT_EQ(unit.GetVillagecode(), "");
  EXPECT_EQ(unit.GetColumnName(), "taxunit");

  // When both codes are given, the village wins and the unit is left out of the serialized form.
  TVNSTaxUnitVillage both("010", "020");
  EXPECT_EQ(both.GetSerialized(), "Y020");
  EXPECT_EQ(both.GetColumnName(), "villagecode");

  int changes = 0;
  TVNSTaxUnitVillage holder("y030");
  holder.OnChange = [&changes](TVNSTaxUnitVillage&) { ++changes; };
  EXPECT_TRUE(holder.GetIsVillage());
  holder.SetSerialized("y030");
  holder.SetSerialized(holder.GetSerialized());
  EXPECT_EQ(changes, 1);  // "y030" is not the serialized "Y030"
  holder.SetTaxunit("");
  EXPECT_EQ(changes, 1);  // an empty unit on a village changes nothing
  // This is the second change. Clearing the unit is the third, as the holder is no longer a
  // village.
  holder.SetSerialized("N040");
  holder.SetTaxunit("");
  EXPECT_EQ(holder.GetSerialized(), "N");
  EXPECT_EQ(changes, 3);
}

}  // namespace
