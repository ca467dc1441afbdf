/*
 * Checks the in-memory table and the pipelines that feed reports from it. Rows come from a source
 * in packets or are posted one by one, and an index and a filter then decide the order and the
 * choice of rows that value(), locate() and the cursor see. A linked detail pipeline follows the
 * cursor of its master's table, either by picking matching rows or by running a query for the
 * master's value. Between startRun() and endRun() pipelines refuse to be bound anew or renamed.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ground/values/null_values.h"
#include "platform/report/pipeline.h"
#include "platform/report/table.h"

namespace {

using report::ColumnType;
using report::SortOrder;
using report::Value;

// The Due amounts are all different, so a list of them identifies the rows. One row has neither
// name nor amount, another has no parcel number, and "Adams" and "adams" differ only in case.
report::VectorRowSource Owners() {
  // Physical order gives the ties a visible order.
  return report::VectorRowSource(
      {{"OwnerName", ColumnType::String, 20}, {"ParcelNbr", ColumnType::Integer, 0}, {"Due", ColumnType::Currency, 0}},
      {
          {Value::Text("Baker"), Value::Integer(3), Value::Money(Currency::Parse("10"))},
          {Value(), Value::Integer(1), Value()},
          {Value::Text("Adams"), Value::Integer(2), Value::Money(Currency::Parse("20"))},
          {Value::Text("Baker"), Value::Integer(1), Value::Money(Currency::Parse("30"))},
          {Value::Text("adams"), Value(), Value::Money(Currency::Parse("40"))},
          {Value::Text("Baker"), Value::Integer(3), Value::Money(Currency::Parse("50"))},
      });
}

// Reads rows through the current index and filter and shows null as "-". Whatever is neither money
// nor integer is read as text, so this fits only columns of those three types.
std::vector<std::string> Column(const report::Table& table, const char* column) {
  std::vector<std::string> out;
  for (size_t r = 0; r < table.size(); ++r) {
    Value v = table.value(r, column);
    out.push_back(v.IsNull()                               ? "-"
                  : v.Type() == report::ValueType::Money   ? v.AsMoney().ToString()
                  : v.Type() == report::ValueType::Integer ? std::to_string(v.AsInteger())
                                                           : v.AsText());
  }
  return out;
}

TEST(Table, StableTwoKeySortWithOneKeyDescendingAndNulls) {
  report::Table table;
  auto source = Owners();
  // Six rows in packets of four take two packets, the second one only partly full.
  ASSERT_EQ(table.fill(source, 4), report::FillResult::Completed);
  table.setIndex({{"ownername", SortOrder::Desc}, {"parcelnbr", SortOrder::Asc}});
  // Bytes: "adams" after "Baker" after "Adams"; the null name comes last when
  // descending; the two Baker/3 rows keep their order (10 before 50).
  EXPECT_EQ(Column(table, "OwnerName"), (std::vector<std::string>{"adams", "Baker", "Baker", "Baker", "Adams", "-"}));
  EXPECT_EQ(Column(table, "Due"), (std::vector<std::string>{"40", "30", "10", "50", "20", "-"}));
  // With both directions turned round, the null name comes first, then Adams (20). The Baker rows
  // follow by falling parcel number, 3, 3, 1, giving 10, 50, 30, and "adams" (40) ends the list.
  // The tied pair still keeps its stored order.
  table.setIndex({{"ownername", SortOrder::Asc}, {"parcelnbr", SortOrder::Desc}});
  EXPECT_EQ(Column(table, "Due"), (std::vector<std::string>{"-", "20", "10", "50", "30", "40"}));
}

TEST(Table, FilterLocateAndCursor) {
  report::Table table;
  auto source = Owners();
  table.fill(source, 100);
  // The filter is handed the physical row number, so it must read with valueAtPhysical();
  // positions used by value() count only the rows that pass.
  table.setFilter([](const report::Table& t, size_t row) {
    return t.valueAtPhysical(row, t.column("OwnerName")) == Value::Text("Baker");
  });
  EXPECT_EQ(Column(table, "Due"), (std::vector<std::string>{"10", "30", "50"}));
  // The answer is a position in the filtered view: the Baker row with parcel 1 is physical row 3
  // but second of the three visible rows, hence 1.
  EXPECT_EQ(table.locate({{"ParcelNbr", Value::Integer(1)}}), 1u);
  // Money and integers compare by amount, so 3 matches 3 and 50 matches 50. The first visible row
  // also has parcel 3, but its Due of 10 rules it out.
  EXPECT_EQ(table.locate({{"ParcelNbr", Value::Money(Currency::Parse("3"))}, {"Due", Value::Integer(50)}}), 2u);
  EXPECT_EQ(table.locate({{"ParcelNbr", Value::Text("3")}}), std::nullopt);  // typed: text is not a number
  table.clearFilter();
  // A null value finds a null cell; with the filter gone, that is physical row 1.
  EXPECT_EQ(table.locate({{"OwnerName", Value()}}), 1u);
  size_t seen = 0;
  for (table.first(); !table.eof(); table.next()) ++seen;
  EXPECT_EQ(seen, 6u);
}

TEST(Table, FillCancelledAfterPacketTwoKeepsThoseRows) {
  std::vector<std::vector<Value>> rows;
  for (int i = 0; i < 10; ++i) rows.push_back({Value::Integer(i)});
  report::VectorRowSource source({{"N", ColumnType::Integer, 0}}, rows);
  report::Table table;
  std::vector<size_t> steps;
  auto result = table.fill(source, 3, [&](size_t soFar) {
    steps.push_back(soFar);
    // Called after each packet with the running row count. It returns false on the second call, at
    // 6 rows, which stops the fill but keeps that packet.
    return steps.size() < 2;
  });
  EXPECT_EQ(result, report::FillResult::Cancelled);
  EXPECT_EQ(steps, (std::vector<size_t>{3, 6}));
  EXPECT_EQ(Column(table, "N"), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
  // A second fill appends; other columns are refused and change nothing.
  report::VectorRowSource more({{"n", ColumnType::Integer, 0}}, {{Value::Integer(6)}});
  EXPECT_EQ(table.fill(more, 1), report::FillResult::Completed);
  EXPECT_EQ(table.size(), 7u);
  report::VectorRowSource other({{"N", ColumnType::Float, 0}}, {{Value::Float(1)}});
  EXPECT_THROW(table.fill(other, 1), std::invalid_argument);
  EXPECT_EQ(table.size(), 7u);
}

TEST(Table, EditsPostWholeOrNotAtAll) {
  report::Table table;
  table.defineColumns({{"Name", ColumnType::String, 3}, {"Amount", ColumnType::Currency, 0}});
  table.append().set("Name", Value::Text("abc")).set("Amount", Value::Integer(2)).post();
  auto edit = table.edit(0);
  // Nothing is refused until post(). The name is over the column's 3 characters, and the valid
  // amount set along with it must then be dropped too, leaving 2.
  edit.set("Amount", Value::Money(Currency::Parse("9.5"))).set("Name", Value::Text("toolong"));
  EXPECT_THROW(edit.post(), std::invalid_argument);
  EXPECT_EQ(table.value(0, "Amount"), Value::Money(Currency::FromUnits(2)));
  EXPECT_THROW(table.append().set("Amount", Value::Float(1.5)).post(), std::invalid_argument);
  EXPECT_EQ(table.size(), 1u);
  table.setReadOnly(true);
  EXPECT_THROW(table.append(), std::logic_error);
  // System options cut to the same 31 characters would make two such columns.
  report::Table options;
  EXPECT_THROW(
      options.defineColumns({{"SYS.OPTION", ColumnType::String, 400}, {"sys.option", ColumnType::String, 400}}),
      std::invalid_argument);
}

TEST(Table, SaveAndLoadAreExact) {
  report::Table table;
  table.defineColumns({{"Text", ColumnType::String, 20},
                       {"Money", ColumnType::Currency, 0},
                       {"When", ColumnType::Date, 0},
                       {"Ratio", ColumnType::Float, 0},
                       {"Flag", ColumnType::Boolean, 0},
                       {"Memo", ColumnType::Memo, 0}});
  // Picks values that are easily damaged: the largest amount, a null date held as a value, 0.1 and
  // a text with a zero byte, whose length has to be given. The first literal is split because the
  // "e" after \xDF would be read as another hex digit.
  table.append()
      .set("Text", Value::Text("Stra\xDF"
                               "e \xE9t\xE9"))
      .set("Money", Value::Money(Currency::Max()))
      .set("When", Value::Date(NullDate))
      .set("Ratio", Value::Float(0.1))
      .set("Flag", Value::Boolean(true))
      .set("Memo", Value::Text(std::string("a\0b", 3)))
      .post();
  // Columns that are not set stay null, so this row has null in When, Ratio, Flag and Memo next to
  // an empty but present text.
  table.append().set("Money", Value::Money(Currency::Min())).set("Text", Value::Text("")).post();
  std::stringstream saved;
  table.saveTo(saved);
  report::Table loaded;
  loaded.loadFrom(saved);
  ASSERT_EQ(loaded.columns(), table.columns());
  ASSERT_EQ(loaded.size(), 2u);
  for (size_t r = 0; r < 2; ++r) {
    for (size_t c = 0; c < table.columns().size(); ++c)
      EXPECT_EQ(loaded.value(r, c), table.value(r, c)) << r << "," << c;
  }
  EXPECT_TRUE(loaded.isNull(1, 2));
  EXPECT_FALSE(loaded.isNull(1, 0));  // an empty text is not null

  report::Table empty;
  std::stringstream none;
  empty.saveTo(none);
  // Loading replaces the columns and rows already there, even when the saved table has none.
  loaded.loadFrom(none);
  EXPECT_TRUE(loaded.columns().empty());
  EXPECT_EQ(loaded.size(), 0u);

  // With the last five bytes missing the load must throw, and the table it was meant for keeps its
  // own two rows.
  std::stringstream cut(saved.str().substr(0, saved.str().size() - 5));
  EXPECT_THROW(table.loadFrom(cut), std::runtime_error);
  EXPECT_EQ(table.size(), 2u);
}

TEST(Pipelines, PageNumberLinkFollowsTheMaster) {
  report::Table pages, lines;
  pages.defineColumns({{"PageNumber", ColumnType::Integer, 0}});
  lines.defineColumns({{"PageNumber", ColumnType::Integer, 0}, {"Line", ColumnType::String, 10}});
  for (int p = 1; p <= 3; ++p) pages.append().set(0, Value::Integer(p)).post();
  for (auto [p, text] : {std::pair{2, "b1"}, {1, "a1"}, {2, "b2"}}) {
    lines.append().set(0, Value::Integer(p)).set(1, Value::Text(text)).post();
  }
  report::PipelineSet set;
  report::Pipeline& master = set.add("ppDBPages", "Pages", &pages);
  report::Pipeline& detail = set.add("ppDBLines", "Lines", &lines);
  detail.linkByFields(master, {"pagenumber"});
  std::vector<std::vector<size_t>> seen;
  // Moving the master's cursor is enough to change the detail's rows. Lines were added for pages
  // 2, 1, 2, so page 1 gives row 1, page 2 gives rows 0 and 2, and page 3 gives none.
  for (pages.first(); !pages.eof(); pages.next()) seen.push_back(detail.rows());
  EXPECT_EQ(seen, (std::vector<std::vector<size_t>>{{1}, {0, 2}, {}}));
  EXPECT_EQ(set.find("lines"), &detail);
  EXPECT_EQ(set.find("PPDBLINES"), &detail);
}

TEST(Pipelines, ParameterLinkRunsOneQueryPerDistinctMasterValue) {
  report::Table parcels;
  parcels.defineColumns({{"ParcelNbr", ColumnType::String, 10}});
  for (const char* p : {"A", "B", "A", "A", "B"}) parcels.append().set(0, Value::Text(p)).post();
  report::PipelineSet set;
  report::Pipeline& master = set.add("ppDBParcels", "Parcels", &parcels);
  // Added without a table of its own; its rows come from the query results.
  report::Pipeline& detail = set.add("ppDBDetails", "Details");
  std::vector<std::string> asked;
  detail.linkByParameters(master, "select * from DETAILS(:ParcelNbr) where x = ':Not'",
                          [&](const std::string&, const report::QueryParams& params) {
                            asked.push_back(params.at(0).first + "=" + params.at(0).second.AsText());
                            return std::make_unique<report::VectorRowSource>(
                                std::vector<report::ColumnDef>{{"X", ColumnType::String, 5}},
                                std::vector<std::vector<Value>>{{params.at(0).second}});
                          });
  set.startRun();
  for (parcels.first(); !parcels.eof(); parcels.next())
    EXPECT_EQ(detail.table()->value(0, 0), parcels.current("ParcelNbr"));
  // Five master rows, A, B, A, A, B, cause only two queries; coming back to A or B reuses the
  // earlier result.
  EXPECT_EQ(asked, (std::vector<std::string>{"ParcelNbr=A", "ParcelNbr=B"}));
  EXPECT_EQ(detail.queriesRun(), 2u);
  EXPECT_THROW(detail.bind(&parcels), std::logic_error);
  EXPECT_THROW(master.rename("ppX", "X"), std::logic_error);
  set.endRun();
  master.rename("ppDBMain", "Main");
  EXPECT_EQ(set.find("main"), &master);
}

}  // namespace
