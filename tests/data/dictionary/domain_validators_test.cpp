/*
 * Checks the two sorts of domain validator: those that compare a value with a fixed list, and
 * those that accept whatever they are given. Both share one contract: a message list passed in is
 * emptied first, a refusal then adds exactly one line with the row attached, and the result is the
 * same without a list. The accepted values come from the catalogue, so validator and catalogue
 * must agree, while the refused ones stand in the table here.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/dictionary/domain_catalogue.h"
#include "data/dictionary/domain_validators.h"
#include "foundation/services/model/custom_model.h"
#include "ground/values/string_list.h"

namespace {

// A concrete row whose address can be passed along with a message. Clone is empty because the
// tests never copy a row.
class TRow : public TCustomModel {
 public:
  void Clone(const TCustomModel&) override {}
};

using TListValidator = bool (*)(const std::string&, const std::string&, TStringList*, const TCustomModel*);

// One list validator with the name that finds its catalogue entry and the caption that its message
// must repeat.
struct ListCase {
  const char* domain;
  TListValidator validate;
  // A std::string, not a const char*, because one row holds NullString, a single NUL character
  // that would turn into an empty text on its way through a C string.
  std::string refused;  // a value just outside the list
  const char* caption;
};

// Every list validator, with a value it must refuse.
const ListCase kListCases[] = {
    {"TDenialsAmnestyDomain", IsValid_TDenialsAmnestyDomain, "a", "Amnesty"},
    {"TDenialsDeniedbyDomain", IsValid_TDenialsDeniedbyDomain, "X", "Deniedby"},
    {"TWgttaxbillApplyfeeDomain", IsValid_TWgttaxbillApplyfeeDomain, "f", "Applystatutoryfee"},
    {"TEpaymentbatchstatusDomain", IsValid_TEpaymentbatchstatusDomain, "", "Batchstatus"},
    {"TEpaymentbatchtypeDomain", IsValid_TEpaymentbatchtypeDomain, "EPAYMENTS", "Batchtype"},
    {"TImpbatchImportoptionDomain", IsValid_TImpbatchImportoptionDomain, "LSI ", "Importoption"},
    {"TImpbatchNewparcelDomain", IsValid_TImpbatchNewparcelDomain, "n", "Importnewparcelsyn"},
    {"TImpbatchPreagimportmavrelDomain", IsValid_TImpbatchPreagimportmavrelDomain, "C", "Preqaagimportmavrel"},
    {"TImpbatchPreagtouseDomain", IsValid_TImpbatchPreagtouseDomain, "I", "Preqaagtouse"},
    {"TImpbatchStatusDomain", IsValid_TImpbatchStatusDomain, "X", "Status"},
    {"TVnsInittypeDomain", IsValid_TVnsInittypeDomain, "r", "Inittype"},
    {"TVnsSplitcombinetypeDomain", IsValid_TVnsSplitcombinetypeDomain, "SC", "Transactiontype"},
    {"TSysrequiredynDomain", IsValid_TSysrequiredynDomain, "y", "Activeyn"},
    {"TSyssourceappDomain", IsValid_TSyssourceappDomain, "Q", "Sourceapp"},
    {"TSystrackingtypeDomain", IsValid_TSystrackingtypeDomain, "p", "Trackingtype"},
    {"TSysParamTypeDomain", IsValid_TSysParamTypeDomain, "Date", "ParamType"},
    {"TSyAllYnDomain", IsValid_TSyAllYnDomain, "Y", "Retainsetcollectfeeyn"},
    {"TSyAthYnDomain", IsValid_TSyAthYnDomain, " ", "Namerequiredyn"},
    {"TSyEvtTypeDomain", IsValid_TSyEvtTypeDomain, NullString, "EntryType"},
    {"TSyPvtchgtypeDomain", IsValid_TSyPvtchgtypeDomain, "nw", "Chgtype"},
    {"TTaxesdistrictsOpDomain", IsValid_TTaxesdistrictsOpDomain, "AO", "Operation"},
};

TEST(ListValidators, AcceptEveryListedValueAndClearTheMessages) {
  int checked = 0;
  for (const ListCase& c : kListCases) {
    const TDomainInfo* domain = FindDomainInfo(c.domain);
    ASSERT_NE(domain, nullptr) << c.domain;
    // With an empty list the loop below would run zero times and the domain would pass untested.
    ASSERT_FALSE(domain->AllowedValues.empty()) << c.domain;
    for (std::string_view allowed : domain->AllowedValues) {
      TStringList messages;
      // Several old lines, so that a validator which removes just one of them is caught.
      messages.Add("older line 1");
      messages.Add("older line 2");
      messages.Add("older line 3");
      EXPECT_TRUE(c.validate(std::string(allowed), c.caption, &messages, nullptr)) << c.domain << " " << allowed;
      EXPECT_TRUE(messages.IsEmpty()) << c.domain;
    }
    ++checked;
  }
  // Guards the table itself: a row dropped from it would otherwise go unnoticed.
  EXPECT_EQ(checked, 21);
}

TEST(ListValidators, RefuseWithOneExactMessage) {
  const TRow row;
  for (const ListCase& c : kListCases) {
    TStringList messages;
    messages.Add("older line");
    // Many refused values are near misses, such as "y" where "Y" is allowed or "LSI " with a
    // trailing blank, so a validator may neither fold case nor trim.
    EXPECT_FALSE(c.validate(c.refused, c.caption, &messages, &row)) << c.domain;
    // The old line has to be gone and the new one present, which makes one, not two. The assertion
    // also protects the index 0 below.
    ASSERT_EQ(messages.Count(), 1) << c.domain;
    EXPECT_EQ(messages[0], "'" + c.refused + "' is not in the list of allowed " + c.caption + " values.");
    // any_cast wants the exact stored type, so the validator must store a const TCustomModel*. A
    // pointer of another type, even to the same row, would throw here.
    EXPECT_EQ(std::any_cast<const TCustomModel*>(messages.Objects(0)), &row);
  }
}

TEST(ListValidators, AnswerWithoutAMessageList) {
  for (const ListCase& c : kListCases) EXPECT_FALSE(c.validate(c.refused, c.caption, nullptr, nullptr)) << c.domain;
  EXPECT_TRUE(IsValid_TSysrequiredynDomain("Y", "Activeyn", nullptr, nullptr));
}

TEST(ListValidators, TheStatusMessageReadsAsWritten) {
  TStringList messages;
  IsValid_TImpbatchStatusDomain("X", "Status", &messages, nullptr);
  ASSERT_EQ(messages.Count(), 1);
  // Spelled out in full, because the test above builds its expectation from pieces and could share
  // a mistake with the validator.
  EXPECT_EQ(messages[0], "'X' is not in the list of allowed Status values.");
}

TEST(ListValidators, PvtchgtypeAllowsTheEmptyText) {
  // Whether an empty text passes depends on the list: this one allows it, while
  // TEpaymentbatchstatusDomain refuses it.
  EXPECT_TRUE(IsValid_TSyPvtchgtypeDomain("", "Chgtype", nullptr, nullptr));
}

TEST(AcceptingValidators, AcceptEveryValueSentinelsIncluded) {
  TStringList messages;
  messages.Add("older line");
  EXPECT_TRUE(IsValid_TSysbooleanDomain("x", "Flag", &messages, nullptr));
  // A validator that accepts everything must still clear old messages, or a caller would show
  // stale ones after a successful check.
  EXPECT_TRUE(messages.IsEmpty());
  // Sentinels count as valid values here, so these validators cannot serve to find a missing
  // value.
  EXPECT_TRUE(IsValid_TSysparcelnbrDomain(NullString, "Parcelnbr", &messages, nullptr));
  EXPECT_TRUE(IsValid_TSysidDomain(NullInteger, "Recordid", &messages, nullptr));
  EXPECT_TRUE(IsValid_TSysmoneyDomain(NullCurrency, "Amount", &messages, nullptr));
  EXPECT_TRUE(IsValid_TSysdateDomain(NullDate, "Asofdate", &messages, nullptr));
  EXPECT_TRUE(IsValid_TSyseqfactorDomain(NullFloat, "Factor", nullptr, nullptr));
  EXPECT_TRUE(messages.IsEmpty());
}

}  // namespace
