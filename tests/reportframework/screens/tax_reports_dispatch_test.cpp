/*
 * Takes a report template from file to view and checks which filter lines the tax dialog hands to
 * the report. A factory registered under the data module name builds a report that writes its
 * results into the test's own variables, so they can be read once the view is over. The dialog
 * handler has to be set before the template is opened, because the modal dialog runs inside that
 * call.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <fstream>

#include "reportframework/rules/report_class_registry.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/report_filters.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reportframework/screens/report_print_by_frames.h"
#include "reportframework/screens/tax_reports_filter_form.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/list_lines.h"
#include "support/reportframework/rules/report_dispatch_fixture.h"
#include "support/reportframework/screens/tax_dialog_test_report.h"

namespace {

// The tax-dialog report, its view counted and its header lines recorded.
class TTaxDialogParcelReport : public TTaxDialogTestReport {
 public:
  TTaxDialogParcelReport(const std::string& file, TStringList& recorded, int& views)
      : TTaxDialogTestReport(file), recorded_(recorded), views_(views) {}
  void ViewReport() override {
    ++views_;
    // Execute has to run first, so that the lines copied next belong to this report.
    ReportFilters->Execute(this);
    recorded_ = ReportFilters->FilterLines;
  }

 private:
  TStringList& recorded_;
  int& views_;
};

using TaxReportsDispatchTest = ReportDispatchTest;

TEST_F(TaxReportsDispatchTest, AParcelTemplateShowsTheDialogAndRecordsTheChosenFilter) {
  Commit("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('01', 'Unit 01')");
  TStringList recorded;
  int views = 0;
  RegisterFrameworkReport(VNSDataModuleWord, [&](const std::string& file) -> std::unique_ptr<TQorRTMProductExec> {
    return std::make_unique<TTaxDialogParcelReport>(file, recorded, views);
  });
  const std::string path = Folder.File("parcels.rtm");
  // The stream is a temporary, closed at the end of the statement, so the text is written out
  // before the template is opened.
  std::ofstream(path, std::ios::binary)
      << "object R: Report\n  Tag = 0\n"
         "  object B: Label\n    UserName = 'RTMDMNAME'\n    Caption = 'VNS_RPT_PARCEL_EXEC'\n  end\nend\n";
  OnNextModal([](QWidget* window) {
    auto* dialog = dynamic_cast<TVNSTaxReportsFilterForm*>(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Report Filter");
    dialog->framePrintBy->frameTaxUnits->SetSelectedKeyValues("01");
    dialog->OKButton->click();
  });
  EditViewExistingReport(path, "VIEW");
  // The factory holds references to recorded and views, so it must be gone before they leave
  // scope.
  UnregisterFrameworkReport(VNSDataModuleWord);
  EXPECT_EQ(views, 1);
  EXPECT_EQ(recorded.Values("Tax_Units"), "01");
  EXPECT_EQ(recorded.IndexOfName("Activity_Types"), -1) << "all activity types give no line";
}

}  // namespace
