/*
 * Runs the filter step of the e-payment report with a scripted dialog and checks what reaches the
 * stored procedure and the page header. The fixture swaps the dialog hook for one that answers OK
 * with the lines in Answer, so a test sets Answer first and then calls Bound. Bound builds a new
 * report, passes the option words through AssignEPayProperties and returns the bound parameters.
 * Ranges then reads the header row of that same report, so it needs an earlier Bound call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/report_filter_step.h"
#include "reports/rules/epayments/qv_rpt_epay_exec.h"
#include "support/reports/rules/bound_parameters.h"
#include "support/reports/rules/receipt_report_fixture.h"

namespace {

// The run with the filter dialog answering OK with the given lines.
class EPaymentReportClassTest : public ReceiptReportTest {
 protected:
  void SetUp() override {
    ReceiptReportTest::SetUp();
    Template = Program->Write("REPORTS/standard/collect/TaxPayF.rtm",
                              "object R: Report\n  object B: Label\n    UserName = 'RTMDMNAME'\n    Caption = "
                              "'JXPARCELDM&JX_RPT_EPAY_EXEC'\n  end\nend\n");
    // The hook is shared by the whole program, so the old one is kept for TearDown. The
    // replacement captures this fixture and would dangle if it outlived the test.
    previous_ = ReportFilterDialogs().ShowEPaymentReportsFilterForm;
    ReportFilterDialogs().ShowEPaymentReportsFilterForm = [this](TEPaymentFilterOptions& options) {
      options.Values.Clear();
      // Answer is read when the dialog is shown, not here, so a test can still change it after
      // SetUp.
      for (const std::string& line : Answer) options.Values.Add(line);
      return true;
    };
  }
  void TearDown() override {
    ReportFilterDialogs().ShowEPaymentReportsFilterForm = previous_;
    ReceiptReportTest::TearDown();
  }

  // "name=value" of each bound parameter after the filter step with `words`.
  std::vector<std::string> Bound(const std::string& words) {
    Report = std::make_unique<TVNSQVRptEPayExec>(Template);
    TStringList criteria;
    AssignEPayProperties(*Report, criteria, nullptr, words);
    return BoundParameters(*Report);
  }
  std::string Ranges(const char* column) { return Report->RangesTable.value(0, column).AsText(); }

  std::vector<std::string> Answer = {"CBTAXPERIOD=W24",     "EDTBEGINPARCELNBR=", "EDTENDPARCELNBR=",
                                     "CBESCROWAGENT=ESC01", "EDTBATCHNUMBER=1",   "CKBTOPRINTER=FALSE"};
  std::string Template;
  std::unique_ptr<TVNSQVRptEPayExec> Report;

 private:
  std::function<bool(TEPaymentFilterOptions&)> previous_;
};

TEST_F(EPaymentReportClassTest, TheOptionWordsChooseThePostingState) {
  const std::vector<std::string> common = {"TaxPeriod_In=W24", "AgentCode_In=ESC01", "BatchNbr_In=1"};
  // SKIPNULLAFTER wins over both posting words and gives S. Without a word the parameter is absent
  // altogether, and NOPARCELRANGE adds none of its own.
  struct Case {
    const char* words;
    const char* state;
  } cases[] = {{"", nullptr},
               {"&POSTED", "P"},
               {"&UNPOSTED", "U"},
               {"&POSTED&SKIPNULLAFTER", "S"},
               {"&UNPOSTED&SKIPNULLAFTER&NOPARCELRANGE", "S"}};
  for (const Case& c : cases) {
    std::vector<std::string> expected = common;
    // The vectors are compared whole, so order and length count: "&POSTED" must give the three
    // common entries and then Posted_Unposted_All=P.
    if (c.state) expected.push_back(std::string("Posted_Unposted_All=") + c.state);
    EXPECT_EQ(Bound(c.words), expected) << c.words;
  }
}

TEST_F(EPaymentReportClassTest, TheHeaderNamesTheFilledValuesAndABadBatchStopsBeforeAnySql) {
  Answer = {"CBTAXPERIOD=W24", "EDTBEGINPARCELNBR=12-345-1", "EDTENDPARCELNBR=12-345-4", "CBESCROWAGENT=NONE",
            "EDTBATCHNUMBER=1"};
  const std::vector<std::string> bound = Bound("&POSTED");
  EXPECT_NE(std::find(bound.begin(), bound.end(), "Scope_BegParcelNbr=12-345-1"), bound.end());
  EXPECT_NE(std::find(bound.begin(), bound.end(), "AgentCode_In=NONE"), bound.end())
      << "an unknown agent still reaches the procedure";
  EXPECT_EQ(Ranges("AgentCode_In"), "") << "but names no agent in the header";
  // One column holds the captions and the other the values, joined by the same line breaks, so the
  // nth caption belongs to the nth value.
  EXPECT_EQ(Ranges("RangePline1"), "Tax Period: \r\nBatch Number: \r\nBegin Parcel Nbr: \r\nEnd Parcel Nbr: ");
  EXPECT_EQ(Ranges("RangePline2"), "W24\r\n1\r\n12-345-1\r\n12-345-4");

  // "1a" starts with a digit but is no number, and the whole value is refused.
  Answer = {"CBTAXPERIOD=W24", "CBESCROWAGENT=ESC01", "EDTBATCHNUMBER=1a"};
  EXPECT_THROW(Bound(""), EReportCriteriaError);
}

}  // namespace
