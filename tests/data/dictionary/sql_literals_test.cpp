/*
 * Turns typed values into the literals that go into SQL text and compares them character by
 * character. A table pairs a deferred renderer call with its exact expected text, and one test
 * runs through it; two more cover a long memo and a machine locale with a decimal comma. The
 * width, quoting and format depend on the domain whose renderer is called, so the same value can
 * give different text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/dictionary/domain_renderers.h"
#include "support/locale/comma_decimal_locale.h"

namespace {

// The renderers take different argument types, so each call is wrapped in a function without
// arguments. It runs inside the test, where a failure is reported under the label in `what`.
struct RenderCase {
  const char* what;
  std::function<std::string()> render;
  // Holds its own length because some results contain a NUL: NullString renders as three
  // characters, a quote, the NUL and a quote.
  std::string expected;
};

// The time of day is there to be dropped by the date renderer and kept by the date-time one.
const TDateTime NewYearsEveAfternoon = EncodeDateTime(2005, 12, 31, 14, 30, 0, 0);

// One or more cases of every kind of renderer.
const RenderCase kRenderCases[] = {
    {"text with a quote", [] { return TSysparcelnbrDomain_AsSqlString("A'B"); }, "'A''B'"},
    {"text of one quote", [] { return TSysparcelnbrDomain_AsSqlString("'"); }, "''''"},
    {"empty text", [] { return TSysparcelnbrDomain_AsSqlString(""); }, "''"},
    {"text cut to width 3", [] { return TSystaxperiodDomain_AsSqlString("W051"); }, "'W05'"},
    {"text cut before quoting", [] { return TSystaxperiodDomain_AsSqlString("ab''"); }, "'ab'''"},
    {"wide text cut to 25", [] { return TSysparcelnbrDomain_AsSqlString("12-34-567-890-123-456-789-XYZ"); },
     "'12-34-567-890-123-456-789'"},
    {"control characters pass", [] { return TSysdescriptionDomain_AsSqlString(std::string("a\0b\n", 4)); },
     std::string("'a\0b\n'", 6)},
    {"NullString is not NULL", [] { return TSysdescriptionDomain_AsSqlString(NullString); }, std::string("'\0'", 3)},
    {"memo", [] { return TSysmemoDomain_AsSqlString("it's"); }, "'it''s'"},
    {"int32 negative", [] { return TSysidDomain_AsSqlString(-5); }, "-5"},
    {"int32 zero", [] { return TSysyearDomain_AsSqlString(0); }, "0"},
    {"NullInteger is not NULL", [] { return TSysidDomain_AsSqlString(NullInteger); }, "-2147483647"},
    {"int16", [] { return TSyscountyDomain_AsSqlString(-32768); }, "-32768"},
    {"int64", [] { return TSyEvtIdDomain_AsSqlString(9007199254740993LL); }, "9007199254740993"},
    {"currency five cents", [] { return TSysmoneyDomain_AsSqlString(Currency::FromRaw(500)); }, "0.05"},
    {"currency 1250", [] { return TSysmoneyDomain_AsSqlString(Currency::FromUnits(1250)); }, "1250"},
    {"currency -0.0001", [] { return TSysmoneyDomain_AsSqlString(Currency::FromRaw(-1)); }, "-0.0001"},
    {"currency -3.5", [] { return TSysrateDomain_AsSqlString(Currency::FromParts(-3, -5000)); }, "-3.5"},
    {"number with a fraction", [] { return TSyseqfactorDomain_AsSqlString(1.25); }, "1.25"},
    {"number whole", [] { return TTaxesMillagerateDomain_AsSqlString(-42.0); }, "-42"},
    {"number 15 significant digits", [] { return TSyseqfactorDomain_AsSqlString(0.1 + 0.2); }, "0.3"},
    {"number small", [] { return TSyseqfactorDomain_AsSqlString(0.0001); }, "0.0001"},
    {"number below 0.00001", [] { return TSyseqfactorDomain_AsSqlString(0.0000015); }, "1.5E-6"},
    {"number of 15 integer digits", [] { return TSyseqfactorDomain_AsSqlString(123456789012345.0); },
     "123456789012345"},
    {"number of 16 integer digits", [] { return TSyseqfactorDomain_AsSqlString(1e20); }, "1E20"},
    {"date drops the time", [] { return TSysdateDomain_AsSqlString(NewYearsEveAfternoon); }, "'2005-12-31'"},
    {"date before 1899", [] { return TSysdateDomain_AsSqlString(EncodeDate(1850, 7, 4)); }, "'1850-07-04'"},
    {"NullDate is not NULL", [] { return TSysdateDomain_AsSqlString(NullDate); }, "'0100-01-01'"},
    {"date-time", [] { return TSysdatetimeDomain_AsSqlString(NewYearsEveAfternoon); }, "'2005-12-31 14:30:00'"},
    {"date-time drops fractions",
     [] { return TSyEvtStampDomain_AsSqlString(EncodeDateTime(2005, 12, 31, 14, 30, 59, 900)); },
     "'2005-12-31 14:30:59'"},
    {"server time stamp", [] { return TSystimestampDomain_AsSqlString(NewYearsEveAfternoon); }, "current_timestamp"},
    {"server time stamp of NullDate", [] { return TRecordingsReviewdateDomain_AsSqlString(NullDate); },
     "current_timestamp"},
    {"server user", [] { return TSyEvtUserDomain_AsSqlString("someone"); }, "current_user"},
};

// Text is cut first and quoted afterwards: ab'' at width 3 becomes ab', then 'ab'''. The other
// order could split a doubled quote and leave the literal open. Sentinels are rendered as ordinary
// values, NullInteger as -2147483647 and NullDate as '0100-01-01', so a caller who wants NULL must
// decide that before calling.
TEST(DomainRenderers, RenderEveryKindOfLiteral) {
  // Numbers keep 15 significant digits, which turns 0.1 + 0.2 into 0.3, and switch to an exponent
  // for very small or very large values. Money drops trailing zeros: raw 500 is 500 / 10000,
  // written 0.05. The server time and server user renderers ignore their argument.
  for (const RenderCase& c : kRenderCases) EXPECT_EQ(c.render(), c.expected) << c.what;
}

TEST(DomainRenderers, MemoIsNeverCut) {
  const std::string memo(10000, '\'');
  const std::string literal = TSysmemoDomain_AsSqlString(memo);
  // Each of the 10000 quotes is doubled and two enclose the whole: 2 * 10000 + 2.
  EXPECT_EQ(literal.size(), 20002u);
  EXPECT_EQ(literal, "'" + std::string(20000, '\'') + "'");
}

TEST(DomainRenderers, IgnoreTheMachineLocale) {
  // A locale with a decimal comma must not reach SQL text.
  const TCommaDecimalLocale comma;
  // If the comma locale could not be set, the expectations below would hold anyway and prove
  // nothing, so the test stops here with the reason.
  ASSERT_TRUE(comma.Active()) << comma.Problem();
  EXPECT_EQ(TSyseqfactorDomain_AsSqlString(1.25), "1.25");
  // The exponent form is checked separately, since it has a decimal point of its own that a locale
  // could change.
  EXPECT_EQ(TSyseqfactorDomain_AsSqlString(0.0000015), "1.5E-6");
  EXPECT_EQ(TSysmoneyDomain_AsSqlString(Currency::FromRaw(500)), "0.05");
  EXPECT_EQ(TSysrateDomain_AsSqlString(Currency::FromParts(-3, -5000)), "-3.5");
  EXPECT_EQ(TSysdateDomain_AsSqlString(NewYearsEveAfternoon), "'2005-12-31'");
  EXPECT_EQ(TSysdatetimeDomain_AsSqlString(NewYearsEveAfternoon), "'2005-12-31 14:30:00'");
}

}  // namespace
