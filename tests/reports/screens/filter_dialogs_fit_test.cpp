/*
 * Lays out four report filter dialogs within 1280x720 and checks that their captions can be read
 * whole. A table of factory functions builds and prepares the dialogs and hands back their tab
 * widget, or null where there is none. Clipped then walks the visible pages, compares the
 * captions' geometry with their ancestors and their text width, and returns the offenders as text,
 * so a failure names them.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reports/screens/jx_ds4410_report_filter_form.h"
#include "reports/screens/qv_parcels_filter_form.h"
#include "reports/screens/qv_tax_roll_levy_filter_form.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reports/rules/parcel_report_fixture.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Every shown caption of the dialog, on every page, lies whole inside the
// dialog at its size on a 1280x720 screen.
std::vector<std::string> Clipped(QDialog& dialog, QTabWidget* pages, int& looked) {
  // The preferred size is capped before the dialog is shown. A layout whose minimum is larger can
  // still push the dialog past the cap, which is why the real size is tested after show().
  dialog.resize(dialog.sizeHint().boundedTo(QSize(1280, 720)));
  dialog.show();
  std::vector<std::string> clipped;
  if (dialog.width() > 1280 || dialog.height() > 720)
    clipped.push_back("dialog " + std::to_string(dialog.width()) + "x" + std::to_string(dialog.height()));
  // Without a tab widget the loop runs once and looks at the dialog as it stands.
  const int count = pages ? pages->count() : 1;
  for (int page = 0; page < count; ++page) {
    if (pages) {
      if (!pages->isTabVisible(page)) continue;
      pages->setCurrentIndex(page);
    }
    // Pending layout events must run after the page change, or the positions read below could be
    // stale.
    QApplication::processEvents();
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
      auto* label = qobject_cast<QLabel*>(widget);
      auto* button = qobject_cast<QAbstractButton*>(widget);
      // Widgets on pages that are not current report themselves as not visible, so they wait for
      // their own page. Captions outside the tabs are met again on each page and add to the count
      // again.
      if ((!label && !button) || !widget->isVisible()) continue;
      const QString text = label ? label->text() : button->text();
      if (text.trimmed().isEmpty()) continue;
      ++looked;
      const QRect inDialog(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
      // The visible part of the widget inside each of its ancestors.
      QRect shown = inDialog;
      // Intersecting with the ancestors finds cuts that the widget's own size hides: a label 200
      // wide in a parent that ends after 150 keeps 150, differs from inDialog and is reported as
      // cut.
      for (QWidget* parent = widget->parentWidget(); parent && parent != &dialog; parent = parent->parentWidget())
        shown &= QRect(parent->mapTo(&dialog, QPoint(0, 0)), parent->size());
      shown &= dialog.rect();
      // The caption's own width (with the box of a check box or radio button).
      QString bare = text;
      bare.remove(QLatin1Char('&'));
      const bool wraps = label && label->wordWrap();
      // A text 90 wide needs 90 in a label but 108 in a check box. Labels that wrap are exempt, as
      // their text may take several lines.
      const int needed = widget->fontMetrics().horizontalAdvance(bare) + (button && button->isCheckable() ? 18 : 0);
      const bool squeezed = !wraps && needed > widget->width();
      if (shown != inDialog || squeezed)
        clipped.push_back(ToLatin1(bare) + (squeezed ? " (squeezed)" : " (cut)"));
    }
  }
  return clipped;
}

class FilterDialogsFitTest : public ParcelReportTest {};

TEST_F(FilterDialogsFitTest, NothingIsClippedAt1280x720) {
  // The factory sets the pages pointer through its reference argument. The tab widget belongs to
  // the dialog, so it stays valid while the returned pointer lives.
  const std::vector<std::pair<std::string, std::function<std::unique_ptr<QDialog>(QTabWidget*&)>>> dialogs = {
      {"DS4410",
       [](QTabWidget*& pages) {
         auto dialog = std::make_unique<TJXDS4410ReportFilterFOrm>();
         dialog->SetStartupInformation(TDS4410InputOptions{});
         dialog->LoadData(false);
         dialog->PrepareDialog();
         pages = dialog->FilterPageControl;
         return std::unique_ptr<QDialog>(std::move(dialog));
       }},
      {"TIFA",
       [](QTabWidget*& pages) {
         auto dialog = std::make_unique<TQVReportTIFAandDistrictForm>();
         dialog->HideDistricts();
         pages = nullptr;
         return std::unique_ptr<QDialog>(std::move(dialog));
       }},
      {"levy",
       [](QTabWidget*& pages) {
         auto dialog = std::make_unique<TQVTaxRollLevyFilterForm>();
         dialog->ShowFormType(true);
         pages = dialog->FilterPageControl;
         return std::unique_ptr<QDialog>(std::move(dialog));
       }},
      {"advanced parcels",
       [](QTabWidget*& pages) {
         auto dialog = std::make_unique<TQVParcelsFilterForm>();
         TParcelFilterOptions options;
         options.ShowNotesTab = true;
         options.HideSwampCode = false;
         options.HideValueOptions = false;
         dialog->ApplyOptions(options);
         pages = dialog->FilterPageControl;
         return std::unique_ptr<QDialog>(std::move(dialog));
       }},
  };
  for (const auto& [name, make] : dialogs) {
    QTabWidget* pages = nullptr;
    std::unique_ptr<QDialog> dialog = make(pages);
    int looked = 0;
    EXPECT_EQ(Clipped(*dialog, pages, looked), std::vector<std::string>{}) << name;
    // Without a minimum count, a dialog that showed no captions would pass with an empty list.
    EXPECT_GE(looked, 6) << name;
  }
}

}  // namespace
