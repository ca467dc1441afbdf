/*
 * Maintains the list of report templates that post notes, beside a tree of the available ones. The
 * preferences object holds the data as "caption=full path" entries and drives both trees through
 * adapters, while the form owns the adapters and turns button actions into calls on it. Adding and
 * removing change just the lists in memory; removed entries are remembered separately, because
 * saving hands both lists to the store. The adapters must be attached before the trees are built
 * and the stored rows loaded.
 */
#include "admin/screens/report_notice_panel.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "admin/rules/noted_reports.h"
#include "admin/screens/panel_helpers.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/metadata/ini_options_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/permits.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/report_files.h"
#include "reportframework/rules/template_scans.h"
#include "ui/controls/layout_routines.h"
#include "ui/widgets/latin1_text.h"

namespace {

const TFormClassRegistration NoticePanelRegistration =
    PanelRegistration<TVNSSysPrefReportNoticePanelForm>("TVNSSysPrefReportNoticePanelForm");

bool FileExists(const std::string& path) {
  // The overload with an error code returns false for a path that cannot be examined, where the
  // other one would throw. A directory gives false too.
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

// A template without a caption of its own shows its file name: such a
// template is never offered for notes.
bool CaptionIsFileName(const std::string& caption, const std::string& file) {
  const std::string name = std::filesystem::path(file).filename().string();
  // Either form counts as the file name, the one with the extension or the one BaseName returns.
  return caption == name || caption == BaseName(file);
}

std::unique_ptr<TVNSReportPreferences> ProgramNoticePreferences() {
  // Both option sources are dereferenced below and so are required. The database may be null: the
  // page then opens with an empty noted list.
  if (!AppOptionsFile || !UserINIOptionsService)
    throw std::logic_error("The post notes page needs the program's options");
  return std::make_unique<TVNSReportPreferences>(*AppOptionsFile, UserINIOptionsService->GetINI(), OpenTaxDatabase());
}

}  // namespace

TVNSReportPreferences::TVNSReportPreferences(TCustomIniFile& appOptions, TCustomIniFile& userOptions,
                                             db::Database* database)
    : TQORReportPreferences(appOptions, userOptions), FDatabase(database) {
  // Lets every scanned template through the filter, whatever its path.
  OnFilterReports = [](TQorDirectoryScanner&, const std::string&, bool& allow) { allow = true; };
}

void TVNSReportPreferences::BuildTheTreeView() {
  LoadReportsFromDirectory();
  if (AvailableTree) BuildPreferenceTree(*AvailableTree, AvailableReports);
}

void TVNSReportPreferences::LoadDataFromDb() {
  NotedReports.Clear();
  // A null database yields no rows, so the code below just shows an empty list.
  const std::vector<std::string> rows = FDatabase ? TNotedReportsStore(*FDatabase).Load() : std::vector<std::string>();
  for (const std::string& stored : rows) {
    // Stored paths are relative, so the folder is put back in front: the report files folder for a
    // standard report, the custom folder otherwise. RelativePath takes it off again on saving.
    const std::string full =
        ReportPathFromStored((IsStandardReport(stored, true) ? ReportFilesPath : CustomReportPath) + stored);
    // Rows skipped here or for their caption enter neither NotedReports nor RemovedReports, so a
    // later save does not mention them.
    if (!FileExists(full)) continue;
    const std::string caption = GetReportCaption(full, true);
    if (!CaptionIsFileName(caption, full)) NotedReports.Add(caption + "=" + full);
  }
  ShowNoted();
}

void TVNSReportPreferences::ShowNoted() {
  if (!AssignedTree) return;
  // The tree is rebuilt from scratch in the order of NotedReports, with the captions as top-level
  // nodes (parent -1).
  AssignedTree->Clear();
  for (int i = 0; i < NotedReports.Count(); ++i) AssignedTree->AddNode(-1, NotedReports.Names(i));
}

std::string TVNSReportPreferences::RelativePath(const std::string& fullPath) const {
  const std::string& folder = IsStandardReport(fullPath, false) ? ReportFilesPath : CustomReportPath;
  // The rfind from position 0 tests whether the path starts with the folder. With the folder
  // "/rpt/", "/rpt/tax/bill.x" becomes "tax\bill.x"; a path outside the folder keeps its full
  // length and just has its slashes turned.
  const std::string relative = fullPath.rfind(folder, 0) == 0 ? fullPath.substr(folder.size()) : fullPath;
  return Replace(relative, "/", "\\");
}

void TVNSReportPreferences::SaveDataToDb() {
  std::vector<std::string> noted, removed;
  for (int i = 0; i < NotedReports.Count(); ++i) noted.push_back(RelativePath(NotedReports.ValueFromIndex(i)));
  for (int i = 0; i < RemovedReports.Count(); ++i) removed.push_back(RelativePath(RemovedReports.ValueFromIndex(i)));
  // Raised before the store is created, so nothing is written, and both lists in memory stay as
  // they were.
  if (FDatabase == nullptr) throw std::logic_error("The post notes need the open tax database");
  TNotedReportsStore(*FDatabase).Save(noted, removed);
}

void TVNSReportPreferences::AddTheReport(const std::string& caption) {
  // The caption is the key to the file. An unknown one gives an empty path and is ignored, as is a
  // template that has just its file name for a caption.
  const std::string file = FullPathNameforRpt(Trim(caption));
  if (file.empty() || CaptionIsFileName(Trim(caption), file)) return;
  NotedReports.Add(Trim(caption) + "=" + file);
  // The new node is selected at once, so Remove can take it back straight away.
  if (AssignedTree) AssignedTree->Select(AssignedTree->AddNode(-1, Trim(caption)));
}

void TVNSReportPreferences::DeleteTheReport(const std::string& caption) {
  for (int i = 0; i < NotedReports.Count(); ++i) {
    if (Trim(NotedReports.Names(i)) != Trim(caption)) continue;
    // The whole entry is copied before it is deleted, since saving needs its path. The loop stops
    // after the first match, as the deletion shifts the indexes behind it.
    RemovedReports.Add(NotedReports[i]);
    NotedReports.Delete(i);
    break;
  }
  // This removes the selected node without looking at the caption, so callers have to pass the
  // caption of the node that is selected.
  if (AssignedTree && AssignedTree->Selected() >= 0) AssignedTree->DeleteNode(AssignedTree->Selected());
}

void TVNSReportPreferences::ReportInNode(bool& canAdd, bool& canRemove) {
  canAdd = false;
  canRemove = false;
  if (!AssignedTree || !AvailableTree) return;
  const int selected = AvailableTree->Selected();
  // Nodes with children are folders; a leaf alone can stand for a template.
  if (selected >= 0 && !AvailableTree->HasChildren(selected)) {
    const std::string caption = UpperCase(Trim(AvailableTree->Text(selected)));
    const std::string file = FullPathNameforRpt(Trim(AvailableTree->Text(selected)));
    canAdd = !caption.empty() && !file.empty() && !CaptionIsFileName(Trim(AvailableTree->Text(selected)), file);
    // Captions are compared trimmed and in upper case, so a listed "Tax Bill" blocks "TAX BILL ".
    // The loop ends at the first match because canAdd is part of its condition.
    for (int i = 0; canAdd && i < AssignedTree->Count(); ++i)
      if (UpperCase(Trim(AssignedTree->Text(i))) == caption) canAdd = false;
  }
  canRemove = AssignedTree->Selected() >= 0;
}

TVNSSysPrefReportNoticePanelForm::TVNSSysPrefReportNoticePanelForm(std::unique_ptr<TVNSReportPreferences> preferences)
    : TReportPrefsCaptionPanel("TVNSSysPrefReportNoticePanelForm", "Post Notes", false),
      FPreferences(preferences ? std::move(preferences) : ProgramNoticePreferences()) {
  // The callbacks use FPreferences, which the initialiser list has already set, either to the
  // object passed in or to one over the program's options.
  const TReportDualList lists = NewReportDualList(
      this, [](QWidget* parent) { return new QTreeWidget(parent); }, QStringLiteral("&Post to Parcel Notes"),
      [this] { actAddExecute(); }, [this] { actRemoveExecute(); }, [this] { UpdateActions(); });
  tvAvailableReports = lists.Available;
  tvNewReports = lists.Assigned;
  btnAdd = lists.AssignButton;
  btnRemove = lists.RemoveButton;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NewPanelCaption(this, "Post Notes"));
  layout->addLayout(lists.Layout, 1);

  FAvailableTree = std::make_unique<TQtPreferenceTree>(tvAvailableReports);
  FNotedTree = std::make_unique<TQtPreferenceTree>(tvNewReports);
  // Attached first, because BuildTheTreeView and ShowNoted silently skip a tree that is null.
  FPreferences->AvailableTree = FAvailableTree.get();
  FPreferences->AssignedTree = FNotedTree.get();
  FPreferences->BuildTheTreeView();
  FPreferences->LoadDataFromDb();

  UpdateActions();
}

// Members are destroyed in reverse order of declaration, which on its own would free the adapters
// while the preferences still existed.
TVNSSysPrefReportNoticePanelForm::~TVNSSysPrefReportNoticePanelForm() {
  // The preferences point at the adapters; they go first.
  FPreferences.reset();
}

bool TVNSSysPrefReportNoticePanelForm::Permits() {
  return Permits_Setup();
}

void TVNSSysPrefReportNoticePanelForm::ApplyUpdates() {
  FPreferences->SaveDataToDb();
}

bool TVNSSysPrefReportNoticePanelForm::SetFocustoFirstControl() {
  tvAvailableReports->setFocus();
  return true;
}

void TVNSSysPrefReportNoticePanelForm::UpdateActions() {
  bool canAdd = false;
  bool canRemove = false;
  FPreferences->ReportInNode(canAdd, canRemove);
  btnAdd->setEnabled(canAdd);
  btnRemove->setEnabled(canRemove);
}

void TVNSSysPrefReportNoticePanelForm::actAddExecute() {
  // The button's state doubles as the check whether the template may be added, so it is refreshed
  // before it is read.
  UpdateActions();
  QTreeWidgetItem* selected = tvAvailableReports->currentItem();
  if (!btnAdd->isEnabled() || selected == nullptr) return;
  FPreferences->AddTheReport(ToLatin1(selected->text(0)));
  tvAvailableReports->setFocus();
  // The template just added is now listed, so this turns Add off for it and Remove on.
  UpdateActions();
}

void TVNSSysPrefReportNoticePanelForm::actRemoveExecute() {
  // The current item supplies the caption, which keeps it in step with the selected node that
  // DeleteTheReport removes.
  QTreeWidgetItem* selected = tvNewReports->currentItem();
  if (selected == nullptr) return;
  FPreferences->DeleteTheReport(ToLatin1(selected->text(0)));
  tvNewReports->setFocus();
  UpdateActions();
}

TReportPanelPlace TVNSSysPrefReportNoticePanelForm::SavePlace() const {
  TReportPanelPlace place;
  place.SelectedNodes.push_back(SelectedNodeFullName(tvAvailableReports));
  return place;
}

void TVNSSysPrefReportNoticePanelForm::RestorePlace(const TReportPanelPlace& place) {
  if (!place.SelectedNodes.empty()) SelectNodeByFullName(tvAvailableReports, place.SelectedNodes.front(), true);
  // Brings the buttons in line with the restored selection, and also runs when there was no node
  // to restore.
  UpdateActions();
}
