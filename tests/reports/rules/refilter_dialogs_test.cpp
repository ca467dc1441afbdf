// A re-filter from the preview shows the dialog the first request showed,
// for every report class of the dispatch table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ground/values/string_list.h"
#include "reportframework/rules/qv_report.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/report_dispatch_table.h"
#include "reports/rules/criteria/cert_exemptions_criteria.h"
#include "reports/rules/criteria/ds4410_criteria.h"
#include "reports/rules/denials/denial_filter_options.h"
#include "reports/rules/epayments/qv_rpt_epay_exec.h"
#include "reports/rules/install_tax_reports.h"
#include "reports/rules/parcels/qv_rpt_top_rank_exec.h"
#include "support/reportframework/rules/report_dispatch_fixture.h"

namespace {

// The framework's dialogs faked by the dispatch fixture, the report classes'
// own dialogs faked here; the real report classes.
class RefilterDialogsTest : public ReportDispatchTest {
 protected:
  void SetUp() override {
    ReportDispatchTest::SetUp();
    InstallTaxReports();
    previousTopRank_ = TopRankDialog();
    previousDS4410_ = ds4410::FilterDialog();
    previousDenials_ = DenialsFilterDialog();
    previousCertExemptions_ = cert_exemptions::FilterDialog();
    TopRankDialog() = [this](TStringList&, bool, bool) { return Own("toprank"); };
    ds4410::FilterDialog() = [this](const TDS4410InputOptions&, TDS4410OutputOptions&) { return Own("ds4410"); };
    DenialsFilterDialog() = [this](const TVNSManagePAFilterInputOptions&, TVNSManagePAFilterOutputOptions&) {
      return Own("denials");
    };
    cert_exemptions::FilterDialog() = [this](const cert_exemptions::TInputOptions&, cert_exemptions::TOutputOptions&) {
      return Own("certexemptions");
    };
  }
  void TearDown() override {
    TopRankDialog() = previousTopRank_;
    ds4410::FilterDialog() = previousDS4410_;
    DenialsFilterDialog() = previousDenials_;
    cert_exemptions::FilterDialog() = previousCertExemptions_;
    ReportDispatchTest::TearDown();
  }

  bool Own(const char* dialog) {
    DialogsShown.push_back(dialog);
    return DialogAnswer;
  }

  // The report of the procedure word through the dispatch's filter step, the
  // dialogs answering OK.
  std::unique_ptr<TVNSQVReport> Filtered(const std::string& word, const std::string& options,
                                         const TStringList* keyList = nullptr) {
    DialogAnswer = true;
    TStringList criteria;
    return FilteredParcelDMReport(Template("JXPARCELDM&" + word + options), "VIEW", word, options, criteria, false,
                                  false, keyList);
  }
  // The dialogs a re-filter of the report shows; `answer` is theirs.
  std::string Refiltered(TVNSQVReport& report, bool answer = false) {
    DialogsShown.clear();
    DialogAnswer = answer;
    bool goOn = true;
    report.ReFilterReport(goOn);
    if (!answer) {
      EXPECT_FALSE(goOn) << "the clerk cancelled";
    }
    return Shown();
  }

 private:
  std::function<bool(TStringList&, bool, bool)> previousTopRank_;
  std::function<bool(const TDS4410InputOptions&, TDS4410OutputOptions&)> previousDS4410_;
  TDenialsFilterDialog previousDenials_;
  std::function<bool(const cert_exemptions::TInputOptions&, cert_exemptions::TOutputOptions&)> previousCertExemptions_;
};

TEST_F(RefilterDialogsTest, EveryReportClassIsFilteredAgainThroughItsOwnDialog) {
  for (const TDispatchRow& row : ReportDispatchTable()) {
    // A word that names the row whichever way it matches.
    const std::string word = row.ProcedureWord;
    SCOPED_TRACE(std::string(row.ClassName) + " " + word);
    if (row.SetUp == TDispatchSetUp::PayList) continue;  // never a dialog, never a re-filter
    DialogsShown.clear();
    const std::unique_ptr<TVNSQVReport> report = Filtered(word, "");
    ASSERT_TRUE(report);
    const std::string first = Shown();
    if (!report->EnableAutoSearch) {
      EXPECT_EQ(first, "") << "no re-filter is offered after no dialog";
      continue;
    }
    EXPECT_NE(first, "");
    // Cancelled, the filter dialog is the only one shown (no TIFA dialog after it).
    EXPECT_EQ(Refiltered(*report), first.substr(0, first.find(',')));
    EXPECT_TRUE(report->Refiltering);
  }
}

// The e-payment dialog again, with the first request's starting values and
// option words and without "Print Directly to Printer"; its new values run.
TEST_F(RefilterDialogsTest, TheEPaymentReportIsFilteredAgainWithItsStartingValuesAndWords) {
  const TStringList start{"CBTAXPERIOD=W24", "CBESCROWAGENT=ESC01", "EDTBATCHNUMBER=1"};
  EPayValues = TStringList{"CBTAXPERIOD=W24", "CBESCROWAGENT=ESC01", "EDTBATCHNUMBER=1"};
  const std::unique_ptr<TVNSQVReport> report = Filtered("JX_RPT_EPAY_EXEC", "&UNPOSTED", &start);
  ASSERT_TRUE(report);
  auto& run = dynamic_cast<TVNSQVRptEPayExec&>(*report);
  EXPECT_FALSE(EPayOptions.Refilter);

  EPayValues = TStringList{"CBTAXPERIOD=W24", "CBESCROWAGENT=ESC01", "EDTBATCHNUMBER=2"};
  EXPECT_EQ(Refiltered(run), "epay");
  EXPECT_TRUE(EPayOptions.Refilter) << "Print Directly to Printer hidden";
  EXPECT_EQ(EPayOptions.KeyList.Text(), start.Text());
  EXPECT_EQ(EPayOptions.Options, "&UNPOSTED");
  EXPECT_EQ(run.BatchNumber, "1") << "cancelled: the shown run keeps its batch";

  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  dialogs.QueueMessageAnswer(mrOk);
  EXPECT_EQ(Refiltered(run, true), "epay");
  SetDialogService(previous);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages().back().Message, "No records were found that match the specified criteria.")
      << "the new batch was run";
  EXPECT_EQ(run.BatchNumber, "2");
  EXPECT_EQ(run.PostedUnposted, "U");
  EXPECT_EQ(run.StartValues.Text(), start.Text()) << "kept for the next re-filter";
}

}  // namespace
