/*
 * Joins the parcel list, the taxpayer header and the tabbed detail into one screen on top of the
 * business rollup form. The parcel selected in the list drives the rest: DisplayDataBind passes it
 * to the list's own detail, the header and the pages. Whether the rollout is collapsed decides
 * which half shows, the list or the detail, and UpdateButtons follows that. Edits run through the
 * base form's edit, save and cancel actions, while notes and associated names are bracketed by a
 * save before and a reload after.
 */
#include "parcels/screens/master_file_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <initializer_list>

#include "ui/controls/qor_panel.h"
#include "foundation/services/security/permits.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "parcels/screens/images/parcel_images_frame.h"
#include "parcels/screens/master_file_frame.h"
#include "ui/controls/edit_mode_setter.h"
#include "parcels/screens/master_file_inq_assmt_frame.h"
#include "parcels/screens/master_file_names_frames.h"
#include "parcels/screens/master_file_quick_search_form.h"
#include "parcels/screens/mpr_list_view_form.h"
#include "parcels/screens/parcel_editing_page.h"
#include "parcels/screens/parcel_levyx_edit_frame.h"
#include "parcels/screens/tifa_certs_frame.h"
#include "parcels/screens/parcel_notes_manage_form.h"
#include "parcels/rules/master_file_search_sql.h"
#include "parcels/rules/parcel_search.h"
#include "parcels/rules/parcel_view_service.h"
#include "parcels/screens/taxpayer_header_frame.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/form_class_availability.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/screen_lock.h"
#include "reportframework/rules/form_prints.h"
#include "data/storage/storage.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/parcels/tbl_parcel_business_rules.h"

namespace {

// The screen behind the detail's notes button (a registered form class).
constexpr const char* NotesEditorClass = "TJXParcelNotesManageListviewForm";

QPushButton* TopButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// The one parcel number the main window opens the screen with.
class TParcelFilterParams : public IQorDefaultFilterParams {
 public:
  explicit TParcelFilterParams(std::string parcelNbr) : FParcelNbr(std::move(parcelNbr)) {}
  int Count() const override { return 1; }
  // The index is ignored, as there is just this one pair.
  std::string Name(int) const override { return "ParcelNbr"; }
  std::string Value(int) const override { return FParcelNbr; }

 private:
  std::string FParcelNbr;
};

}  // namespace

TQVMasterFileForm::TQVMasterFileForm(QWidget* owner) : TVNSDevExBusinessRollupForm(owner) {
  setObjectName(QStringLiteral("QVMasterFileForm"));
  setWindowTitle(QStringLiteral("Parcel Master"));
  ListCaption = ListCaption.arg(QStringLiteral("Parcels"), QStringLiteral("parcels"));
  CollapsedCaption = QStringLiteral("Parcel Detail (click here to view Parcel List)");
  InitialSortColumn = TQVMPRListViewExec::ParcelNbr;

  pnlTopButtons = new QWidget(this);
  QWidget* bar = pnlTopButtons;
  bar->setObjectName(QStringLiteral("pnlTopButtons"));
  btnEdit = TopButton(bar, "btnEdit", "E&dit");
  btnEdit2 = TopButton(bar, "btnEdit2", "Manage &Notes");
  btnPrint = TopButton(bar, "btnPrint", "&Print");
  lblFilter = new QLabel(QStringLiteral("Status:"), bar);
  lblFilter->setObjectName(QStringLiteral("lblFilter"));
  cbFilter = new QComboBox(bar);
  cbFilter->setObjectName(QStringLiteral("cbFilter"));
  // The item data equals the item's index. The handler below passes on the data while
  // SetCurrentFilter sets the index, so the two must stay equal.
  cbFilter->addItem(QStringLiteral("All Parcels"), 0);
  cbFilter->addItem(QStringLiteral("Exclude Retired"), 1);
  lblFilter->setBuddy(cbFilter);
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->addWidget(btnEdit);
  barLayout->addWidget(btnEdit2);
  barLayout->addWidget(btnPrint);
  barLayout->addStretch();
  barLayout->addWidget(lblFilter);
  barLayout->addWidget(cbFilter);

  frameTaxPayerHeader = new TVNSTaxpayerHeaderframe(this);
  frameTaxPayerHeader->SetTaxPeriodVisible(false);
  frameTaxPayerHeader->SetShowImageIndicator(true);
  frameMasterFile = new TQVMasterFileFrame(this);
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  // The buttons and the status filter stay above the list and the detail.
  layout->insertWidget(1, bar);
  // The positions count the widgets already in the layout, so the button bar has to be inserted
  // first for 3 and 4 to be right.
  layout->insertWidget(3, frameTaxPayerHeader);
  layout->insertWidget(4, frameMasterFile, 1);

  // activated comes only from the user, so setting the index in SetCurrentFilter does not start
  // another search.
  connect(cbFilter, &QComboBox::activated, this, [this] {
    if (TQVMasterFileQuickSearchForm* search = ParcelQuickSearch()) {
      search->SetExcludeRetired(cbFilter->currentData().toInt());
      search->FilterWithoutFocus();
    }
  });
  connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
  // Exceptions must not pass through Qt's signal delivery, so they are dealt with inside the slot.
  connect(btnEdit, &QPushButton::clicked, this, [this] { RunHandlingErrors([this] { btnEditClick(); }); });
  connect(frameMasterFile->btnSave, &QPushButton::clicked, this,
          [this] { RunHandlingErrors([this] { ImagesSaveClick(); }); });
  connect(frameMasterFile->btnCancel, &QPushButton::clicked, this,
          [this] { RunHandlingErrors([this] { ImagesCancelClick(); }); });
  // The images frame keeps its own edit mode.
  EditModeSetter().IgnoreList.emplace_back(frameMasterFile->frameImages);
  connect(btnEdit2, &QPushButton::clicked, this, [this] { RunHandlingErrors([this] { EditNotes(0); }); });
  // The TIFA and levy-exemption pages keep their own buttons' state and edit through the screen's modes.
  EditModeSetter().IgnoreList.emplace_back(frameMasterFile->frameTIFAs);
  EditModeSetter().IgnoreList.emplace_back(frameMasterFile->frameLevyXs);
  // The pages reach the form only through these hooks. OnEditStarting, OnSave and OnCancel drive
  // the form's edit cycle; OnChanging and OnChanged enclose a change, so that the screen is
  // reloaded after it.
  for (TParcelEditingPage* page : frameMasterFile->EditingPages()) {
    page->OnEditStarting = [this] {
      SaveBeforeToolWindowOpen();
      actEditExecute();
    };
    page->OnSave = [this] { actSaveExecute(); };
    page->OnCancel = [this] { actCancelExecute(); };
    page->OnChanging = [this] { SaveBeforeToolWindowOpen(); };
    page->OnChanged = [this] { ReloadAfterToolWindowUpdate(); };
  }
  frameMasterFile->frameAssocNames->OnChanging = [this] { SaveBeforeToolWindowOpen(); };
  frameMasterFile->frameAssocNames->OnChanged = [this] { ReloadAfterToolWindowUpdate(); };
  frameMasterFile->OnNoteDblClick = [this](int32_t recordID) { RunHandlingErrors([&] { EditNotes(recordID); }); };
  frameMasterFile->OnParentParcelDblClick = [this](const std::string& parcelNbr) { ParentParcelLink(parcelNbr); };
  frameMasterFile->OnChildParcelDblClick = [this](const std::string& parcelNbr) { ChildParcelLink(parcelNbr); };
  frameMasterFile->OnTentativeValuesChanged = [this] { ShowTentativeValuesText(); };
  // The assessment page's view choices work whatever the mode.
  const TQVMasterFileInqAssmtFrame& values = *frameMasterFile->frameInqAssmt;
  for (QWidget* choice : std::initializer_list<QWidget*>{values.Edit1, values.ckbMBOR, values.ckbCurrent, values.ckbChangeHist})
    EditModeSetter().IgnoreList.emplace_back(choice);
  OnViewClick = [this](QObject&, int index) { ViewClick(index); };
  SetupBusinessObjects();
  // Last, because it reads the rollout, the current page and the selection.
  UpdateButtons();
}

TQVMasterFileForm::~TQVMasterFileForm() = default;

// The service is built on a reference to the search. Moving the unique_ptr leaves the object where
// it is, so the reference stays good as long as the base form keeps both.
void TQVMasterFileForm::SetupBusinessObjects() {
  auto search = std::make_unique<TVNSParcelSearch>(*Storage());
  auto service = std::make_unique<TVNSParcelViewService>(*search);
  SetBusinessObjects(std::move(search), std::move(service));
}

TVNSParcelViewService* TQVMasterFileForm::ParcelViewService() const {
  // The unchecked cast relies on SetupBusinessObjects having handed over a service of this class.
  return static_cast<TVNSParcelViewService*>(ViewService());
}

TQVMPRListViewForm* TQVMasterFileForm::ParcelListForm() const { return dynamic_cast<TQVMPRListViewForm*>(ListForm()); }

// Null while there is no search form or it is of another class, so callers test the result.
TQVMasterFileQuickSearchForm* TQVMasterFileForm::ParcelQuickSearch() const {
  return dynamic_cast<TQVMasterFileQuickSearchForm*>(QuickSearchForm());
}

// Null when the list has no selected row or the row is not a parcel.
TParcel* TQVMasterFileForm::SelectedParcel() const { return dynamic_cast<TParcel*>(List().SelectedData(-1)); }

void TQVMasterFileForm::FormShow() {
  // A screen shown again keeps the list it has. The name is set before the base's FormShow runs.
  if (!ListForm()) SetListFormClassName("TQVMPRListViewForm");
  TVNSDevExBusinessRollupForm::FormShow();
}

void TQVMasterFileForm::InternalOnAfterlistformAssigned(QWidget& listForm) {
  auto* list = dynamic_cast<TQVMPRListViewForm*>(&listForm);
  if (!list) return;
  List().OnDisplayItemInGrid = [list](TQorBusinessRollupListView&, int record, TCustomModel* row) {
    if (auto* parcel = dynamic_cast<TParcel*>(row)) list->Exec().DevExDisplayItem(*parcel, record);
  };
}

// Takes one of two ways: before the list exists the number is stored for InitializeFilter to pick
// up, afterwards it filters at once. Null params count as an empty number.
void TQVMasterFileForm::SetQORParams(const QORStringParams& params) {
  const std::string parcelNbr = params ? params->GetValue("parcelnbr") : std::string();
  auto filterParams = std::make_shared<TParcelFilterParams>(parcelNbr);
  if (!ListForm()) {
    // The list reads its first page with them when the screen shows.
    SetDefaultFilterParams(std::move(filterParams));
    return;
  }
  FilterForParcel(parcelNbr);
}

void TQVMasterFileForm::InitializeFilter() {
  TVNSDevExBusinessRollupForm::InitializeFilter();
  FCurrentFilter.clear();
  TQVMasterFileQuickSearchForm* search = ParcelQuickSearch();
  if (!search) return;
  // Stored parameters replace whatever the search form holds; without them the SQL is made from
  // the search form as it stands.
  if (GetDefaultFilterParams()) {
    search->ClearFilterParameters();
    search->SetFilterParameters(*GetDefaultFilterParams());
  }
  search->CreateSQL(Filter);
}

void TQVMasterFileForm::FilterForParcel(const std::string& parcelNbr) {
  TQVMasterFileQuickSearchForm* search = ParcelQuickSearch();
  if (!search) return;
  // Conditions left in the other controls would narrow the search further and could hide the
  // parcel asked for.
  search->ClearControls();
  search->SetParcelNbrtoFilter(parcelNbr);
  search->FilterWithoutFocus();
}

// Makes the status box follow the filter now in force, wherever it was set.
void TQVMasterFileForm::SetCurrentFilter(const std::string&, const std::string& lines) {
  FCurrentFilter = lines;
  cbFilter->setCurrentIndex(FilterLinesExcludeRetired(lines) ? 1 : 0);
}

// Picks a sort column from the fields the filter names, in any letter case. A filter on
// OwnerSortName sorts by owner; one that names both fields sorts by address, which is tested
// first.
int TQVMasterFileForm::InferColumnOrder(const std::string& filter) {
  const std::string lower = LowerCase(filter);
  if (lower.find("propsortaddr") != std::string::npos) return TQVMPRListViewExec::PropAddr;
  if (lower.find("ownersortname") != std::string::npos) return TQVMPRListViewExec::OwnerName;
  // The framework sorts only by a column with a field: the order stays.
  return -1;
}

void TQVMasterFileForm::FieldAndPropertyForColumn(int column, std::string& sortFields, std::string& sortProperties,
                                                  std::string& message) {
  // The message is passed ahead of the sort properties here, unlike in this method's own
  // signature. All three are strings, so the compiler would not notice a swap.
  TQVMPRListViewExec::FieldAndPropertyForColumn(column, sortFields, message, sortProperties);
  FKeyProperty = sortProperties;
}

// Cut to the search's key width. No selection gives an empty string, which the callers take as no
// parcel.
std::string TQVMasterFileForm::GetSelectedParcel() const {
  const TParcel* parcel = SelectedParcel();
  return parcel ? parcel->GetParcelnbr().substr(0, TVNSParcelSearch::BoundaryKeyWidth) : std::string();
}

int TQVMasterFileForm::GetListViewCount() const { return List().GetItemCount(); }

void TQVMasterFileForm::SetListViewIndex(int index) {
  SelectListViewItemByIndex(index);
  DoDisplayData();
}

// Indexes from 0 up are pages of the detail; -1 and -2 leave for other screens.
void TQVMasterFileForm::ViewClick(int index) {
  // With an empty list there is no parcel to show on a page, but the negative indexes go on, since
  // a number typed into the search can still serve them.
  if (ListForm() && List().GetItemCount() == 0 && index >= 0) return;
  if (index < 0) {
    IVNSMainForm* mainForm = GetVNSMainForm();
    if (!mainForm) return;
    std::string parcelNbr = GetSelectedParcel();
    if (parcelNbr.empty())
      if (TQVMasterFileQuickSearchForm* search = ParcelQuickSearch()) parcelNbr = search->TypedParcelNbr();
    // These views replace this screen in the main window: nothing of it is
    // used after the switch.
    if (index == -1) mainForm->SwitchToTaxBillViewForm(parcelNbr);
    if (index == -2) mainForm->SwitchToDenialsViewForm(parcelNbr);
    return;
  }
  if (index >= frameMasterFile->pcMasterFile->count()) return;
  // Brings back the header and buttons a graph had hidden. The rollout stays collapsed, so after a
  // graph the first branch below runs.
  LeaveGraphLayout();
  const int selected = SelectedIndex();
  frameMasterFile->pcMasterFile->setCurrentIndex(index);
  // With the detail already showing there is nothing to collapse, so the row is selected again and
  // the new page filled right here.
  if (Rollout->Collapsed()) {
    if (selected >= 0) SelectListViewItemByIndex(selected);
    DoDisplayData();
  } else {
    Rollout->SetCollapsed(true);
  }
  UpdateButtons();
}

void TQVMasterFileForm::GraphSelected(int index) {
  if (index != 0 && index != 1) return;
  TScreenLockScope lock;
  // Noted only on entering the graphs. Going from one graph to the other finds the rollout already
  // hidden, and noting that would keep LeaveGraphLayout from showing it again.
  if (!FGraphShown) FRolloutShownBeforeGraph = !Rollout->isHidden();
  // Set before the collapse, so an UpdateButtons call during it takes the graph branch.
  FGraphShown = true;
  if (!Rollout->Collapsed()) Rollout->SetCollapsed(true);
  Rollout->hide();
  frameTaxPayerHeader->ClearFields();
  frameTaxPayerHeader->hide();
  pnlTopButtons->hide();
  for (QAction* action : NavigationActions()) action->setEnabled(false);
  frameMasterFile->ShowGraphPage(index == 0 ? TQVMasterFileFrame::DistrictGraph : TQVMasterFileFrame::TaxBillGraph);
}

// Undoes GraphSelected and does nothing when no graph is shown. The rollout is shown only if it
// was visible before.
void TQVMasterFileForm::LeaveGraphLayout() {
  if (!FGraphShown) return;
  FGraphShown = false;
  if (FRolloutShownBeforeGraph) Rollout->show();
  frameTaxPayerHeader->show();
  pnlTopButtons->show();
  UpdateNavButtons(true);
}

void TQVMasterFileForm::BeforeCollapseFromList() {
  // Queued, so the view switches after the collapse in progress has finished. The call is dropped
  // if this form is destroyed first, and the main form is asked for again because it may have gone
  // meanwhile.
  if (GetVNSMainForm() && SelectedParcel())
    QMetaObject::invokeMethod(
        this, [this] { if (GetVNSMainForm()) GetVNSMainForm()->SwitchToView(0); }, Qt::QueuedConnection);
}

void TQVMasterFileForm::ShowDetailOf(TParcel* parcel) {
  if (!parcel) return;
  frameTaxPayerHeader->DisplayData(parcel->GetParcelnbr(), "", parcel);
  frameTaxPayerHeader->SetAlertsIndicator(parcel->GetParcelnbr());
  // The pages are filled only while they are visible; with the list open, only the header follows
  // the selection.
  if (Rollout->Collapsed()) frameMasterFile->DisplayData(parcel);
  // Comes after the pages are filled, since the text is taken from them.
  ShowTentativeValuesText();
}

void TQVMasterFileForm::ShowTentativeValuesText() {
  const std::string tentative = frameMasterFile->TentativeValuesText();
  frameTaxPayerHeader->displayTaxPeriodArea(tentative);
  frameTaxPayerHeader->SetBoldTaxPeriodArea(!Trim(tentative).empty());
}

void TQVMasterFileForm::SetInFilter(bool value) {
  FInFilter = value;
  frameMasterFile->SetInFilter(value);
}

void TQVMasterFileForm::DisplayDataBind() {
  TParcel* parcel = SelectedParcel();
  // The list's detail is given the parcel even when it is null, whereas ShowDetailOf returns at
  // once on null.
  if (TQVMPRListViewForm* list = ParcelListForm()) list->DisplayParcelDetail(parcel);
  ShowDetailOf(parcel);
  UpdateButtons();
}

void TQVMasterFileForm::DisplayDataEmpty() {
  frameTaxPayerHeader->ClearFields();
  if (TQVMPRListViewForm* list = ParcelListForm()) list->ClearParcelDetail();
  UpdateButtons();
}

void TQVMasterFileForm::ListOnFocusedRecordChanged() {
  TVNSDevExBusinessRollupForm::ListOnFocusedRecordChanged();
  // Adds only the list's own detail to what the base does; header and pages are filled by
  // DisplayDataBind.
  if (TQVMPRListViewForm* list = ParcelListForm()) list->DisplayParcelDetail(SelectedParcel());
}

void TQVMasterFileForm::EnableControls(bool editing) {
  TVNSDevExBusinessRollupForm::EnableControls(editing);
  // The status filter works whatever the mode, except while images are edited.
  const bool editingImages =
      editing && (frameMasterFile->frameImages->EditMode() || frameMasterFile->EditingPage() != nullptr);
  // An open editing page locks the filter just as the images do, because a new search could change
  // the selected parcel under the edit. Set after the base call, so this state is the one that
  // stands.
  cbFilter->setEnabled(!editingImages);
  if (TQVMasterFileQuickSearchForm* search = ParcelQuickSearch()) search->setEnabled(!editingImages);
  UpdateButtons();
}

void TQVMasterFileForm::EnableDetailControls(bool editing) {
  EditModeSetter().SetControls(Rollout, editing);
  EditModeSetter().SetControls(pnlTopButtons, editing);
  const int page = frameMasterFile->pcMasterFile->currentIndex();
  // Only these three pages are switched through the setter here; a different current page is left
  // as it is.
  if (page == TQVMasterFileFrame::Assessment || page == TQVMasterFileFrame::Notes ||
      page == TQVMasterFileFrame::Deeds)
    EditModeSetter().SetControls(frameMasterFile->pcMasterFile->currentWidget(), editing);
}

void TQVMasterFileForm::UpdateButtons() {
  // A graph keeps the whole form; the buttons come back with a detail view.
  if (FGraphShown) {
    for (QAction* action : NavigationActions()) action->setEnabled(false);
    return;
  }
  const bool detailShown = Rollout->Collapsed();
  const int page = frameMasterFile->pcMasterFile->currentIndex();
  btnPrint->setVisible(Permits_MPRPrint());
  // Printing needs both a print service and a selected parcel. A missing service is explained in
  // the button's tooltip.
  btnPrint->setEnabled(FormPrints() && SelectedParcel());
  if (!FormPrints()) btnPrint->setToolTip(QString::fromLatin1(ReportPrintingUnavailable));
  lblFilter->setVisible(!detailShown);
  cbFilter->setVisible(!detailShown);
  btnEdit2->setVisible(detailShown && page == TQVMasterFileFrame::General && Permits_EditNotes());
  btnEdit->setVisible(detailShown && page == TQVMasterFileFrame::Images && !Permits_OnlyPublic());
  EnableForFormClass(*btnEdit2, NotesEditorClass, "The notes editor", SelectedParcel() != nullptr);
  // Off while the images are being edited, so an edit cannot be started twice.
  btnEdit->setEnabled(SelectedParcel() != nullptr && !frameMasterFile->frameImages->EditMode());
}

void TQVMasterFileForm::btnPrintClick() {
  SavePosition();
  const std::string parcelNbr = GetSelectedParcel();
  // Without a print service or a selected parcel nothing is printed.
  if (FormPrints() && !parcelNbr.empty()) FormPrints()->PrintParcelFormForParcelNbr(parcelNbr);
}

void TQVMasterFileForm::btnEditClick() {
  if (frameMasterFile->pcMasterFile->currentIndex() != TQVMasterFileFrame::Images || !SelectedParcel()) return;
  // The form enters its edit mode before the images do. EnableControls comes last because it reads
  // the images frame's edit mode to decide whether the filter is locked.
  actEditExecute();
  frameMasterFile->EditImages();
  EnableControls(true);
}

void TQVMasterFileForm::ImagesSaveClick() {
  try {
    frameMasterFile->SaveImages();
    actSaveExecute();
  } catch (...) {
    // A save that fails drops the edit's rows and files: nothing half stored.
    ImagesCancelClick();
    // Thrown on after the cleanup, so RunHandlingErrors around the click still gets the error.
    throw;
  }
  EnableControls(false);
}

// An open editing page takes precedence; otherwise the images are applied, and only when their
// page is current. On another page there is nothing to do. InternalCancelUpdates chooses in the
// same order, so an edit is applied or dropped by the same owner.
void TQVMasterFileForm::InternalApplyUpdates() {
  if (TParcelEditingPage* page = frameMasterFile->EditingPage())
    page->ApplyUpdates();
  else if (frameMasterFile->pcMasterFile->currentIndex() == TQVMasterFileFrame::Images)
    frameMasterFile->frameImages->ApplyUpdates();
}

void TQVMasterFileForm::InternalCancelUpdates() {
  if (TParcelEditingPage* page = frameMasterFile->EditingPage())
    page->CancelUpdates();
  else if (frameMasterFile->pcMasterFile->currentIndex() == TQVMasterFileFrame::Images)
    frameMasterFile->frameImages->CancelUpdates();
}

void TQVMasterFileForm::ImagesCancelClick() {
  // The frame drops its own edit first, then the form leaves edit mode, and the controls are set
  // when both are done.
  frameMasterFile->CancelImages();
  actCancelExecute();
  EnableControls(false);
}

// The Manage Notes button passes 0, a double-click on a note passes that note's record ID.
void TQVMasterFileForm::EditNotes(int32_t recordID) {
  const TParcel* parcel = SelectedParcel();
  if (!parcel) return;
  SaveBeforeToolWindowOpen();
  TTblParcelBusinessRules rules(TVNSParcelViewService::GetTBLParcel(parcel));
  // A false result skips the reload, leaving the screen as it was.
  if (!EditParcelNotes(rules, recordID, false)) return;
  update();
  ReloadAfterToolWindowUpdate();
}

// The filter runs first, so that ViewClick finds the parent in the list. The screen stays locked
// throughout, so the steps in between are not drawn.
void TQVMasterFileForm::ParentParcelLink(const std::string& parcelNbr) {
  TScreenLockScope lock;
  FilterForParcel(parcelNbr);
  ViewClick(TQVMasterFileFrame::Legal);
  frameMasterFile->pcDescriptionsSplits->setCurrentIndex(TQVMasterFileFrame::SplitsHistory);
  // ViewClick ran before the splits history tab was chosen, so the data is displayed once more for
  // that tab.
  DoDisplayData();
}

void TQVMasterFileForm::ChildParcelLink(const std::string& parcelNbr) {
  TScreenLockScope lock;
  FilterForParcel(parcelNbr);
  ViewClick(TQVMasterFileFrame::General);
}

void TQVMasterFileForm::SavePosition() {
  TVNSDevExBusinessRollupForm::SavePosition();
  const TParcel* parcel = SelectedParcel();
  // The unique ID is kept besides what the base saves, because a reload may put the parcel in
  // another row.
  FSavedUniqueid = parcel ? parcel->GetUniqueid() : -1;
}

// Finds the saved parcel by its ID: if it was in row 3 and is now in row 5, SavedRowIndex becomes
// 5. When it is no longer listed the index stays 0, the first row. The base then works from that
// index.
void TQVMasterFileForm::GotoSavedPosition() {
  SavedRowIndex = 0;
  for (int i = 0; i < List().GetItemCount(); ++i) {
    const auto* parcel = dynamic_cast<const TParcel*>(List().SelectedData(i));
    if (parcel && parcel->GetUniqueid() == FSavedUniqueid) {
      SavedRowIndex = i;
      break;
    }
  }
  TVNSDevExBusinessRollupForm::GotoSavedPosition();
}

void TQVMasterFileForm::SaveTopItemKeyValue() {
  TVNSDevExBusinessRollupForm::SaveTopItemKeyValue();
  // While inserting, the new parcel is the service's current item, so it takes the place of the
  // list's first row as the starting point.
  const TCustomModel* row = Mode() == ModeInsert ? ViewService()->GetCurrentItem() : List().SelectedData(0);
  const auto* parcel = dynamic_cast<const TParcel*>(row);
  if (!parcel) return;
  // The page's rows go with the next read: the reload starts from a copy,
  // the page read by its sort value and parcel number (the search's keyed page).
  auto copy = std::make_unique<TParcel>();
  copy->Clone(*parcel);
  SavedTopRow = std::move(copy);
}

// The base reloads first, then the search form's number mask and the pages are brought up to date.
// The buttons come last, as they depend on the selection and the page.
void TQVMasterFileForm::ReloadAfterToolWindowUpdate() {
  TScreenLockScope lock;
  TVNSDevExBusinessRollupForm::ReloadAfterToolWindowUpdate();
  if (TQVMasterFileQuickSearchForm* search = ParcelQuickSearch()) search->UpdateParcelNbrEditMask();
  frameMasterFile->ReloadAfterToolWindowUpdate();
  UpdateButtons();
}
