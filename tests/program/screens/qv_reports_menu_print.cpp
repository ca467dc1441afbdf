// The walks' step that prints a report from the Reports menu to a PDF.
#include <gtest/gtest.h>

#include <QAction>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>

#include "ground/dbtesting/temp_folder.h"
#include "qv_main_form_fixture.h"
#include "qv_report_printing_scope.h"
#include "reportframework/screens/app_report_selection_form.h"
#include "support/reportframework/rules/pdf_print_capture.h"
#include "support/framework/screens/ui_test_support.h"

std::vector<std::string> QVMainFormTest::PrintFromReportsMenuWith(const std::string& entry, const std::string& report,
                                                                  const std::function<void(QWidget*)>& answer) {
  db::testing::TempFolder output;
  const std::string pdf = output.Path() + "/report.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  const TQvReportPrintingForTest printing(&printer);
  QAction* action = ReportsEntry(entry);
  if (!action) {
    ADD_FAILURE() << "no Reports entry " << entry;
    return {};
  }
  bool asked = false;
  OnNextModalOf<TQVReportSelectionForm>([&](TQVReportSelectionForm* selection) {
    const auto found =
        selection->tvReports->findItems(QString::fromStdString(report), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << report;
    selection->tvReports->setCurrentItem(found.front());
    OnNextModal([&](QWidget* window) {
      asked = true;
      answer(window);
    });
    selection->btnOK->click();
  });
  action->trigger();
  ProcessEvents();
  EXPECT_TRUE(asked) << report;
  EXPECT_FALSE(DropPendingModals()) << report;
  EXPECT_TRUE(HandledErrors.empty()) << report << ": " << (HandledErrors.empty() ? "" : HandledErrors.back());
  return PdfPages(pdf);
}
