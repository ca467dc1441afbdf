/*
 * Checks how the receipt statistics report divides its fetched rows and which parameters it binds.
 * The split tests need no database rows: they build a table by hand, put it in the data module in
 * place of the fetched one, and let the report move sections 1 and 2 into its totals tables while
 * section 3 stays as the body. The parameter test sets the SQL first and then binds, because
 * binding fills the parameters the SQL text declares. Both tests reuse one report object, so each
 * step also has to replace what the previous one left.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/report_sql.h"
#include "reports/rules/receipts/qv_rpt_rcpt_stats_exec.h"
#include "support/reports/rules/receipt_report_fixture.h"

namespace {

using report::ColumnType;
using report::Value;

// A statistics row: section, description, regular, interest, penalty, the
// negative adjustments, payment, payment minus over/under.
struct StatRow {
  // 1 feeds the grand totals, 2 the summary totals, and 3 stays in the body.
  int section;
  const char* description;
  // Amounts are written as text and parsed to Currency, so cents are exact and never pass through
  // floating point.
  const char* regular;
  const char* interest;
  const char* penalty;
  const char* adjNegOne;
  const char* payment;
  const char* paymentMinusOverUnder;
};

// Holds one report per test, built in SetUp over a template whose caption adds a filter word to
// the procedure word.
class ReceiptStatisticsClassTest : public ReceiptReportTest {
 protected:
  void SetUp() override {
    ReceiptReportTest::SetUp();
    Template = Program->Write("REPORTS/standard/receipts/RcptStats.rtm",
                              "object R: Report\n  object B: Label\n    UserName = 'RTMDMNAME'\n    Caption = "
                              "'JXPARCELDM&JX_RPT_RCPT_STATS_EXEC&RECEIPTFILTER'\n  end\nend\n");
    Report = std::make_unique<TVNSQVRptRcptStatsExec>(Template);
  }

  // The fetched rows as the run leaves them, then the split.
  void Split(const std::vector<StatRow>& rows) {
    // Only the columns the split needs are defined, with amounts as Currency and the count as
    // Integer. Tax period and tax code are the same in every row, so rows differ by section,
    // description and amounts.
    report::Table table;
    table.defineColumns({{"Section", ColumnType::Integer, 0},
                         {"UISortOrder", ColumnType::Integer, 0},
                         {"TaxPeriod", ColumnType::String, 3},
                         {"UITaxCode", ColumnType::String, 8},
                         {"Description", ColumnType::String, 50},
                         {"Type_Regular", ColumnType::Currency, 0},
                         {"Interest", ColumnType::Currency, 0},
                         {"Penalty", ColumnType::Currency, 0},
                         {"TotalAdjnegone", ColumnType::Currency, 0},
                         {"Payment", ColumnType::Currency, 0},
                         {"PaymentMinusOverUnder", ColumnType::Currency, 0},
                         {"GrandTotal_Count", ColumnType::Integer, 0}});
    // Numbers the rows from 1 in the order they are listed, across all sections.
    int order = 0;
    for (const StatRow& row : rows)
      table.append()
          .set("Section", Value::Integer(row.section))
          .set("UISortOrder", Value::Integer(++order))
          .set("TaxPeriod", Value::Text("W24"))
          .set("UITaxCode", Value::Text(""))
          .set("Description", Value::Text(row.description))
          .set("Type_Regular", Value::Money(Currency::Parse(row.regular)))
          .set("Interest", Value::Money(Currency::Parse(row.interest)))
          .set("Penalty", Value::Money(Currency::Parse(row.penalty)))
          .set("TotalAdjnegone", Value::Money(Currency::Parse(row.adjNegOne)))
          .set("Payment", Value::Money(Currency::Parse(row.payment)))
          .set("PaymentMinusOverUnder", Value::Money(Currency::Parse(row.paymentMinusOverUnder)))
          .set("GrandTotal_Count", Value::Integer(5))
          .post();
    // The swap must come first, since the split works on the data module's parcel table and also
    // shrinks it to the body rows.
    Report->ReportDM->SwapParcels(table);
    Report->SplitSections();
  }

  // "<description>|<column>=<value>..." per row of a totals table.
  static std::vector<std::string> Rows(const report::Table& table, const std::vector<const char*>& columns) {
    std::vector<std::string> rows;
    for (size_t i = 0; i < table.size(); ++i) {
      std::string row = table.value(i, "Description").AsText();
      for (const char* column : columns) {
        const Value value = table.value(i, column);
        // NULL prints as nothing between the bars while a zero prints as 0, so the two can be told
        // apart. Money text drops trailing zeros: 119.10 reads 119.1.
        row += std::string("|") + (value.IsNull() ? "" : MoneyOf(value).ToString());
      }
      rows.push_back(row);
    }
    return rows;
  }

  std::string Template;
  std::unique_ptr<TVNSQVRptRcptStatsExec> Report;
};

TEST_F(ReceiptStatisticsClassTest, SectionsOneAndTwoBecomeTheTotalsAndTheBodyKeepsSectionThree) {
  // Admin Fee appears twice in section 1 and must come out as one grand total row.
  Split({{1, "Admin Fee", "10.00", "0.10", "0", "-0.50", "10.10", "10.10"},
         {1, "County", "100.00", "3.00", "1.00", "-0.50", "104.00", "104.00"},
         {1, "Admin Fee", "5.00", "0", "0", "0", "5.00", "5.00"},
         {2, "Regular Payments", "115.00", "3.10", "1.00", "0", "119.10", "119.10"},
         {3, "Admin Fee", "15.00", "0.10", "0", "0", "15.10", "15.10"},
         {3, "County", "100.00", "3.00", "1.00", "0", "104.00", "104.00"}});
  // current_rip is regular plus interest plus penalty, and current_ripa adds the negative
  // adjustments. For Admin Fee that is 10.00 + 0.10 + 5.00 = 15.1, then 15.1 - 0.50 = 14.6; for
  // County 104, then 103.5. The merged row keeps the count of 5 rather than summing it to 10.
  const std::vector<const char*> columns = {"Payment", "PaymentMinusOverUnder", "current_rip", "current_ripa",
                                            "GrandTotal_Count"};
  EXPECT_EQ(Rows(Report->GrandTotalsTable, columns),
            (std::vector<std::string>{"Admin Fee|15.1|0|15.1|14.6|5", "County|104|104|104|103.5|5"}))
      << "the two Admin Fee rows merged, their payment-minus-over/under not added";
  EXPECT_EQ(Rows(Report->SummaryTotalsTable, {"Payment", "current_rip"}),
            (std::vector<std::string>{"Regular Payments|119.1|119.1"}));
  EXPECT_EQ(Report->ReportDM->tblParcels().size(), 2u) << "the body shows section 3";

  // A second split on the same report: the County total and the summary row of the first must be
  // gone. The added Admin Fee row has a payment of 0, but its current_rip and count stay NULL,
  // hence the empty places between the bars.
  Split({{3, "County", "100.00", "3.00", "1.00", "0", "104.00", "104.00"}});
  EXPECT_EQ(Rows(Report->GrandTotalsTable, {"Payment", "current_rip", "GrandTotal_Count"}),
            std::vector<std::string>{"Admin Fee|0||"})
      << "only section 3 rows: a zero Admin Fee grand total";
  EXPECT_EQ(Report->SummaryTotalsTable.size(), 0u);
  EXPECT_EQ(Report->ReportDM->tblParcels().size(), 1u);
}

TEST_F(ReceiptStatisticsClassTest, TheLevyListAndTheTotalsFlagReachTheProcedure) {
  struct Case {
    std::vector<std::string> lines;
    // The levy list comes from ALLAUTHORITIES unless TaxIDList_In is given, which wins: with 1 and
    // 104 the procedure gets 104.
    const char* taxIDs;
  } cases[] = {{{}, ""}, {{"ALLAUTHORITIES=101/103"}, "101/103"}, {{"ALLAUTHORITIES=1", "TaxIDList_In=104"}, "104"}};
  for (const Case& c : cases) {
    // The report is shared by the cases, so the criteria of the previous one are cleared first.
    Report->RunCriteria.Clear();
    for (const std::string& line : c.lines) Report->RunCriteria.Add(line);
    // Setting the SQL declares the parameters named in the list; SetParameters can then give them
    // values.
    Report->qrySQL().SetSql(ReportSelectSql("*", Report->ProcedureName, Report->ParameterList, ""));
    Report->SetParameters();
    // The levy list is bound even when no criterion names one, so the procedure receives empty
    // text and not NULL.
    EXPECT_FALSE(Report->qrySQL().ParamByName("taxidlist").IsNull());
    EXPECT_EQ(Report->qrySQL().ParamByName("taxidlist").AsText(), c.taxIDs);
    EXPECT_EQ(Report->qrySQL().ParamByName("DoTotalsYN").AsText(), "Y");
    EXPECT_TRUE(Report->qrySQL().ParamByName("EPaymentsOnlyYN").IsNull()) << "every receipt";
  }
  EXPECT_EQ(Report->qrySQL().ParamCount(), 35u) << "with the key list of receipts and the e-payments switch";
  // A template bound for e-payments keeps them only.
  Report->RefilterOptions = "&RECEIPTFILTER&EPAYMENTSONLY";
  // The statement is set and bound again because the option word takes effect at binding; the
  // switch, NULL in the cases above, now reads Y.
  Report->qrySQL().SetSql(ReportSelectSql("*", Report->ProcedureName, Report->ParameterList, ""));
  Report->SetParameters();
  EXPECT_EQ(Report->qrySQL().ParamByName("EPaymentsOnlyYN").AsText(), "Y");
}

}  // namespace
