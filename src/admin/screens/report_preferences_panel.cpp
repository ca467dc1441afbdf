/*
 * Puts the report assignment frame on pages of a category dialog, decides who may open them and
 * names the database user in the caption. While a page is shown it borrows the dialog's title, and
 * hiding it gives the title back. The base page leaves loading to its user, while the derived page
 * loads and filters the tasks in its constructor. ApplyUpdates saves the assignments.
 */
#include "admin/screens/report_preferences_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "admin/rules/report_template_rules.h"
#include "admin/screens/panel_helpers.h"
#include "admin/screens/report_preferences_frame.h"
#include "ui/controls/layout_routines.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/permits.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/values/text_basics.h"
#include "ground/db/database.h"
#include "ui/widgets/latin1_text.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

namespace {

const TFormClassRegistration ReportPreferencesRegistrations[] = {
    PanelRegistration<TQorReportPreferencesPanelForm>("TQorReportPreferencesPanelForm"),
    PanelRegistration<TVNSReportPreferencesPanelForm>("TVNSReportPreferencesPanelForm"),
};

// The database user; empty when no database is open.
std::string DatabaseUser() {
  db::Database* database = OpenTaxDatabase();
  return database ? database->Param("user_name") : std::string();
}

}  // namespace

db::Database* OpenTaxDatabase() {
  // The database belongs to the storage; callers only borrow the pointer.
  TStorage* storage = Storage();
  return storage != nullptr && storage->Database().Connected() ? &storage->Database() : nullptr;
}

TReportPrefsCaptionPanel::TReportPrefsCaptionPanel(const char* className, const char* caption, bool forUser)
    : FCaption(caption), FForUser(forUser) {
  setObjectName(className);
  setWindowTitle(caption);
}

std::string TReportPrefsCaptionPanel::ShownCaption() const {
  const std::string user = FForUser ? DatabaseUser() : std::string();
  // A caption "Reports " with user CLERK gives "Reports for User: CLERK"; without a user the
  // caption is returned untrimmed.
  return user.empty() ? FCaption : Trim(FCaption) + " for User: " + user;
}

void TReportPrefsCaptionPanel::SetupAsPreferenceForm() {
  TQorCategoryDetailForm* dialog = Dialog();
  if (dialog == nullptr) return;
  // Saved on the first call only: a second setup while the page is shown would otherwise store the
  // page's own caption as the dialog's.
  if (!FCaptionSet) FDialogCaption = dialog->windowTitle();
  FCaptionSet = true;
  dialog->setWindowTitle(ToQString(ShownCaption()));
}

void TReportPrefsCaptionPanel::hideEvent(QHideEvent* event) {
  if (FCaptionSet)
    if (TQorCategoryDetailForm* dialog = Dialog()) dialog->setWindowTitle(FDialogCaption);
  // Cleared even without a dialog, so the next setup saves a fresh title.
  FCaptionSet = false;
  TQorCategoryDetailPanelForm::hideEvent(event);
}

TQorReportPreferencesPanelForm::TQorReportPreferencesPanelForm(std::unique_ptr<TQORReportPreferences> preferences)
    : TReportPrefsCaptionPanel("TQorReportPreferencesPanelForm",
                               "Customize Reports Tab, Print Buttons, and Forms Print", true) {
  frameReportPref = new TQORReportPreferencesFrame(this, std::move(preferences));
  frameReportPref->lblTitle->setText(windowTitle());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frameReportPref);
}

bool TQorReportPreferencesPanelForm::Permits() {
  // Without an options file, or without the entry in it, the page counts as shown.
  const bool shown = !AppOptionsFile || AppOptionsFile->ReadBool("Reports", "ShowPrefForm", true);
  return shown && QorIbxAuthDataModule != nullptr && !Permits_SysAdmin();
}

void TQorReportPreferencesPanelForm::SetupAsPreferenceForm() {
  TReportPrefsCaptionPanel::SetupAsPreferenceForm();
  frameReportPref->actUpdateUIExecute();
  // The constructor could set only the plain caption; the user's name is added here, at each
  // setup.
  frameReportPref->lblTitle->setText(ToQString(ShownCaption()));
}

bool TQorReportPreferencesPanelForm::SetFocustoFirstControl() {
  frameReportPref->cbPrimaryTaskType->setFocus();
  return true;
}

void TQorReportPreferencesPanelForm::ApplyUpdates() {
  frameReportPref->Preferences().SaveDataToIni();
}

TReportPanelPlace TQorReportPreferencesPanelForm::SavePlace() const {
  TReportPanelPlace place;
  place.TypeIndex = frameReportPref->cbPrimaryTaskType->currentIndex();
  place.TaskIndex = frameReportPref->cbPrimaryTask->currentIndex();
  // The order, available then assigned, must match the trees array in RestorePlace.
  place.SelectedNodes = {SelectedNodeFullName(frameReportPref->tvAvailableReports),
                         SelectedNodeFullName(frameReportPref->tvNewReports)};
  return place;
}

void TQorReportPreferencesPanelForm::RestorePlace(const TReportPanelPlace& place) {
  TQORReportPreferencesFrame& frame = *frameReportPref;
  // Task and nodes mean nothing under another type, so a type index that no longer fits drops the
  // whole place.
  if (place.TypeIndex < 0 || place.TypeIndex >= frame.cbPrimaryTaskType->count()) return;
  frame.cbPrimaryTaskType->setCurrentIndex(place.TypeIndex);
  // Refills the task combo, so the task index below is checked against the restored type's tasks.
  // If it does not fit, the first task stays open.
  frame.cbPrimaryTaskTypeCloseUp();
  if (place.TaskIndex >= 0 && place.TaskIndex < frame.cbPrimaryTask->count()) {
    frame.cbPrimaryTask->setCurrentIndex(place.TaskIndex);
    frame.cbPrimaryTaskCloseUp();
  }
  QTreeWidget* trees[] = {frame.tvAvailableReports, frame.tvNewReports};
  // Nodes come last because opening a type or task refills the assigned list. An empty name means
  // nothing was current.
  for (std::size_t i = 0; i < place.SelectedNodes.size() && i < 2; ++i)
    if (!place.SelectedNodes[i].empty()) SelectNodeByFullName(trees[i], place.SelectedNodes[i]);
  frame.actUpdateUIExecute();
}

TVNSReportPreferencesPanelForm::TVNSReportPreferencesPanelForm(std::unique_ptr<TQORReportPreferences> preferences)
    : TQorReportPreferencesPanelForm(std::move(preferences)) {
  setObjectName("TVNSReportPreferencesPanelForm");
  TQORReportPreferences& rules = frameReportPref->Preferences();
  // Set before the load so that it is in place while the templates are read; it admits every one
  // of them.
  rules.OnFilterReports = [](TQorDirectoryScanner&, const std::string&, bool& allow) { allow = true; };
  frameReportPref->LoadTheReports();
  // Comes after the load, which brings in the tasks to be checked.
  rules.CheckTasksForPermits();
  // The load opened a task before the permit check, so the current task is shown again.
  frameReportPref->cbPrimaryTaskCloseUp();
  rules.OnIsValidReport = [](TQORReportPreferences&, const std::string&, bool& valid, const std::string& fileName,
                             const std::string& taskName) { CheckTemplateForTask(taskName, fileName, valid); };
  // The buttons were last set before OnIsValidReport was attached.
  frameReportPref->actUpdateUIExecute();
}
