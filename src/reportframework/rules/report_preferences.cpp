/*
 * Joins the report templates found on disk with the user's choice of templates for the print
 * tasks. Folder scans fill AvailableReports, the option files fill Tasks and AssignedReports, and
 * the editing methods change these lists and the attached controls in memory until SaveDataToIni
 * writes the user's options. An assignment line is tied to its task by the task type key and the
 * section name, joined by "&"; the section depends on ClassRules, so set those before loading and
 * keep them unchanged until saving. Scan the folders before reading the options, because
 * LoadDataFromIni ends by building the available tree from AvailableReports.
 */
#include "reportframework/rules/report_preferences.h"

#include <filesystem>

#include "foundation/services/logging/trace.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/option_files.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_flags.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/report_files.h"
#include "reportframework/rules/report_order.h"
#include "reportframework/rules/template_scans.h"

namespace {

constexpr const char* PreferencesSection = "ReportPreferences";
constexpr const char* NoFormClass = "NOFORM";
constexpr const char* ReportsKey = "Reports";

// A flag of the App option file: "1", "TRUE", "YES", "T" or "Y" in any case.
bool OptionFlag(const std::string& text) { return StrIntToBoolean(Trim(text)); }

// Case matters here, so callers that want a loose match convert both texts to one case first.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string TaskLineName(const std::string& taskTypeKey, const std::string& taskName) {
  return taskTypeKey + "&" + taskName;
}

// The parts of an assignment line: "type key&section=caption&file".
std::string AssignedCaption(const TStringList& assigned, int index) {
  // The value is split at its first "&", so any later one stays in the path: "Invoice&/r/A&B.rtm"
  // gives the caption "Invoice" and, in AssignedFile, the file "/r/A&B.rtm".
  const std::string value = assigned.ValueFromIndex(index);
  return value.substr(0, value.find('&'));
}
std::string AssignedFile(const TStringList& assigned, int index) {
  const std::string value = assigned.ValueFromIndex(index);
  const std::size_t amp = value.find('&');
  return amp == std::string::npos ? std::string() : value.substr(amp + 1);
}

// The report caption of an available template: its name after the folder caption.
std::string AvailableCaption(const TStringList& available, int index) {
  // "Sales\Monthly\Totals" gives "Totals"; a name without a folder is returned whole.
  const std::string name = available.Names(index);
  const std::size_t slash = name.rfind('\\');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Both helpers dereference program-wide pointers, which must be set before the default constructor
// runs. The static PrintToPrinter tests them first.
TCustomIniFile& ProgramAppOptions() { return *AppOptionsFile; }
TCustomIniFile& ProgramUserOptions() { return UserINIOptionsService->GetINI(); }

}  // namespace

// A name that is not registered is accepted before Permitted is asked, so that function sees
// registered classes only.
bool TPreferenceClassRules::ClassPermitted(const std::string& className) const {
  if (!IsRegistered(className)) return true;
  return !Permitted || Permitted(className);
}

TQORReportPreferences::TQORReportPreferences() : TQORReportPreferences(ProgramAppOptions(), ProgramUserOptions()) {}

// The two option files are kept as references, so they must outlive this object.
TQORReportPreferences::TQORReportPreferences(TCustomIniFile& appOptions, TCustomIniFile& userOptions)
    : ReportFilesPath(GetReportFilesPath()),
      CustomReportPath(GetReportMetadataPath()),
      FAppOptions(appOptions),
      FUserOptions(userOptions) {}

// A blank section name, spaces included, selects the default section, so the caller may leave
// DirAliasSection unset.
std::string TQORReportPreferences::AliasSection() const {
  return Trim(DirAliasSection).empty() ? "DirectoryAlias" : DirAliasSection;
}

std::string TQORReportPreferences::OrderSection() const {
  return Trim(SortOrderSection).empty() ? "ReportSortOrder" : SortOrderSection;
}

// Rebuilds the task lists in three passes: the task types, then the tasks in the section named
// after each type key, then the user's assignments for each task. Each pass reads what the one
// before it produced. AvailableReports is left as it is.
void TQORReportPreferences::LoadDataFromIni() {
  if (TaskTypeCombo) TaskTypeCombo->Clear();
  for (TStringList* list : {&TaskTypes, &AllowMoreThanOne, &ShowToPrinter, &PrintToPrinterFlags, &SectionDefaults,
                            &Tasks, &AssignedReports})
    list->Clear();

  TStringList items, keys, allowMore, showPrinter, sectionDefaults, printerFlags;
  // These options are parallel lists matched by position: the third caption, flag and default
  // belong to the third key. The keys decide how many task types there are.
  URLSplit(FAppOptions.ReadString(PreferencesSection, "TaskListTypeItems", ""), items);
  URLSplit(FAppOptions.ReadString(PreferencesSection, "TaskListTypeKeyVals", ""), keys);
  URLSplit(FAppOptions.ReadString(PreferencesSection, "TaskListTypeAllowMoreThanOne", ""), allowMore);
  URLSplit(FAppOptions.ReadString(PreferencesSection, "TaskListTypeShowToPrinter", ""), showPrinter);
  const std::string defaultsText = FAppOptions.ReadString(PreferencesSection, "TaskListSectionDefaults", "");
  URLSplit(defaultsText, sectionDefaults);
  std::string printerText = FUserOptions.ReadString(PreferencesSection, "TaskListTypePrintToPrinter", "");
  // A user who has saved no choice yet gets one "False" for each key, so three keys give
  // "False&False&False".
  if (Trim(printerText).empty()) {
    TStringList off;
    for (int i = 0; i < keys.Count(); ++i) off.Add("False");
    printerText = Join(off, "&");
  }
  URLSplit(printerText, printerFlags);

  // A list shorter than the keys yields an empty text for the missing positions instead of reading
  // past its end.
  const auto itemAt = [](const TStringList& list, int index) { return index < list.Count() ? list[index] : ""; };
  for (int i = 0; i < keys.Count(); ++i) {
    const std::string& key = keys[i];
    const std::string caption = itemAt(items, i);
    // This list maps caption to key, while the flag lists below are looked up by key.
    TaskTypes.Add(caption + "=" + key);
    AllowMoreThanOne.Add(key + "=" + itemAt(allowMore, i));
    ShowToPrinter.Add(key + "=" + itemAt(showPrinter, i));
    PrintToPrinterFlags.Add(key + "=" + itemAt(printerFlags, i));
    if (!Trim(defaultsText).empty()) SectionDefaults.Add(key + "=" + itemAt(sectionDefaults, i));
    if (TaskTypeCombo) TaskTypeCombo->Add(caption, key);
  }

  for (int i = 0; i < keys.Count(); ++i) {
    TStringList lines;
    FAppOptions.ReadSectionValues(keys[i], lines);
    for (int line = 0; line < lines.Count(); ++line) {
      if (!Contains(lines[line], "=")) continue;
      TStringList task;
      URLSplit(lines.ValueFromIndex(line), task);
      if (task.IsEmpty()) continue;
      // The first part is the task's name and the second its class; a lone part serves as both.
      // Under the key "print", the value "Orders&TOrders" becomes "print&Orders=TOrders", and
      // "Orders" becomes "print&Orders=Orders".
      const std::string taskClass = task.Count() > 1 ? task[1] : task[0];
      Tasks.Add(TaskLineName(keys[i], task[0]) + "=" + taskClass);
    }
  }

  for (int i = 0; i < Tasks.Count(); ++i) {
    const std::string name = Tasks.Names(i);
    const std::size_t amp = name.find('&');
    const std::string key = name.substr(0, amp);
    // The assignments are stored under the class or the task name, whichever ClassorCaption picks.
    // SaveDataToIni makes the same choice, so both must change together.
    const std::string section = ClassorCaption(Tasks.ValueFromIndex(i), name.substr(amp + 1));
    TStringList values;
    FUserOptions.ReadSectionValues(section, values);
    for (int v = 0; v < values.Count(); ++v) {
      // The section may hold other settings of the user; only keys containing "Reports" are taken
      // as assignments.
      if (!Contains(values.Names(v), ReportsKey)) continue;
      const std::string stored = values.ValueFromIndex(v);
      std::string file = ResolveReportPath(stored, ReportFilesPath);
      // The standard folder is tried first and the custom folder second. An entry whose file is in
      // neither place gets no line in AssignedReports.
      if (!ReportFileExists(file)) file = ResolveReportPath(stored, CustomReportPath);
      if (!ReportFileExists(file)) continue;
      AssignedReports.Add(key + "&" + section + "=" + GetReportCaption(file, true) + "&" + file);
    }
  }

  if (AvailableTree) BuildPreferenceTree(*AvailableTree, AvailableReports);
}

// Lists the standard templates in their configured order, followed by the custom ones. The list
// stays unsorted during the scans so that lines keep the order in which they are added.
void TQORReportPreferences::LoadReportsFromDirectory() {
  AvailableReports.Clear();
  AvailableReports.SetSorted(false);
  const std::string standardRoot = ReportFilesPath + "standard/";
  std::error_code error;
  // The error code overload keeps a folder that cannot be created from throwing; its result is not
  // examined.
  std::filesystem::create_directories(standardRoot, error);
  ScanFolder(standardRoot, "", true);
  // Without a configured folder order, turning sorting on puts the names in order, and turning it
  // off again lets later lines be appended at the end.
  if (!SortReportDirectories(AvailableReports, OrderSection())) {
    AvailableReports.SetSorted(true);
    AvailableReports.SetSorted(false);
  }
  SortReportFiles(AvailableReports, false);
  // The custom templates are scanned after the sorting, so they stay behind the standard ones. The
  // path is read again here because the constructor's value may be out of date.
  CustomReportPath = GetReportMetadataPath();
  ScanFolder(CustomReportPath, "Custom\\", false);
}

// Runs the shared scanner over one root. The directory callback leaves the folder caption in a
// local variable that the file callback puts before each report caption, so a directory has to be
// announced before its files.
void TQORReportPreferences::ScanFolder(const std::string& root, const std::string& captionPrefix, bool standard) {
  std::string folderCaption;
  Scanner.FileSearchMasks = TStringList{"*.rtm"};
  Scanner.RecurseIntoDirectories = true;
  Scanner.SearchPaths = TStringList{root};
  Scanner.OnDirectory = [&](TQorDirectoryScanner&, const std::string& directory) {
    // The path below the root becomes the caption: under "/r/standard/", the directory
    // "/r/standard/Sales/Monthly/" gives "Sales\Monthly". The standard root itself is shown as
    // "Reports" and the custom root as "Custom", before aliases are applied.
    std::string below = directory.size() > root.size() ? directory.substr(root.size()) : std::string();
    below = Replace(below, "/", "\\");
    while (!below.empty() && below.back() == '\\') below.pop_back();
    std::string caption = captionPrefix + (below.empty() && standard ? std::string("Reports") : below);
    while (!caption.empty() && caption.back() == '\\') caption.pop_back();
    folderCaption = caption.empty() ? std::string() : GetDirectoryAlias(caption, '\\', AliasSection()) + "\\";
  };
  Scanner.OnFileName = [&](TQorDirectoryScanner& scanner, const std::string& fileName, TQorFileAttributes) {
    const std::string name = folderCaption + GetReportCaption(fileName, true);
    // Custom templates bypass OnFilterReports, and a name already listed is not added again.
    // Standard templates go through the filter, and each refused file is traced.
    if (!standard) {
      if (AvailableReports.IndexOfName(name) < 0) AvailableReports.Add(name + "=" + fileName);
      return;
    }
    bool allow = true;
    if (OnFilterReports) OnFilterReports(scanner, name, allow);
    if (allow)
      AvailableReports.Add(name + "=" + fileName);
    else
      Trace("Cannot Load: " + fileName);
  };
  Scanner.Execute();
  // The callbacks hold references to this call's local variables, so they must not stay on the
  // scanner after it returns.
  Scanner.OnDirectory = nullptr;
  Scanner.OnFileName = nullptr;
}

// Writes the print-to-printer flags and rewrites the assignments of each task, then has the option
// file updated once at the end.
void TQORReportPreferences::SaveDataToIni() {
  TStringList flags;
  // The flags are written without their keys, in the order of the task type keys. PrintToPrinter
  // finds them by that position, so this list must not be reordered.
  for (int i = 0; i < PrintToPrinterFlags.Count(); ++i) flags.Add(PrintToPrinterFlags.ValueFromIndex(i));
  FUserOptions.WriteString(PreferencesSection, "TaskListTypePrintToPrinter", URLJoin(flags));

  for (int i = 0; i < Tasks.Count(); ++i) {
    const std::string name = Tasks.Names(i);
    const std::size_t amp = name.find('&');
    const std::string key = name.substr(0, amp);
    const std::string section = ClassorCaption(Tasks.ValueFromIndex(i), name.substr(amp + 1));
    TStringList keys;
    FUserOptions.ReadSection(section, keys);
    // Old entries go first; otherwise going from three templates to one would leave "Reports2" and
    // "Reports3" behind.
    for (int k = 0; k < keys.Count(); ++k)
      if (Contains(keys[k], ReportsKey)) FUserOptions.DeleteKey(section, keys[k]);
    int number = 0;
    const std::string lineName = key + "&" + section;
    for (int line = 0; line < AssignedReports.Count(); ++line) {
      if (AssignedReports.Names(line) != lineName) continue;
      const std::string file = AssignedFile(AssignedReports, line);
      // The path is stored relative to its folder, with backslashes: with ReportFilesPath "/r/",
      // the standard file "/r/standard/Sales/a.rtm" is saved as "standard\Sales\a.rtm". A file
      // outside the chosen folder keeps its full path.
      const std::string folder = IsStandardReport(file, false) ? ReportFilesPath : CustomReportPath;
      const std::string relative = file.rfind(folder, 0) == 0 ? file.substr(folder.size()) : file;
      FUserOptions.WriteString(section, ReportsKey + std::to_string(++number), Replace(relative, "/", "\\"));
    }
  }
  FUserOptions.UpdateFile();
}

std::string TQORReportPreferences::SelectedValue(const IPreferenceCombo* combo) const {
  if (!combo || combo->Selected() < 0) return {};
  return combo->Value(combo->Selected());
}

void TQORReportPreferences::UpdateComboBoxTasksForType(const std::string& taskTypeKey) {
  if (TaskCombo) {
    TaskCombo->Clear();
    // The "&" belongs to the prefix, so the key "Print" does not also pick up the tasks of
    // "PrintAll".
    const std::string prefix = taskTypeKey + "&";
    for (int i = 0; i < Tasks.Count(); ++i) {
      const std::string name = Tasks.Names(i);
      if (name.rfind(prefix, 0) != 0) continue;
      const std::string taskClass = Tasks.ValueFromIndex(i);
      if (ClassRules.ClassPermitted(taskClass)) TaskCombo->Add(name.substr(prefix.size()), taskClass);
    }
  }
  if (PrintToPrinterBox) {
    PrintToPrinterBox->SetChecked(StrToBoolean(Trim(PrintToPrinterFlags.Values(taskTypeKey))));
    PrintToPrinterBox->SetVisible(CanShowPrintToPrinter(taskTypeKey));
  }
}

void TQORReportPreferences::UpdateTreeViewReportsForTask(const std::string& taskTypeKey, const std::string& taskName,
                                                         const std::string& taskClass) {
  // A blank class leaves both trees as they were, including the templates shown for the previous
  // task.
  if (!AssignedTree || !AvailableTree || Trim(taskClass).empty()) return;
  AssignedTree->Clear();
  const std::string lineName = taskTypeKey + "&" + ClassorCaption(taskClass, taskName);
  for (int i = 0; i < AssignedReports.Count(); ++i)
    if (AssignedReports.Names(i) == lineName) AssignedTree->AddNode(-1, AssignedCaption(AssignedReports, i));
  PositionAvailableTree(taskTypeKey, taskName, taskClass);
  AssignedTree->Select(AssignedTree->Count() > 0 ? 0 : -1);
}

// Opens the folder that fits the task. A task type with a defaults section looks the folder up
// there, by class and then by name; other types match the node texts against the task's name and
// class, then against the alias of the name.
void TQORReportPreferences::PositionAvailableTree(const std::string& taskTypeKey, const std::string& taskName,
                                                  const std::string& taskClass) {
  int index = -1;
  const std::string defaultsSection = Trim(SectionDefaults.Values(taskTypeKey));
  if (!defaultsSection.empty()) {
    std::string folder = FAppOptions.ReadString(defaultsSection, taskClass, "");
    if (Trim(folder).empty()) folder = FAppOptions.ReadString(defaultsSection, taskName, "");
    index = IndexofNode(GetDirectoryAlias(folder, '\\', AliasSection()), "", false, *AvailableTree);
  } else {
    index = IndexofNode(taskName, taskClass, false, *AvailableTree);
    if (index < 0) index = IndexofNode(GetDirectoryAlias(taskName, '\\', AliasSection()), "", false, *AvailableTree);
  }
  AvailableTree->CollapseAll();
  // With no match the index is -1, which clears the selection, and the tree stays collapsed.
  AvailableTree->Select(index);
  if (index >= 0) AvailableTree->Expand(index);
}

int TQORReportPreferences::IndexofNode(const std::string& text1, const std::string& text2, bool exact,
                                       const IPreferenceTree& tree) {
  const std::string first = UpperCase(Trim(text1));
  const std::string second = UpperCase(Trim(text2));
  for (int i = 0; i < tree.Count(); ++i) {
    const std::string node = UpperCase(Trim(tree.Text(i)));
    if (exact) {
      if (node == first || node == second) return i;
      continue;
    }
    // An empty text is in every text, so a blank node or text matches nothing.
    if (node.empty()) continue;
    // The loose match is not symmetric: the first text must contain the node's text, while the
    // second may contain it or be contained in it. A first text "Sales Orders" finds the node
    // "Sales", but "Sales" does not find "Sales Orders" unless it is passed as the second text.
    if ((!first.empty() && Contains(first, node)) || (!second.empty() && (Contains(node, second) || Contains(second, node))))
      return i;
  }
  return -1;
}

void TQORReportPreferences::ReportInNode(bool& canAdd, bool& canRemove) {
  canAdd = false;
  canRemove = false;
  if (!AssignedTree || !AvailableTree) return;
  std::string caption;
  const int selected = AvailableTree->Selected();
  // Only a node without children counts as a template; a selected folder leaves the caption empty
  // and adding disabled.
  if (selected >= 0 && !AvailableTree->HasChildren(selected)) caption = AvailableTree->Text(selected);
  canAdd = !Trim(caption).empty();
  for (int i = 0; canAdd && i < AssignedTree->Count(); ++i)
    if (AssignedTree->Text(i) == caption) canAdd = false;
  canRemove = AssignedTree->Selected() >= 0;

  const std::string typeKey = SelectedValue(TaskTypeCombo);
  const std::string taskClass = SelectedValue(TaskCombo);
  const std::string taskName =
      TaskCombo && TaskCombo->Selected() >= 0 ? TaskCombo->Caption(TaskCombo->Selected()) : std::string();
  const bool holdsOne = AssignedTree->Count() > 0;
  // A NOFORM task holds a single template here, even when its task type allows more.
  if (holdsOne && (taskClass == NoFormClass || !CanAddMoreThanOne(typeKey))) canAdd = false;
  // Checked last, so the OnIsValidReport handler is asked only about a template that passed the
  // other tests.
  if (canAdd && !IsAValidReport(typeKey, taskName, FullPathNameforRpt(caption))) canAdd = false;
}

// For an unregistered class, the class text is taken as a folder name that must follow a separator
// in the path: "Sales" accepts "/r/standard/Sales/a.rtm". A registered class or an unknown task
// sets no such condition. The handler runs last and can overturn either result.
bool TQORReportPreferences::IsAValidReport(const std::string& taskTypeKey, const std::string& taskName,
                                           const std::string& fileName) {
  bool valid = true;
  const std::string taskClass = TaskClassOf(taskTypeKey, taskName);
  if (!ClassRules.IsRegistered(taskClass)) {
    const std::string folder = LowerCase(Trim(taskClass));
    // Stored paths may use "\" for "/": either separator marks the folder.
    if (!folder.empty()) valid = Contains(LowerCase(ReportPathFromStored(fileName)), "/" + folder);
  }
  if (OnIsValidReport) OnIsValidReport(*this, taskTypeKey, valid, fileName, taskName);
  return valid;
}

void TQORReportPreferences::AddReport(const std::string& taskTypeKey, const std::string& taskName,
                                      const std::string& reportCaption, const std::string& taskClass) {
  if (!AssignedTree) return;
  const std::string caption = Trim(reportCaption);
  const std::string section = ClassorCaption(taskClass, taskName);
  // The limit is checked against the stored assignments of the section, not against the nodes in
  // the tree.
  if (AssignedCount(taskTypeKey, section) > 0 && !CanAddMoreThanOne(taskTypeKey)) return;
  AssignedTree->AddNode(-1, caption);
  std::string file = FullPathNameforRpt(caption);
  if (!IsAValidReport(taskTypeKey, taskName, file)) file.clear();
  if (!file.empty()) AssignedReports.Add(taskTypeKey + "&" + section + "=" + caption + "&" + file);
}

// Removes the selected node and the first assignment line that has its text. The caption passed in
// only has to be non-blank; the selection decides what goes.
void TQORReportPreferences::DeleteReport(const std::string& taskTypeKey, const std::string& taskName,
                                         const std::string& reportCaption, const std::string& taskClass) {
  if (!AssignedTree) return;
  const int selected = AssignedTree->Selected();
  if (selected < 0 || Trim(reportCaption).empty()) return;
  const std::string lineName = taskTypeKey + "&" + ClassorCaption(taskClass, taskName);
  const std::string nodeText = AssignedTree->Text(selected);
  for (int i = 0; i < AssignedReports.Count(); ++i) {
    if (AssignedReports.Names(i) == lineName && AssignedCaption(AssignedReports, i) == nodeText) {
      AssignedReports.Delete(i);
      break;
    }
  }
  AssignedTree->DeleteNode(selected);
}

// Moving a node changes the tree alone; MoveReport has to follow to carry the new order into
// AssignedReports, which is what gets saved.
void TQORReportPreferences::MoveNodeUp(IPreferenceTree& tree) { tree.MoveSelected(-1); }

void TQORReportPreferences::MoveNodeDown(IPreferenceTree& tree) { tree.MoveSelected(1); }

void TQORReportPreferences::MoveReport(const std::string& taskTypeKey, const std::string& taskSection) {
  if (!AssignedTree) return;
  const std::string lineName = taskTypeKey + "&" + taskSection;
  // Runs backwards because each deletion shifts the lines after it. The task's lines are then
  // added again at the end of the list, in tree order.
  for (int i = AssignedReports.Count() - 1; i >= 0; --i)
    if (AssignedReports.Names(i) == lineName) AssignedReports.Delete(i);
  for (int node = 0; node < AssignedTree->Count(); ++node) {
    const std::string caption = AssignedTree->Text(node);
    const std::string file = FullPathNameforRpt(caption);
    if (!file.empty()) AssignedReports.Add(lineName + "=" + caption + "&" + file);
  }
}

void TQORReportPreferences::CheckTasksForPermits() {
  if (!TaskCombo) return;
  TStringList kept;
  bool removed = false;
  for (int i = 0; i < TaskCombo->Count(); ++i) {
    if (ClassRules.ClassPermitted(TaskCombo->Value(i)))
      kept.Add(TaskCombo->Caption(i) + "=" + TaskCombo->Value(i));
    else
      removed = true;
  }
  // When nothing was removed, the combo is left alone and keeps its selection. After a rebuild the
  // first remaining task is selected.
  if (!removed) return;
  TaskCombo->Clear();
  for (int i = 0; i < kept.Count(); ++i) TaskCombo->Add(kept.Names(i), kept.ValueFromIndex(i));
  if (TaskCombo->Count() > 0) TaskCombo->Select(0);
}

void TQORReportPreferences::UpdateToPrinter(const std::string& taskTypeKey, bool printToPrinter) {
  // A key that is not listed is ignored, since an extra flag would have no matching position among
  // the stored keys.
  const int index = PrintToPrinterFlags.IndexOfName(taskTypeKey);
  if (index >= 0) PrintToPrinterFlags.SetValueFromIndex(index, BooleanToStr(printToPrinter));
}

bool TQORReportPreferences::PrintToPrinter(const std::string& taskTypeKey) {
  if (!AppOptionsFile || !UserINIOptionsService) return false;
  return PrintToPrinter(taskTypeKey, ProgramAppOptions(), ProgramUserOptions());
}

// Reads the option files directly, so it needs no loaded preferences and does not see a choice
// that is still waiting for SaveDataToIni.
bool TQORReportPreferences::PrintToPrinter(const std::string& taskTypeKey, TCustomIniFile& appOptions,
                                           TCustomIniFile& userOptions) {
  const std::string keysText = appOptions.ReadString(PreferencesSection, "TaskListTypeKeyVals", "");
  const std::string flagsText = userOptions.ReadString(PreferencesSection, "TaskListTypePrintToPrinter", "");
  if (Trim(keysText).empty() || Trim(flagsText).empty()) return false;
  TStringList keys, flags;
  URLSplit(keysText, keys);
  URLSplit(flagsText, flags);
  const int index = keys.IndexOf(taskTypeKey);
  // With the keys "A&B&C" and the flags "True&False", A gives true, B false, and C also false
  // because it has no flag.
  return index >= 0 && index < flags.Count() && StrToBoolean(Trim(flags[index]));
}

bool TQORReportPreferences::CanAddMoreThanOne(const std::string& taskTypeKey) const {
  return OptionFlag(AllowMoreThanOne.Values(taskTypeKey));
}

bool TQORReportPreferences::CanShowPrintToPrinter(const std::string& taskTypeKey) const {
  return OptionFlag(ShowToPrinter.Values(taskTypeKey));
}

std::string TQORReportPreferences::FullPathNameforRpt(const std::string& reportCaption) const {
  // Custom templates are listed after the standard ones, so a standard template wins when both
  // have the same caption.
  for (int i = 0; i < AvailableReports.Count(); ++i)
    if (AvailableCaption(AvailableReports, i) == reportCaption) return AvailableReports.ValueFromIndex(i);
  return {};
}

// Tasks that open a registered class use the class as their section; NOFORM and unregistered
// classes fall back to the task name.
std::string TQORReportPreferences::ClassorCaption(const std::string& taskClass, const std::string& taskName) const {
  return taskClass != NoFormClass && ClassRules.IsRegistered(taskClass) ? taskClass : taskName;
}

std::string TQORReportPreferences::TaskClassOf(const std::string& taskTypeKey, const std::string& taskName) const {
  return Tasks.Values(TaskLineName(taskTypeKey, taskName));
}

int TQORReportPreferences::AssignedCount(const std::string& taskTypeKey, const std::string& taskSection) const {
  const std::string lineName = taskTypeKey + "&" + taskSection;
  int count = 0;
  for (int i = 0; i < AssignedReports.Count(); ++i)
    if (AssignedReports.Names(i) == lineName) ++count;
  return count;
}
