/*
 * Supplies the file work behind the report selection tree and, in the derived dialog, the report
 * messages that go with the files. The base form lists, copies, renames and deletes templates; the
 * derived form calls the base operation first and touches the message record only when that
 * succeeded. GetReportSelection runs the derived dialog modally and hands back the chosen file
 * name.
 */
#include "reportframework/screens/app_report_selection_form.h"

#include <sys/stat.h>

#include <filesystem>

#include "foundation/services/security/permits.h"
#include "ground/values/string_list.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/report_messages.h"
#include "reportframework/rules/report_files.h"
#include "reportframework/rules/template_caption.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

namespace fs = std::filesystem;

namespace {

// Reads the owner's write bit of the file's mode, not whether the current user could write. A file
// that can't be examined counts as not writable.
bool OwnerMayWrite(const std::string& fileName) {
  struct stat info {};
  return ::stat(fileName.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) != 0;
}

// The report messages live in the open tax database.
bool MessagesReachable() {
  // The null test must come first, since GetActive is called through the pointer.
  return Storage() && Storage()->GetActive();
}

}  // namespace

TQorAppReportControlForm::TQorAppReportControlForm(QWidget* parent) : TQORReportSelectionForm(parent) {
  setObjectName("TQorAppReportControlForm");
}

std::string TQorAppReportControlForm::StandardReportsDirectory() const {
  return GetReportFilesPath() + "standard/";
}

std::string TQorAppReportControlForm::CustomReportsDirectory() const {
  return GetReportMetadataPath();
}

void TQorAppReportControlForm::InternalLoadReportTreeView(TReportSelectionLists& lists) {
  lists = LoadReportSelectionLists(StandardReportsDirectory(), CustomReportsDirectory());
}

bool TQorAppReportControlForm::InternalDeleteCustomReport() {
  // A template without its owner's write permission counts as read-only.
  std::error_code error;
  // The error-code overload of remove reports a failure as false instead of throwing, and a file
  // that is already gone also gives false.
  return OwnerMayWrite(ReportName()) && fs::remove(ReportName(), error);
}

bool TQorAppReportControlForm::InternalCopyReportFile(bool standard, std::string& newFileName) {
  if (!ReportFileExists(ReportName())) return false;
  // A standard template is copied into the folder CloneFolder picks from the two roots; any other
  // copy stays beside its source.
  const std::string folder = standard ? CloneFolder(ReportName(), StandardReportsDirectory(), CustomReportsDirectory())
                                      : fs::path(ReportName()).parent_path().string() + "/";
  newFileName = NewCloneFileName(folder, ReportName());
  // Called without an error code, so a failed copy throws std::filesystem::filesystem_error rather
  // than answering false.
  fs::copy_file(ReportName(), newFileName, fs::copy_options::overwrite_existing);
  return true;
}

bool TQorAppReportControlForm::InternalRenameCustomReport(const std::string& fileName, const std::string& caption) {
  SaveReportCaption(fileName, caption);
  return true;
}

TQVReportSelectionForm::TQVReportSelectionForm(QWidget* parent) : TQorAppReportControlForm(parent) {
  setObjectName("TQVReportSelectionForm");
  btnNew->hide();
  btnHelp->hide();
}

void TQVReportSelectionForm::InternalEditCustomReport() {
  TStringList reports;
  EditViewExistingReport(ReportName(), "EDIT", &reports, false, false, nullptr);
}

bool TQVReportSelectionForm::InternalDeleteCustomReport() {
  // The name is kept from before the deletion, as the message record is looked up by it
  // afterwards.
  const std::string fileName = ReportName();
  if (!TQorAppReportControlForm::InternalDeleteCustomReport()) return false;
  // With the database closed or no record found, the deletion still counts as done: the file is
  // already gone.
  if (MessagesReachable())
    if (auto record = TTblSyRptMsgReport::FindByReportName(ReportMessageKey(fileName)))
      TVNSTblSyRptMsgReportsBusinessRules(record.get()).Delete();
  return true;
}

bool TQVReportSelectionForm::InternalCopyReportFile(bool standard, std::string& newFileName) {
  if (!TQorAppReportControlForm::InternalCopyReportFile(standard, newFileName)) return false;
  // Messages are cloned only when standard is set, looked up under the source report's key and
  // stored for the new file name.
  if (standard && MessagesReachable())
    if (auto record = TTblSyRptMsgReport::FindByReportName(ReportMessageKey(ReportName())))
      TVNSTblSyRptMsgReportsBusinessRules(record.get()).CloneReport(newFileName);
  return true;
}

bool TQVReportSelectionForm::CanEditReports() const {
  return Permits_EditReports();
}

bool GetReportSelection(const std::string& defaultFolder, bool expandDefault, std::string& fileName) {
  TQVReportSelectionForm form;
  form.SetDefaultFolder(defaultFolder, expandDefault);
  // On cancel fileName keeps the caller's value.
  if (form.exec() != QDialog::Accepted) return false;
  fileName = form.ReportName();
  return true;
}
