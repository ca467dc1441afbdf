/*
 * Runs the tax roll type rules against a test database. LoadDataToMemTable reads the table into
 * memory and fills two parallel lists, codes and display texts. Current selects an entry, and Mode
 * decides whether LoadData and SaveData deal with that entry or with a new one. Additions, edits
 * and deletions stay in memory until SaveDataFrommemTable writes them together, which is why the
 * tests compare the stored table before and after that call. One test reads the row class by
 * property name instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "ground/values/qor_typinfo.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxperiods/rules/tax_period_row_classes.h"
#include "taxperiods/rules/tax_roll_types.h"

namespace {

// ADV built in, DNR used by a class, LSE free.
class TaxRollTypesRulesTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    AddType("ADV", "Ad Valorem", "Y");
    AddType("DNR", "Natural Resources", "N");
    AddType("LSE", "Leased", "N");
    Commit("insert into CLASSES (PROPERTYCLASS, CLASSDESC, TAXROLLCODE) values ('701', 'Forest', 'DNR')");
    // Loaded last, because the rules work on the copy in memory: a type added to the table after
    // this call is not in codes or display.
    rules.LoadDataToMemTable(codes, display);
  }
  void AddType(const char* code, const char* description, const char* inherent) {
    // The values are pasted into the statement, so a code or description passed here must not
    // contain a quote.
    Commit(std::string("insert into TAXROLLTYPES (TAXROLLCODE, DESCRIPTION, ALLOWLEASE, INHERENTYN, "
                       "CERTIFICATEREQUIRED) values ('") +
           code + "', '" + description + "', 'N', '" + inherent + "', 'N')");
  }
  std::string Stored() {
    // Gives one text for the whole table, with the flags in the order lease, inherent,
    // certificate: "ADV:Ad Valorem:NYN" is a built-in type. The inner select sorts by code,
    // because list itself does not sort. An empty table gives null and so an empty text.
    return Lookup("select list(TAXROLLCODE || ':' || DESCRIPTION || ':' || ALLOWLEASE || INHERENTYN || "
                  "CERTIFICATEREQUIRED, ',') from (select * from TAXROLLTYPES order by TAXROLLCODE)")
        .value_or("");
  }
  static std::string Joined(const std::vector<std::string>& messages) {
    std::string text;
    for (const std::string& message : messages) text += (text.empty() ? "" : "|") + message;
    return text;
  }

  TTblTaxRollTypesBusinessRules rules;
  // Parallel lists: the same index is the same type in both, and Delete shortens both.
  std::vector<std::string> codes, display;
};

TEST_F(TaxRollTypesRulesTest, LoadsEveryTypeByCodeWithItsListText) {
  EXPECT_EQ(codes, (std::vector<std::string>{"ADV", "DNR", "LSE"}));
  EXPECT_EQ(display[1], "DNR - Natural Resources");
  EXPECT_EQ(rules.Current, 0);
  EXPECT_EQ(rules.LoadData().TaxRollCode, "ADV");
  // The Y in INHERENTYN is what bars editing; LSE at index 2 carries N and may be edited.
  EXPECT_FALSE(rules.CanEdit()) << "ADV is built in";
  rules.Current = 2;
  EXPECT_TRUE(rules.CanEdit());
  // Current still stands on LSE, but add mode takes precedence over it.
  rules.Mode = TTblTaxRollTypesBusinessRules::mAdd;
  EXPECT_EQ(rules.LoadData().TaxRollCode, "") << "adding shows a blank entry";
}

// The storage hands out the business row, whose properties the panel reads by
// name: the flags, the Boolean certificate view and the read-only list text.
TEST_F(TaxRollTypesRulesTest, TheRowModelPublishesItsPropertiesByName) {
  // Registered before the page is created, since the cast below expects rows of the registered
  // class.
  RegisterTaxPeriodRowClasses(Store());
  AddType("PLT", "Natural Resources and State Forest Lands", "N");
  TTaxrolltypes* rows = Store().TTaxrolltypes_ByCreateFirstPage(10, "TAXROLLCODE = 'PLT'", "TaxRollCode");
  ASSERT_EQ(rows->Count(), 1);
  auto* row = dynamic_cast<TTblTaxRollTypes*>(rows->GetItem(0));
  ASSERT_NE(row, nullptr) << "the registered row class";
  // The lookup ignores case: the property is published as "Taxrollcode", as the list of names at
  // the end shows.
  EXPECT_EQ(GetPropAsString(row, GetPropInfo(*row, "TaxRollCode"), false), "PLT");
  EXPECT_EQ(GetPropAsString(row, GetPropInfo(*row, "AllowLease"), false), "N");
  EXPECT_EQ(GetPropAsString(row, GetPropInfo(*row, "InherentYn"), false), "N");
  EXPECT_EQ(GetPropAsString(row, GetPropInfo(*row, "CertificaterequiredYnBool"), false), "False");
  EXPECT_EQ(GetPropAsString(row, GetPropInfo(*row, "CodeandDescription"), false),
            "PLT - Natural Resources and State Forest Lands");
  // "PLT - " and 45 characters would make 51; the text is cut to 46. The 40-character description
  // above fills those 46 exactly and is shown whole.
  EXPECT_EQ(TTblTaxRollTypes::CodeandDescriptionOf("PLT", std::string(45, 'x')).size(), 46u);
  EXPECT_THROW(SetPropValue(*row, "CodeandDescription", Variant(std::string("X"))), EPropertyError);
  // The Boolean property has no value of its own: writing it sets the certificate flag to Y or N.
  SetPropFromVariant(*row, "CertificaterequiredYnBool", Variant(true));
  EXPECT_EQ(row->GetCertificaterequired(), "Y");
  row->SetCertificaterequiredYnBool(false);
  EXPECT_EQ(row->GetCertificaterequired(), "N");
  std::vector<std::string> names;
  for (const TPropInfo* property : row->PropTable().Properties()) names.emplace_back(property->Name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"Taxrollcode", "Description", "Allowlease", "Inherentyn", "Certificaterequired",
                                      "CertificaterequiredYnBool", "CodeandDescription"}));
}

TEST_F(TaxRollTypesRulesTest, SaveChecksGiveTheirMessagesInOrder) {
  using R = TTblTaxRollTypesBusinessRules;
  // The code check applies to adding only, as an edited type would otherwise clash with itself. It
  // compares case exactly, so "dnr" is free beside DNR. Blanks count as empty, and a missing
  // description is reported after any complaint about the code.
  const struct {
    R::TMode mode;
    const char* code;
    const char* description;
    const char* messages;
  } cases[] = {
      {R::mAdd, "DNR", "Again", "This Tax Roll Code is already defined.  Please enter a different tax roll code."},
      {R::mAdd, "dnr", "Other case", ""},
      {R::mAdd, " ", "  ",
       "You must enter a tax roll code before you may save this record.|"
       "You must enter a Tax Roll Type description before you may save this record."},
      {R::mAdd, "LSE", "",
       "This Tax Roll Code is already defined.  Please enter a different tax roll code.|"
       "You must enter a Tax Roll Type description before you may save this record."},
      {R::mEdit, "DNR", "Editing never checks the code", ""},
      {R::mEdit, "DNR", "", "You must enter a Tax Roll Type description before you may save this record."},
  };
  for (const auto& c : cases) {
    rules.Mode = c.mode;
    // CanSave has to start its messages afresh on each call: one rules object serves all the
    // cases, and the second expects none right after the first has left one.
    EXPECT_EQ(rules.CanSave(c.code, c.description), std::string(c.messages).empty()) << c.code << c.description;
    EXPECT_EQ(Joined(rules.Messages), c.messages) << c.code << c.description;
  }
}

TEST_F(TaxRollTypesRulesTest, ATypeAClassUsesCannotBeDeletedButABuiltInOneCan) {
  std::string message;
  EXPECT_FALSE(rules.CanDelete("DNR", message));
  EXPECT_EQ(message, "Cannot delete: TaxRollCode is referenced in classes table.");
  // Emptied here so that the last expectation shows that a permitted deletion leaves the message
  // alone.
  message.clear();
  EXPECT_TRUE(rules.CanDelete("ADV", message)) << "the guard looks only at the classes";
  EXPECT_TRUE(rules.CanDelete("D'X", message)) << "the code is bound, never pasted";
  EXPECT_EQ(message, "");
}

TEST_F(TaxRollTypesRulesTest, DeletionsAndChangesReachTheTableInOneCommit) {
  rules.Delete("LSE", codes, display);
  EXPECT_EQ(codes, (std::vector<std::string>{"ADV", "DNR"}));
  EXPECT_EQ(display.size(), 2u);
  // With LSE gone, index 1 is DNR, the entry that the edit below replaces.
  rules.Current = 1;
  rules.Mode = TTblTaxRollTypesBusinessRules::mEdit;
  // The third member goes to the certificate flag and the fourth to the lease flag: TIF below,
  // with false and true, is stored as YNN. The inherent flag is not passed; it stays as it was on
  // an edit and is N on a new type.
  rules.SaveData({"DNR", "Natural Resources PILT", true, true});
  rules.Mode = TTblTaxRollTypesBusinessRules::mAdd;
  rules.SaveData({"TIF", "Tax Increment", false, true});
  EXPECT_EQ(Stored(), "ADV:Ad Valorem:NYN,DNR:Natural Resources:NNN,LSE:Leased:NNN") << "nothing written yet";
  rules.SaveDataFrommemTable();
  EXPECT_EQ(Stored(), "ADV:Ad Valorem:NYN,DNR:Natural Resources PILT:YNY,TIF:Tax Increment:YNN");
}

TEST_F(TaxRollTypesRulesTest, AFailedWriteStoresNothing) {
  Commit("create exception E_ROLL_TYPE_TEST 'refused'");
  // Only the insert of BAD is refused, so the deletion and the edit pending beside it would
  // succeed by themselves.
  Commit("create trigger ROLL_TYPE_TEST for TAXROLLTYPES before insert as begin "
         "if (new.TAXROLLCODE = 'BAD') then exception E_ROLL_TYPE_TEST; end");
  rules.Delete("LSE", codes, display);
  rules.Current = 0;
  rules.Mode = TTblTaxRollTypesBusinessRules::mEdit;
  rules.SaveData({"ADV", "Changed", false, false});
  rules.Mode = TTblTaxRollTypesBusinessRules::mAdd;
  rules.SaveData({"BAD", "Refused by the database", false, false});
  EXPECT_ANY_THROW(rules.SaveDataFrommemTable());
  // The refused insert takes the other two changes with it: LSE is still there and ADV keeps its
  // description.
  EXPECT_EQ(Stored(), "ADV:Ad Valorem:NYN,DNR:Natural Resources:NNN,LSE:Leased:NNN");
}

}  // namespace
