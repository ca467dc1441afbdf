/*
 * Checks, as whole strings, the where texts a search writes for paging, then the helpers that look
 * through rows already loaded. The text tests call Filter first where its condition becomes part
 * of the result, then pass in a boundary row or one plain value. A paging text is a format
 * template: one %s stays open for a condition on the rows equal to the boundary, and literal
 * percent signs are doubled. The page tests at the end share a short sorted list that the search
 * reaches through Models.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/models/rows/assessmentyear.h"
#include "data/models/rows/parcelnotes.h"
#include "data/models/rows/rzfactorratios.h"
#include "data/models/views/view_parcel_notes.h"
#include "framework/rules/qor_search.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/tdatetime.h"

namespace {

std::unique_ptr<TDefaultParcelnote> Note(const std::string& parcel, int taxYear) {
  auto note = std::make_unique<TDefaultParcelnote>();
  note->SetParcelnbr(parcel);
  note->SetTaxyear(taxYear);
  return note;
}

TEST(QorSearchWhereTest, SortFieldsGiveTheExactWhereTexts) {
  struct Case {
    const char* what;
    bool prior;
    bool keyed;
    const char* sortFields;
    const char* propNames;
    const char* expected;
  };
  const std::string same = "parcelnbr='12-345' and taxyeardsc=2004";
  // Lexicographic order written out: a later parcel passes whatever its year, the same parcel only
  // with a later year. ('12-346', 1990) and ('12-345', 2005) lie after the boundary, ('12-345',
  // 2004) does not.
  const std::string after = "(parcelnbr > '12-345'  or ((parcelnbr = '12-345') and (taxyeardsc > 2004 )))";
  // The left half keeps the slot for rows equal to the boundary and takes later rows outright. The
  // right half repeats the range without a slot, joined to the base filter.
  const std::string twoFields =
      "( (" + same + " and (%s)) or (" + after + ")) and (1=1 and ((" + same + ") or " + after + "))";
  // Going back turns each comparison, and a descending field turns it once more. The ascending
  // parcel becomes <, while the descending year ends up as > again.
  const std::string priorAfter = "(parcelnbr < '12-345'  or ((parcelnbr = '12-345') and (taxyeardsc > 2004 )))";
  const std::string priorDesc =
      "( (" + same + " and (%s)) or (" + priorAfter + ")) and (1=1 and ((" + same + ") or " + priorAfter + "))";
  // The equals stand in the second branch too, so rows equal to the boundary are taken whether or
  // not they meet the slot's condition.
  const std::string keyed = "( (" + same + " and (%s)) or (((" + same + ") or " + after + "))) and (1=1 and ((" + same +
                            ") or " + after + "))";
  const Case cases[] = {
      {"one field", false, false, "parcelnbr", "Parcelnbr",
       "( (parcelnbr='12-345' and (%s)) or ((parcelnbr > '12-345' ))) and (1=1 and ((parcelnbr='12-345') or "
       "(parcelnbr > '12-345' )))"},
      {"two fields", false, false, "parcelnbr,taxyeardsc", "Parcelnbr,Taxyear", twoFields.c_str()},
      {"second descending, prior page", true, false, "parcelnbr,taxyeardsc desc", "Parcelnbr, Taxyear",
       priorDesc.c_str()},
      {"keyed page takes the boundary's equals", false, true, "parcelnbr,taxyeardsc", "Parcelnbr,Taxyear",
       keyed.c_str()},
  };
  TQORSearch search;
  // A blank filter becomes a condition that is always true, so the paging condition can be joined
  // to it with a plain "and".
  search.Filter("  ", "");
  EXPECT_EQ(search.BaseFilter, "1=1");
  const auto boundaryPtr = Note("12-345", 2004);
  const TDefaultParcelnote& boundary = *boundaryPtr;
  for (const Case& c : cases) {
    EXPECT_EQ(search.InternalComputeWhereClause(c.prior, boundary, c.propNames, c.sortFields, c.keyed), c.expected)
        << c.what;
  }
}

TEST(QorSearchWhereTest, ThreeFieldsNestFromTheLastBack) {
  TDefaultRzfactorratio row;
  row.SetPublishedfactor(1);
  row.SetStudyfactor(2);
  row.SetCevfactor(3);
  TQORSearch search;
  search.Filter("", "");
  // Columns and properties pair up by position: a is compared with Publishedfactor, b with
  // Studyfactor, c with Cevfactor. Each deeper level fixes one more leading column, so (1, 2, 4)
  // passes through c > 3 and (1, 3, 0) already through b > 2.
  const std::string where = search.ComputeWhereClause(false, row, "Publishedfactor,Studyfactor,Cevfactor", "a,b,c");
  EXPECT_EQ(where,
            "( (a=1 and b=2 and c=3 and (%s)) or ((a > 1  or ((a = 1) and (b > 2  or ((b = 2) and (c > 3 "
            "))))))) and (1=1 and ((a=1 and b=2 and c=3) or (a > 1  or ((a = 1) and (b > 2  or ((b = 2) and "
            "(c > 3 )))))))");
}

TEST(QorSearchWhereTest, PercentSignsOfFilterAndValuesLeaveOneSlot) {
  TQORSearch search;
  search.Filter("PARCELNBR LIKE 'SMI%'", "");
  const auto boundaryPtr = Note("O'BRIEN 50%", 2004);
  const TDefaultParcelnote& boundary = *boundaryPtr;
  const std::string where = search.ComputeWhereClause(false, boundary, "Parcelnbr", "parcelnbr");
  EXPECT_NE(where.find("'O''BRIEN 50%%'"), std::string::npos) << where;
  EXPECT_NE(where.find("LIKE 'SMI%%'"), std::string::npos) << where;
  std::size_t slots = 0;
  // Reads the text as a formatter would, in pairs that start with a percent sign. In 50%%s the
  // second sign belongs to the first, so the s is no slot; without the extra step below it would
  // be counted.
  for (std::size_t i = 0; i + 1 < where.size(); ++i) {
    if (where[i] == '%' && where[i + 1] == 's') ++slots;
    if (where[i] == '%') ++i;
  }
  EXPECT_EQ(slots, 1u) << where;

  search.AdditionsToWhereClause = " and TEXT LIKE 'A%'";
  // With an empty property list the value itself is compared. One column needs no separate
  // equality in the right half, where >= covers both. The additions go after the last bracket,
  // outside both halves.
  const std::string single = search.ComputeWhereClause(false, Variant(), Variant(std::string("SMI%")), "", "parcelnbr");
  EXPECT_EQ(single,
            "( (parcelnbr = 'SMI%%' and (%s)) or (parcelnbr > 'SMI%%' )) and (PARCELNBR LIKE 'SMI%%' and "
            "(parcelnbr >= 'SMI%%')) and TEXT LIKE 'A%%'");
  search.LastPage("");
  EXPECT_EQ(search.WhereClause, "PARCELNBR LIKE 'SMI%' and TEXT LIKE 'A%'") << "the last page is not formatted again";
}

TEST(QorSearchWhereTest, SingleValueTemplatesByKindOfValue) {
  struct Case {
    Variant value;
    bool prior;
    const char* expected;
  };
  // The kind of value decides the quoting: numbers stand bare, dates and strings are quoted. 0.1 +
  // 0.2 prints 17 significant digits, since 0.3 would name a different double and miss the equal
  // rows.
  const Case cases[] = {
      {Variant(int32_t{2004}), false,
       "( (taxyear = 2004 and (%s)) or (taxyear > 2004 )) and (1=1 and (taxyear >= 2004))"},
      {Variant(int64_t{7}), true, "( (taxyear = 7 and (%s)) or (taxyear < 7 )) and (1=1 and (taxyear <= 7))"},
      {Variant(0.1 + 0.2), false,
       "( (taxyear = 0.30000000000000004 and (%s)) or (taxyear > 0.30000000000000004 )) and (1=1 and (taxyear >= "
       "0.30000000000000004))"},
      {Variant::FromDate(EncodeDate(2026, 3, 9)), false,
       "( (taxyear = '2026-03-09' and (%s)) or (taxyear > '2026-03-09' )) and (1=1 and (taxyear >= '2026-03-09'))"},
      {Variant(std::string("O'B")), true,
       "( (taxyear = 'O''B' and (%s)) or (taxyear < 'O''B' )) and (1=1 and (taxyear <= 'O''B'))"},
  };
  TQORSearch search;
  search.Filter("", "");
  for (const Case& c : cases) {
    // The desc is dropped from the column name and does not turn the comparison in this overload;
    // the prior flag alone picks < or >.
    EXPECT_EQ(search.ComputeWhereClause(c.prior, Variant(), c.value, "", "taxyear desc"), c.expected);
  }
  EXPECT_EQ(search.ComputeWhereClause(false, Variant(), Variant(int32_t{1}), "", "taxyear,parcelnbr"),
            "( (taxyear = 1 and (%s)) or (taxyear > 1 )) and (1=1 and (taxyear >= 1))")
      << "a sort of several fields compares its first column";
}

TEST(QorSearchWhereTest, LiteralsAreLocaleFree) {
  auto notePtr = Note("01-001", 2020);
  TDefaultParcelnote& note = *notePtr;
  note.SetAutoexpiredate(EncodeDate(2026, 3, 9));
  note.SetCreatedate(EncodeDateTime(2026, 3, 9, 14, 5, 7, 250));  // the base table keeps the whole day
  TDefaultViewParcelNote viewNote;
  viewNote.SetCreatedate(EncodeDateTime(2026, 3, 9, 14, 5, 7, 250));
  TDefaultAssessmentyear year;
  year.SetStatecpi(Currency::Parse("1.025"));
  TDefaultRzfactorratio ratio;
  ratio.SetStudyfactor(1.0 / 3.0);
  // The property picks the format, not the value: both dates of the note are at midnight by now,
  // yet only Createdate is written with a time.
  EXPECT_EQ(TQORSearch::PropToString(note, "Autoexpiredate"), "'2026-03-09'");
  EXPECT_EQ(TQORSearch::PropToString(note, "Createdate"), "'2026-03-09 00:00:00.0000'");
  EXPECT_EQ(TQORSearch::PropToString(viewNote, "Createdate"), "'2026-03-09 14:05:07.2500'");
  EXPECT_EQ(TQORSearch::PropToString(note, "taxyear"), "2020");
  EXPECT_EQ(TQORSearch::PropToString(year, "Statecpi"), "1.025");
  EXPECT_EQ(TQORSearch::PropToString(ratio, "Studyfactor"), "0.3333333333333333");
  EXPECT_EQ(TQORSearch::EncodeQuotes("O'BRIEN 50%"), "O''BRIEN 50%%");
}

TEST(QorSearchWhereTest, MismatchedListsAndUnknownPropertiesRaise) {
  TQORSearch search;
  search.Filter("", "");
  const auto notePtr = Note("01-001", 2020);
  const TDefaultParcelnote& note = *notePtr;
  // A marker that has to survive both failures: lists and names are checked before the clause is
  // replaced.
  search.WhereClause = "untouched";
  try {
    search.NextPage(note, "Parcelnbr", "parcelnbr,taxyear");
    FAIL();
  } catch (const EAssertionFailed& error) {
    EXPECT_STREQ(error.what(), "Must have same number of fields and properties");
  }
  try {
    search.PriorPage(note, "Nosuch", "nosuch");
    FAIL();
  } catch (const EAssertionFailed& error) {
    EXPECT_STREQ(error.what(), "unknown property name: Nosuch, ensure that it was declared as Published");
  }
  EXPECT_EQ(search.WhereClause, "untouched");
}

TEST(QorSearchWhereTest, ReverseSortOrderTurnsEachDirection) {
  // Each answer is column, blank, direction, blank, with the comma right after. A field without a
  // direction counts as ascending, so it becomes DESC. The direction is read in either case and
  // with trailing blanks, while the column keeps its spelling.
  const std::pair<const char*, const char*> cases[] = {
      {"parcelnbr,taxyeardsc desc", "parcelnbr DESC ,taxyeardsc ASC "},
      {"a", "a DESC "},
      {"a desc", "a ASC "},
      {"TaxYearDsc DESC  ", "TaxYearDsc ASC "},
      {"a, b asc", "a DESC ,b DESC "},
      {"", ""},
  };
  for (const auto& [sort, reversed] : cases) EXPECT_EQ(TQORSearch::ReverseSortOrder(sort), reversed) << sort;
}

TEST(QorSearchWhereTest, BaseTableQualifiesTheStartOfTheSort) {
  class TBillSearch : public TVNSSearch {
   public:
    std::string GetBaseTableName() const override { return "tb"; }
  };
  TBillSearch search;
  // The prefix goes to the first field only, and is left out where that field already has a
  // qualifier.
  EXPECT_EQ(search.BaseTableQualified("parcelnbr,taxyear"), "tb.parcelnbr,taxyear");
  EXPECT_EQ(search.BaseTableQualified("v.parcelnbr"), "v.parcelnbr");
  search.Filter("", "");
  const auto notePtr = Note("01-001", 2020);
  const TDefaultParcelnote& note = *notePtr;
  EXPECT_EQ(search.ComputeWhereClause(false, note, "Parcelnbr", "parcelnbr"),
            "( (tb.parcelnbr='01-001' and (%s)) or ((tb.parcelnbr > '01-001' ))) and (1=1 and "
            "((tb.parcelnbr='01-001') or (tb.parcelnbr > '01-001' )))");
  EXPECT_TRUE(TVNSSearch().GetBaseTableCols().IsEmpty());
}

class QorSearchPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* parcel : {"SMITH", "SMYTHE", "TAYLOR", "TURNER"})
      static_cast<TCustomParcelnote*>(notes.Add())->SetParcelnbr(parcel);
    search.Models = &notes;
  }
  // A page of its own, outside any storage.
  TCustomModels notes{[] { return std::make_unique<TDefaultParcelnote>(); }};
  TQORSearch search;
};

TEST_F(QorSearchPageTest, FindNearestIndexOfPlacesAValue) {
  // The answer is the first row not below the value: TB lies between TAYLOR and TURNER and gives
  // 3. Past the last row it is -1. A value before SMITH, or one that SMITH merely starts with,
  // gives -2, but "smith" with trailing blanks counts as equal and gives 0.
  const std::pair<Variant, int> cases[] = {
      {Variant(std::string("SMI")), -2},  // SMITH starts with it: may lie on an earlier page
      {Variant(std::string("A")), -2},   {Variant(std::string("smith  ")), 0}, {Variant(std::string("TAY")), 2},
      {Variant(std::string("TB")), 3},   {Variant(std::string("ZZ")), -1},
  };
  for (const auto& [value, index] : cases)
    EXPECT_EQ(search.FindNearestIndexOf(value, "Parcelnbr"), index) << value.AsString();
  TCustomModels empty{[] { return std::make_unique<TDefaultParcelnote>(); }};
  search.Models = &empty;
  EXPECT_EQ(search.FindNearestIndexOf(Variant(std::string("A")), "Parcelnbr"), -1);
}

TEST_F(QorSearchPageTest, AddAppendsACopyAndAnswersItsIndex) {
  const auto sourcePtr = Note("WALKER", 2021);
  const TDefaultParcelnote& source = *sourcePtr;
  EXPECT_EQ(search.Add(source), 4);
  EXPECT_EQ(notes.Count(), 5);
  EXPECT_EQ(static_cast<TCustomParcelnote*>(notes.GetItem(4))->GetParcelnbr(), "WALKER");
}

TEST_F(QorSearchPageTest, PriorExistsWithoutAFinderLeavesThePriorText) {
  search.Filter("", "");
  EXPECT_FALSE(search.PriorExists(*notes.GetItem(1), "Parcelnbr", "parcelnbr"));
  // The answer is no, but the clause has been replaced with the one for the page before.
  EXPECT_EQ(search.WhereClause, search.ComputeWhereClause(true, *notes.GetItem(1), "Parcelnbr", "parcelnbr"));
}

}  // namespace
