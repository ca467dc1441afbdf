/*
 * Pins the domain catalogue from three sides: the C++ type behind a domain name, checked while
 * compiling; totals over the whole catalogue by base type, width, renderer and validator; and the
 * full description of a few chosen domains. The totals catch a domain that is lost, added or
 * reclassified, but not which one it was, and two opposite changes can cancel out. The single
 * cases then tie particular names to particular answers.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>

#include "data/dictionary/domain_catalogue.h"
#include "data/dictionary/domains.h"

namespace {

// The types a handful of domains must alias.
static_assert(std::is_same_v<TSysparcelnbrDomain, std::string>);
// These checks stop the build rather than fail a test, so code that relies on a domain's type or
// width cannot compile against a changed one.
static_assert(TSysparcelnbrDomain_Width == 25);
static_assert(TSystaxperiodDomain_Width == 3);
static_assert(std::is_same_v<TSysmoneyDomain, Currency>);
static_assert(std::is_same_v<TSysidDomain, int32_t>);
static_assert(std::is_same_v<TSyscountyDomain, int16_t>);
static_assert(std::is_same_v<TSyEvtIdDomain, int64_t>);
static_assert(std::is_same_v<TSysdateDomain, TDateTime>);
static_assert(std::is_same_v<TSyseqfactorDomain, double>);
static_assert(std::is_same_v<TSysmemoDomain, std::string>);

// Tallies the catalogue by whatever key the function picks. A key that no domain has gets no
// entry, so comparing whole maps also fails on a kind that is unexpected or has vanished. Callers
// name Key themselves because it cannot be deduced from a lambda.
template <typename Key>
std::map<Key, int> CountBy(Key (*key)(const TDomainInfo&)) {
  std::map<Key, int> counts;
  for (const TDomainInfo& domain : DomainCatalogue()) ++counts[key(domain)];
  return counts;
}

TEST(DomainCatalogue, HoldsEveryDomainWithItsBaseType) {
  EXPECT_EQ(DomainCatalogue().size(), 530u);
  // The counts add up to the 530 above: 381 + 18 + 36 + 8 + 1 + 72 + 12 + 2. A new domain changes
  // the size, one of these entries and the totals in the tests below.
  const std::map<TDomainBaseType, int> expected = {
      {TDomainBaseType::Text, 381},    {TDomainBaseType::Memo, 18},  {TDomainBaseType::Int32, 36},
      {TDomainBaseType::Int16, 8},     {TDomainBaseType::Int64, 1},  {TDomainBaseType::Currency, 72},
      {TDomainBaseType::Datetime, 12}, {TDomainBaseType::Number, 2},
  };
  EXPECT_EQ(CountBy<TDomainBaseType>([](const TDomainInfo& d) { return d.BaseType; }), expected);
}

TEST(DomainCatalogue, TextDomainsHaveTheirWidths) {
  // Width -> number of text domains of that width.
  const std::map<int, int> expected = {
      {0, 5},   {1, 59}, {2, 20}, {3, 25},  {4, 4},   {5, 34},  {6, 1},   {7, 1},   {8, 11},
      {10, 21}, {11, 1}, {13, 2}, {15, 20}, {20, 4},  {25, 15}, {30, 52}, {31, 1},  {34, 2},
      {35, 10}, {36, 4}, {38, 6}, {40, 43}, {43, 3},  {50, 6},  {53, 1},  {60, 10}, {63, 1},
      {64, 2},  {76, 2}, {80, 6}, {100, 1}, {127, 1}, {135, 2}, {200, 1}, {255, 4},
  };
  // The expected widths add up to 381, the number of text domains in the previous test.
  std::map<int, int> widths;
  for (const TDomainInfo& domain : DomainCatalogue()) {
    if (domain.BaseType == TDomainBaseType::Text) {
      ++widths[domain.Width];
    } else {
      // Only text has a width, and -1 marks its absence. Zero will not do for that, as five text
      // domains have the width 0.
      EXPECT_EQ(domain.Width, -1) << domain.Name;
    }
  }
  EXPECT_EQ(widths, expected);
}

TEST(DomainCatalogue, CountsRenderersAndValidators) {
  const std::map<TSqlLiteralKind, int> renderers = {
      {TSqlLiteralKind::None, 366},      {TSqlLiteralKind::Text, 124},   {TSqlLiteralKind::Memo, 6},
      {TSqlLiteralKind::Integer, 17},    {TSqlLiteralKind::Currency, 9}, {TSqlLiteralKind::Number, 2},
      {TSqlLiteralKind::Date, 1},        {TSqlLiteralKind::Datetime, 2}, {TSqlLiteralKind::CurrentTimestamp, 2},
      {TSqlLiteralKind::CurrentUser, 1},
  };
  EXPECT_EQ(CountBy<TSqlLiteralKind>([](const TDomainInfo& d) { return d.SqlLiteral; }), renderers);
  // The 21 list domains here are the same number that the validator tests expect in their own
  // table, so a new list validator needs a row there as well.
  const std::map<TDomainCheck, int> checks = {
      {TDomainCheck::None, 12}, {TDomainCheck::AcceptAny, 497}, {TDomainCheck::AllowedList, 21}};
  EXPECT_EQ(CountBy<TDomainCheck>([](const TDomainInfo& d) { return d.Check; }), checks);
}

TEST(DomainCatalogue, DescribesSingleDomains) {
  struct Case {
    const char* name;
    TDomainBaseType type;
    int width;
    TSqlLiteralKind sql;
    TDomainCheck check;
  };
  // The rows are picked for unlike combinations: the same base type with different renderers, as
  // in the three Datetime rows, or Text of width 25 with and without a renderer and a validator.
  const Case cases[] = {
      {"TSysparcelnbrDomain", TDomainBaseType::Text, 25, TSqlLiteralKind::Text, TDomainCheck::AcceptAny},
      {"TSysoptionsNameDomain", TDomainBaseType::Text, 50, TSqlLiteralKind::Text, TDomainCheck::None},
      {"TSysrequiredynDomain", TDomainBaseType::Text, 1, TSqlLiteralKind::Text, TDomainCheck::AllowedList},
      {"TSyEvtUserDomain", TDomainBaseType::Text, 30, TSqlLiteralKind::CurrentUser, TDomainCheck::AcceptAny},
      {"TSyEvtIdDomain", TDomainBaseType::Int64, -1, TSqlLiteralKind::Integer, TDomainCheck::AcceptAny},
      {"TSysdateDomain", TDomainBaseType::Datetime, -1, TSqlLiteralKind::Date, TDomainCheck::AcceptAny},
      {"TRecordingsReviewdateDomain", TDomainBaseType::Datetime, -1, TSqlLiteralKind::CurrentTimestamp,
       TDomainCheck::AcceptAny},
      {"TWgDenialRecalcitemsParcelnbrDomain", TDomainBaseType::Text, 25, TSqlLiteralKind::None, TDomainCheck::None},
      {"TViewDistinctstreetsQuadrantDomain", TDomainBaseType::Text, 0, TSqlLiteralKind::None, TDomainCheck::AcceptAny},
      {"TTaxesMillagerateDomain", TDomainBaseType::Number, -1, TSqlLiteralKind::Number, TDomainCheck::AcceptAny},
  };
  for (const Case& c : cases) {
    const TDomainInfo* domain = FindDomainInfo(c.name);
    // An assertion, not an expectation, because the pointer is dereferenced in the next lines.
    ASSERT_NE(domain, nullptr) << c.name;
    EXPECT_EQ(domain->BaseType, c.type) << c.name;
    EXPECT_EQ(domain->Width, c.width) << c.name;
    EXPECT_EQ(domain->SqlLiteral, c.sql) << c.name;
    EXPECT_EQ(domain->Check, c.check) << c.name;
  }
  // The name differs from a known one only in its small "d", so the lookup must be sensitive to
  // case.
  EXPECT_EQ(FindDomainInfo("TSysparcelnbrdomain"), nullptr);
}

}  // namespace
