// The walks' step that prints a report from the Reports menu to a PDF.
#include <gtest/gtest.h>

#include <QAction>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>

#include "ground/dbtesting/temp_folder.h"
#include "platform/report/page.h"
#include "qv_main_form_fixture.h"
#include "qv_report_printing_scope.h"
#include "reportframework/screens/app_report_selection_form.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/pdf_print_capture.h"
#include "ui/report/preview_window.h"

// The handlers are registered before the trigger because the dialogs are answered while they are
// open. They hold locals and answer by reference, so none may outlive this call; the check for
// pending modals near the end covers that.
void QVMainFormTest::ChooseFromReportsMenu(const std::string& entry, const std::string& report,
                                           const std::function<void(QWidget*)>& answer) {
  QAction* action = ReportsEntry(entry);
  if (!action) {
    ADD_FAILURE() << "no Reports entry " << entry;
    return;
  }
  bool asked = false;
  OnNextModalOf<TQVReportSelectionForm>([&](TQVReportSelectionForm* selection) {
    const auto found =
        selection->tvReports->findItems(QString::fromStdString(report), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << report;
    selection->tvReports->setCurrentItem(found.front());
    // Registered inside the first handler, before OK is clicked, since that click brings up the
    // window that answer fills.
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
}

std::vector<std::string> QVMainFormTest::PrintFromReportsMenuWith(const std::string& entry, const std::string& report,
                                                                  const std::function<void(QWidget*)>& answer) {
  // Must exist before the report runs and until its PDF has been read; the pages are read in the
  // return expression, before this object is destroyed.
  const TQvPdfPrintingForTest printing;
  ChooseFromReportsMenu(entry, report, answer);
  return PdfPages(printing.Pdf());
}

std::string QVMainFormTest::PreviewFromReportsMenuWith(const std::string& entry, const std::string& report,
                                                       const std::function<void(QWidget*)>& answer,
                                                       const std::string& picture) {
  const TQvReportPrintingForTest printing;
  std::string text;
  ChooseFromReportsMenu(entry, report, [&](QWidget* dialog) {
    // Registered before answer confirms the dialog, as the preview follows from that. An empty
    // picture stays empty and saves no screenshot, while "bills" becomes "bills_preview".
    OnNextPreview(text, picture.empty() ? picture : picture + "_preview");
    answer(dialog);
  });
  return text;
}

void QVMainFormTest::OnNextPreview(std::string& text, const std::string& picture) {
  // The text is captured by reference and must live until the preview has shown; picture is copied
  // because the caller may pass a temporary.
  OnNextModal([&text, picture](QWidget* shown) {
    auto* preview = dynamic_cast<report::PreviewWindow*>(shown);
    if (!preview) {
      ADD_FAILURE() << "no preview: " << shown->windowTitle().toStdString();
      shown->close();
      return;
    }
    if (!picture.empty()) SaveScreenshot(preview, picture);
    // Takes the first page alone, one line per item: items A and B append "A\nB\n". A report
    // without pages leaves the text unchanged.
    if (preview->pages().size() > 0)
      for (const report::DrawItem& item : preview->pages().page(0).items) text += item.text + "\n";
    preview->reject();
  });
}
