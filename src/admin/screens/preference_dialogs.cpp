/*
 * Builds the two preference dialogs and registers both under their class names so that they can be
 * created by name. The shared dressing step runs last in each constructor, because it selects the
 * first top-level page of a tree that must already be filled. Applying in the system dialog wraps
 * the base class's Apply: the place of the shown panel is taken first and handed to the panel
 * found afterwards.
 */
#include "admin/screens/preference_dialogs.h"

#include <QLinearGradient>
#include <QPalette>
#include <QTreeWidget>
#include <optional>

#include "admin/rules/report_panel_place.h"
#include "ui/controls/layout_routines.h"
#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/security/permits.h"
#include "ui/widgets/forms/form_classes.h"
#include "framework/screens/form_panel.h"
#include "ui/widgets/screen_lock.h"

namespace {

// The background gradient and the standard colours of a preference dialog;
// its tree opens on the first page.
void DressPreferenceDialog(TQorCategoryDetailForm& dialog) {
  // Object mode scales the coordinates to the painted area, so 0 to 1 runs from its top edge to
  // its bottom edge at whatever size the dialog has.
  QLinearGradient gradient(0, 0, 0, 1);
  gradient.setCoordinateMode(QGradient::ObjectMode);
  gradient.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
  gradient.setColorAt(1, QColor(0xC8, 0xD0, 0xE0));
  QPalette palette = dialog.palette();
  palette.setBrush(QPalette::Window, gradient);
  dialog.setPalette(palette);
  dialog.setAutoFillBackground(true);
  if (TQorSetControlColors* colors = dialog.ControlColors()) colors->SetStandardColors(&dialog);
  if (QTreeWidgetItem* first = dialog.CategoryTreeView->topLevelItem(0))
    dialog.CategoryTreeView->setCurrentItem(first);
}

// As the menu command: without a database its metadata pages; with one, for
// the holders of the setup or the security administration right only.
bool SystemPreferencesPermitted() {
  // The null test comes first, so a program without a data module counts as not connected and the
  // dialog is permitted.
  const bool connected = QorIbxDataModule && QorIbxDataModule->Connected();
  return !connected || Permits_Setup() || Permits_SysAdmin();
}

const TFormClassRegistration DialogRegistrations[] = {
    {"TQVSystemPreferencesForm", [] { return std::make_unique<TQVSystemPreferencesForm>(); },
     SystemPreferencesPermitted},
    {"TQVPreferencesForm", [] { return std::make_unique<TQVPreferencesForm>(); }},
};

}  // namespace

TQVSystemPreferencesForm::TQVSystemPreferencesForm(QWidget* parent)
    : TQorCategoryDetailForm("SystemPrefs", parent) {
  setObjectName("TQVSystemPreferencesForm");
  setWindowTitle("System Preferences");
  SetShowApplyButton(true);
  CategoryTreeView->expandAll();
  CollapseNodeByName(CategoryTreeView, "Metadata");
  DressPreferenceDialog(*this);
}

void TQVSystemPreferencesForm::btnApplyClick() {
  // The place must be read before the base Apply, which may replace the panel; it stays empty when
  // the shown form does not support places.
  std::optional<TReportPanelPlace> place;
  if (auto* shown = dynamic_cast<IReportPanelPlace*>(FormPanel->Form())) place = shown->SavePlace();
  TQorCategoryDetailForm::btnApplyClick();
  if (!place) return;
  TScreenLockScope lock;
  if (auto* made = dynamic_cast<IReportPanelPlace*>(FormPanel->Form())) made->RestorePlace(*place);
}

TQVPreferencesForm::TQVPreferencesForm(QWidget* parent) : TQorPreferencesForm(parent) {
  setObjectName("TQVPreferencesForm");
  setWindowTitle("User Preferences");
  DressPreferenceDialog(*this);
}
