/*
 * Runs the tax roll setup screen: a list of period rows that rolls up to show one row in either of
 * two views, the general pages or the levy definitions. FView says which view counts, and the
 * form's mode says whether the clerk is editing; button states, page changes and saves depend on
 * both. UpdateData gathers the shown page's changes as procedure work, which InternalApplyUpdates
 * applies or InternalCancelUpdates drops. Work that reloads the list first saves the row's period,
 * year and unit code, then looks the row up again by them.
 */
#include "taxperiods/screens/tax_roll_setup_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/models/views/view_taxunitcontrol.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/permits.h"
#include "framework/rules/view_service.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/date_texts.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/text_basics.h"
#include "taxperiods/rules/tax_period_unit.h"
#include "taxperiods/rules/tax_period_unit_business_rules.h"
#include "taxperiods/rules/tax_period_unit_search.h"
#include "taxperiods/rules/tax_roll_setup_saves.h"
#include "taxperiods/screens/new_tax_roll_form.h"
#include "taxperiods/screens/tax_levy_definitions_view.h"
#include "taxperiods/screens/tax_period_unit_header_frame.h"
#include "taxperiods/screens/tax_roll_setup_list_view_form.h"
#include "taxperiods/screens/tax_roll_setup_pages.h"
#include "taxperiods/screens/tax_roll_setup_quick_search_form.h"
#include "taxperiods/screens/tax_unit_control_frame.h"
#include "taxrules/rules/taxperiods/tax_period.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/qor_panel.h"
#include "ui/widgets/forms/clerk_changes.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Runs during static initialization and enters the form under its class name, with a factory and
// the permit check.
const TFormClassRegistration gTaxRollSetUpFormClass(
    "TQVTaxRollSetUpForm", [] { return std::make_unique<TQVTaxRollSetUpForm>(); }, &TQVTaxRollSetUpForm::Permits);

const char* const RollSetupViewNames[] = {"Tax Unit Genera&l Info", "Tax &Levy Definitions"};
const char* const PageChangeRefusal = "You may not change tabs until you either cancel or save your changes.";
const char* const DeleteWarning = "WARNING, Deleting Records CANNOT be undone.  Are you sure you want to continue?";

// One list column's order in two spellings: Fields may carry "desc" for the year, Properties has
// the same names in the same order without a direction.
struct TRollSetupColumnSort {
  const char* Fields;
  const char* Properties;
};

// An entry's place is its column number, so the order must follow the texts set in
// DisplayItemInList: 0 is the year, 1 the period, 2 the unit and village, up to 7, the
// description. A column added in one place needs its entry in the other.
const TRollSetupColumnSort RollSetupColumnSorts[] = {
    {"taxyear desc, TaxPeriod, Unitvillagecode", "Taxyear,Taxperiod,Unitvillagecode"},
    {"TaxPeriod,Unitvillagecode", "Taxperiod,Unitvillagecode"},
    {"Unitvillagecode,taxyear desc,TaxPeriod", "Unitvillagecode,Taxyear,Taxperiod"},
    {"Sorttaxrolldate,Unitvillagecode", "Sorttaxrolldate,Unitvillagecode"},
    {"Sortvaluesdate,Unitvillagecode", "Sortvaluesdate,Unitvillagecode"},
    {"Billsexistyn,Unitvillagecode", "Billsexistyn,Unitvillagecode"},
    {"Receiptsexistyn,Unitvillagecode", "Receiptsexistyn,Unitvillagecode"},
    {"Description,Unitvillagecode", "Description,Unitvillagecode"},
};

QPushButton* FooterButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// Runs a command of a button: a silent abort ends it, another error is shown.
void RunCommand(const std::function<void()>& command) {
  // The commands run inside Qt slots, and an exception must not travel from a slot back into Qt's
  // event handling, so it ends here.
  try {
    command();
  } catch (const EAbort&) {
  } catch (const std::exception& error) {
    HandleApplicationException(error);
  }
}

// A null row and a row of another class both come back as nullptr, so one test by the caller
// covers the two cases.
const TTaxPeriodUnit* ItemUnit(const TCustomModel* row) {
  return dynamic_cast<const TTaxPeriodUnit*>(row);
}

}  // namespace

TQVTaxRollSetUpForm::TQVTaxRollSetUpForm(QWidget* owner) : TQVBusinessRollupForm(owner) {
  setObjectName(QStringLiteral("QVTaxRollSetUpForm"));
  setWindowTitle(QStringLiteral("Tax Roll Setup"));
  ListCaption = ListCaption.arg(QStringLiteral("Tax Roll"), QStringLiteral("tax roll"));

  pgcViews = new QStackedWidget(this);
  pgcViews->setObjectName(QStringLiteral("pgcViews"));
  pages = new TQVTaxRollSetUpPages(pgcViews);
  levies = new TQVTaxLevyDefinitionsView(pgcViews);
  // The order of adding matters: the view number is used directly as the index of this stack and
  // of RollSetupViewNames, so general info goes in first and the levies second.
  pgcViews->addWidget(pages);
  pgcViews->addWidget(levies);

  auto* footer = new QHBoxLayout(pnlFooter);
  footer->setContentsMargins(0, 4, 0, 4);
  btnFirstLevy = FooterButton(pnlFooter, "btnFirstLevy", "|<");
  btnPriorLevy = FooterButton(pnlFooter, "btnPriorLevy", "<");
  btnNextLevy = FooterButton(pnlFooter, "btnNextLevy", ">");
  btnLastLevy = FooterButton(pnlFooter, "btnLastLevy", ">|");
  for (QPushButton* button : {btnFirstLevy, btnPriorLevy, btnNextLevy, btnLastLevy}) {
    button->setMaximumWidth(32);
    footer->addWidget(button);
  }
  footer->addStretch(1);
  btnNew = FooterButton(pnlFooter, "btnNew", "&New");
  // Alt+E is the Edit menu's and Alt+S the quick search's.
  btnEdit = FooterButton(pnlFooter, "btnEdit", "Ed&it");
  btnSave = FooterButton(pnlFooter, "btnSave", "Sa&ve");
  btnCancel = FooterButton(pnlFooter, "btnCancel", "&Cancel");
  btnDelete = FooterButton(pnlFooter, "btnDelete", "&Delete");
  for (QPushButton* button : {btnNew, btnEdit, btnSave, btnCancel, btnDelete}) footer->addWidget(button);
  levies->SetSaveButton(btnSave);
  // Needs the base form's layout to be a QVBoxLayout. Place 2 puts the views after its first two
  // items, and the stretch of 1 lets them grow with the window.
  static_cast<QVBoxLayout*>(layout())->insertWidget(2, pgcViews, 1);

  connect(btnNew, &QPushButton::clicked, this, [this] { RunCommand([this] { btnNewClick(); }); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { RunCommand([this] { btnEditClick(); }); });
  connect(btnSave, &QPushButton::clicked, this, [this] { RunCommand([this] { btnSaveClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { RunCommand([this] { btnCancelClick(); }); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { RunCommand([this] { btnDeleteClick(); }); });
  // Steps and buttons are paired by index, in the codes MoveLevy takes: -2 first, -1 prior, 1
  // next, 2 last. Each lambda copies its step, as the arrays end with the constructor.
  const int steps[] = {-2, -1, 1, 2};
  QPushButton* moves[] = {btnFirstLevy, btnPriorLevy, btnNextLevy, btnLastLevy};
  for (int i = 0; i < 4; ++i)
    connect(moves[i], &QPushButton::clicked, this, [this, step = steps[i]] {
      levies->MoveLevy(step);
      UpdateFooterButtons();
    });
  pages->OnCopyMessage = [this](const std::string& type) { RunCommand([&] { CloneMessageToALLTUC(type); }); };
  pages->OnCopyAccounts = [this] { RunCommand([this] { CloneGLAcntsToALLTUC(); }); };
  // The screen reloads its list after the frame's copy.
  QPushButton* copyDate = pages->frameUnitControl->btnCopyTaxRollDate;
  // Drops the frame's own connections to this button, so that one click runs the copy once, by way
  // of the form, which saves the position before it and reloads after it.
  disconnect(copyDate, &QPushButton::clicked, pages->frameUnitControl, nullptr);
  connect(copyDate, &QPushButton::clicked, this, [this] { RunCommand([this] { CloneTaxRollDateToALLTUC(); }); });
  GuardPageChanges(pages, ViewGeneralInfo);
  GuardPageChanges(levies->pgcLevies, ViewLevies);
  // The screen's own guard tells the clerk and puts the page back.
  levies->CanChangePage = [this] { return Mode() == ModeView; };
  levies->OnListChanged = [this] { EnableEditButton(true, ViewLevies); };
  levies->LeavingForCancel = [this] { return QApplication::focusWidget() == btnCancel; };
  connect(levies->lvLevies, &QTreeWidget::currentItemChanged, this, [this] { UpdateFooterButtons(); });
  OnViewClick = [this](QObject&, int view) { RunCommand([&] { ViewClick(view); }); };

  CollapsedCaption = ViewCaption.arg(QString::fromLatin1(RollSetupViewNames[0]));
  SetupBusinessObjects();
  levies->LoadComboBoxes();
  // The rate fields start locked; btnEditClick and btnNewClick open them by passing true.
  levies->SetMethodRestrictions(false);
}

TQVTaxRollSetUpForm::~TQVTaxRollSetUpForm() = default;

bool TQVTaxRollSetUpForm::Permits() {
  return Permits_TaxRollSetup() && !Permits_OnlyPublic();
}

void TQVTaxRollSetUpForm::SetupBusinessObjects() {
  auto search = std::make_unique<TVNSTaxPeriodUnitSearch>(*Storage());
  // The service is built on the search object itself. Moving the two unique_ptrs below hands over
  // ownership but leaves the objects where they are, so a reference between them stays good.
  auto service = std::make_unique<TVNSTaxPeriodUnitViewService>(*search);
  TTaxPeriodUnitBusinessRules::ResetOwned();
  SetBusinessObjects(std::move(search), std::move(service));
}

void TQVTaxRollSetUpForm::FormShow() {
  // The class name is set before the base FormShow runs, and only while there is no list form, so
  // a form shown again keeps the one it has.
  if (!ListForm()) SetListFormClassName("TQVTaxRollSetUpListViewForm");
  TQVBusinessRollupForm::FormShow();
}

TQVTaxRollSetUpListViewForm* TQVTaxRollSetUpForm::SetUpListForm() const {
  return dynamic_cast<TQVTaxRollSetUpListViewForm*>(ListForm());
}

TQVTaxRollSetUpQuickSearchForm* TQVTaxRollSetUpForm::QuickSearch() const {
  return dynamic_cast<TQVTaxRollSetUpQuickSearchForm*>(QuickSearchForm());
}

void TQVTaxRollSetUpForm::TakeOverListForm(QWidget& listForm) {
  if (auto* list = dynamic_cast<TQVTaxRollSetUpListViewForm*>(&listForm))
    connect(list->lvDisplay, &QTreeWidget::currentItemChanged, this, [list](QTreeWidgetItem* current) {
      // The current item is null when the list is emptied; the list form then keeps its texts
      // until DisplayDataEmpty or another row changes them.
      if (current) list->DisplayData(ItemUnit(ItemRow(current)));
    });
  TQVBusinessRollupForm::TakeOverListForm(listForm);
}

void TQVTaxRollSetUpForm::InitializeFilter() {
  TQVBusinessRollupForm::InitializeFilter();
  // An empty list until a quick search runs.
  Filter = "TAXPERIOD='xxx'";
}

void TQVTaxRollSetUpForm::ReloadDataIntoObjects() {
  DoFilter();
  ViewService()->First();
}

void TQVTaxRollSetUpForm::SetQuickSearchForm(TQORQuickSearchForm* form) {
  TQVBusinessRollupForm::SetQuickSearchForm(form);
  if (TQVTaxRollSetUpQuickSearchForm* search = QuickSearch()) search->CreateSQL(Filter);
}

bool TQVTaxRollSetUpForm::AddDatatoList() {
  const auto* row = ItemUnit(ViewService()->GetCurrentItem());
  // A row needs a tax unit or a village to be listed. One where both are empty or only blanks is
  // left out, as is a missing row.
  return row && (!Trim(row->GetTaxunit()).empty() || !Trim(row->GetVillagecode()).empty());
}

void TQVTaxRollSetUpForm::SetTaxUnitVillageToFilter(const TVNSTaxUnitVillage& holder) {
  FUnitVillage = holder;
  // The general pages are reloaded even while the list is open, but the levy view is redrawn only
  // when the rollout is collapsed, since only then is it on the screen.
  if (FView == ViewGeneralInfo)
    LoadTaxUnitControl();
  else if (Rollout->Collapsed())
    DisplayDetail();
}

TTaxPeriodUnit* TQVTaxRollSetUpForm::CurrentRow() const {
  auto* service = dynamic_cast<TVNSTaxPeriodUnitViewService*>(ViewService());
  // Each link is tested in turn: the answer is null when the service is of another class, has no
  // rules object or holds no row.
  TTaxPeriodUnitBusinessRules* rules = service ? service->GetTaxPeriodUnitBusinessRules() : nullptr;
  return rules ? rules->GetTaxPeriodUnit() : nullptr;
}

void TQVTaxRollSetUpForm::DisplayItemInList(QTreeWidgetItem* item) {
  const TTaxPeriodUnit* row = ItemUnit(ItemRow(item));
  if (!row) return;
  std::string codes = Trim(row->GetTaxunit());
  const std::string village = Trim(row->GetVillagecode());
  // Joins the two codes with a slash only when both are there: unit "12" with village "AB" gives
  // "12/AB", while either one alone is shown as it is.
  if (!village.empty()) codes += (codes.empty() ? "" : "/") + village;
  item->setText(0, ToQString(row->GetTaxYearStr()));
  item->setText(1, ToQString(row->GetTaxperiod()));
  item->setText(2, ToQString(codes));
  item->setText(3, ToQString(row->GetTaxRollDateStr()));
  item->setText(4, ToQString(DateToString(row->GetValuesdate())));
  item->setText(5, ToQString(row->GetBillsexistyn()));
  item->setText(6, ToQString(row->GetReceiptsexistyn()));
  item->setText(7, ToQString(row->GetDescription()));
}

void TQVTaxRollSetUpForm::FieldAndPropertyForColumn(int column, std::string& sortFields, std::string& sortProperties) {
  sortFields.clear();
  sortProperties.clear();
  // The table has entries 0 to 7, so a column such as -1 or 8 leaves both texts empty, as they
  // were cleared above.
  if (column < 0 || column >= static_cast<int>(std::size(RollSetupColumnSorts))) return;
  sortFields = RollSetupColumnSorts[column].Fields;
  sortProperties = RollSetupColumnSorts[column].Properties;
}

void TQVTaxRollSetUpForm::DisplayDataBind() {
  if (TQVTaxRollSetUpListViewForm* list = SetUpListForm()) list->DisplayData(CurrentRow());
}

void TQVTaxRollSetUpForm::DisplayDetail() {
  TQVBusinessRollupForm::DisplayDetail();
  // Only the view in use is loaded here; DisplayDataEmpty, by contrast, empties both, so that
  // neither keeps a row that is gone.
  if (FView == ViewGeneralInfo) {
    LoadTaxUnitControl();
  } else {
    levies->ShowRow(CurrentRow());
  }
  // While a row is being edited a redraw must not lock the boxes again, so the controls are reset
  // in ModeView only.
  if (Mode() == ModeView) EnableControls(false);
}

void TQVTaxRollSetUpForm::DisplayDataEmpty() {
  pages->Clear();
  levies->ShowRow(nullptr);
  if (TQVTaxRollSetUpListViewForm* list = SetUpListForm()) list->DisplayData(nullptr);
}

void TQVTaxRollSetUpForm::LoadTaxUnitControl() {
  // The end of the rows is tested before CurrentRow is asked, so that a row still held by the
  // rules object is not shown for an empty list.
  const TTaxPeriodUnit* row = ViewService() && !ViewService()->GetEOF() ? CurrentRow() : nullptr;
  if (row == nullptr) {
    pages->Clear();
    return;
  }
  pages->LoadRow(*row);
}

void TQVTaxRollSetUpForm::SavePosition() {
  TQVBusinessRollupForm::SavePosition();
  const TTaxPeriodUnit* row = CurrentRow();
  // Without a row the values saved earlier stay as they are.
  if (!row) return;
  FSavedPeriod = row->GetTaxperiod();
  FSavedYear = row->GetTaxyear();
  FSavedUnitVillageCode = row->GetUnitvillagecode();
}

void TQVTaxRollSetUpForm::GotoSavedPosition() {
  QTreeWidget* list = ListView();
  if (list) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      const TTaxPeriodUnit* row = ItemUnit(ItemRow(list->topLevelItem(i)));
      if (row && row->GetTaxperiod() == FSavedPeriod && row->GetTaxyear() == FSavedYear &&
          row->GetUnitvillagecode() == FSavedUnitVillageCode) {
        SavedRowIndex = i;
        break;
      }
      // Reached on the last item only when it did not match either, since a match leaves the loop;
      // the selection then falls back to the first row. An empty list never gets here and
      // SavedRowIndex keeps its value.
      if (i == list->topLevelItemCount() - 1) SavedRowIndex = 0;
    }
  }
  TQVBusinessRollupForm::GotoSavedPosition();
}

void TQVTaxRollSetUpForm::ViewClick(int view) {
  if (List().GetItemCount() == 0) return;
  if (Mode() != ModeView) {
    MsgDlg(PageChangeRefusal, mtInformation, {mbOK}, 0);
    return;
  }
  // A view number other than ViewLevies counts as general info, which keeps FView a valid index
  // for the stack and the name table.
  FView = view == ViewLevies ? ViewLevies : ViewGeneralInfo;
  pgcViews->setCurrentIndex(FView);
  CollapsedCaption = ViewCaption.arg(QString::fromLatin1(RollSetupViewNames[FView]));
  // When the rollout is already collapsed there is nothing to collapse, so the newly chosen view
  // is loaded directly.
  if (!Rollout->Collapsed())
    Rollout->SetCollapsed(true);
  else
    DoDisplayData();
  Rollout->Header()->setText(CollapsedCaption);
  if (FView == ViewLevies) levies->lvLevies->setFocus();
  EnableControls(false);
}

void TQVTaxRollSetUpForm::BeforeCollapseFromList() {
  FView = ViewGeneralInfo;
  pgcViews->setCurrentIndex(FView);
  CollapsedCaption = ViewCaption.arg(QString::fromLatin1(RollSetupViewNames[FView]));
}

void TQVTaxRollSetUpForm::GuardPageChanges(QTabWidget* pageControl, int view) {
  // Qt reports a page change after it has happened, so the last permitted page is remembered here
  // to go back to. The number is shared with the lambda because it must outlive this call, and
  // each guarded tab widget has its own.
  auto shown = std::make_shared<int>(pageControl->currentIndex());
  connect(pageControl, &QTabWidget::currentChanged, this, [this, pageControl, view, shown](int index) {
    if (index == *shown) return;
    if (!PageChangePermitted()) {
      // With page 0 shown, a click on page 2 during an edit is put back to 0. This handler would
      // ignore that second change, as the index equals *shown; the blocker keeps it from other
      // listeners of the signal as well.
      const QSignalBlocker blocker(pageControl);
      pageControl->setCurrentIndex(*shown);
      return;
    }
    *shown = index;
    if (Mode() == ModeView) {
      EnableDetailControls(false);
      EnableControls(false);
      EnableEditButton(true, view, index);
      UpdateFooterButtons();
    }
  });
}

bool TQVTaxRollSetUpForm::PageChangePermitted() {
  if (Mode() == ModeView) return true;
  MsgDlg(PageChangeRefusal, mtInformation, {mbOK}, 0);
  return false;
}

void TQVTaxRollSetUpForm::EnableControls(bool editing) {
  TQVBusinessRollupForm::EnableControls(editing);
  if (!editing) actNew->setEnabled(Permits_TaxRollSetup());
  // The order counts: EnableEditButton settles btnEdit, whose new state is then passed to the
  // pages, and the footer is brought up to date last. Callers that change the mode must do so
  // before this, as both helpers read Mode().
  EnableEditButton(!editing);
  pages->EnableControls(editing, btnEdit->isEnabled() && FView == ViewGeneralInfo);
  levies->EnableControls(editing);
  pages->setFocusPolicy(editing ? Qt::NoFocus : Qt::StrongFocus);
  UpdateFooterButtons();
}

void TQVTaxRollSetUpForm::EnableEditButton(bool enable, int view, int page) {
  for (QPushButton* button : {btnEdit, btnNew, btnDelete}) button->setVisible(true);
  const bool right = Permits_TaxRollSetup();
  const bool editing = Mode() != ModeView;
  // With the list open the levy view is not on the screen, so Delete is hidden and Edit follows
  // the row's own action, whatever view was asked for.
  if (!Rollout->Collapsed()) {
    btnDelete->setVisible(false);
    btnEdit->setEnabled(enable && right && !editing && actEdit->isEnabled());
    return;
  }
  if ((view < 0 ? FView : view) == ViewGeneralInfo) {
    btnEdit->setEnabled(enable && right && !editing && actEdit->isEnabled());
    btnDelete->setEnabled(!editing && actEdit->isEnabled() && right);
    return;
  }
  // The levy count decides on Edit only when no page is given. After a turn of a levy page Edit
  // keeps the state EnableControls has just given it, and Delete follows it either way.
  if (page < 0) btnEdit->setEnabled(enable && right && !editing && levies->LevyCount() > 0);
  btnDelete->setEnabled(btnEdit->isEnabled());
}

void TQVTaxRollSetUpForm::UpdateFooterButtons() {
  const bool editing = Mode() != ModeView;
  btnSave->setEnabled(actSave->isEnabled());
  btnCancel->setEnabled(actCancel->isEnabled());
  btnNew->setEnabled(!editing && Permits_TaxRollSetup());
  const bool levyView = FView == ViewLevies && Rollout->Collapsed();
  for (QPushButton* button : {btnFirstLevy, btnPriorLevy, btnNextLevy, btnLastLevy}) button->setVisible(levyView);
  if (!levyView) return;
  const int count = levies->LevyCount();
  // The row is -1 when no levy is current. Of three levies, row 0 allows only next and last, row 2
  // only first and prior; a single levy at row 0 allows no move.
  const int index = levies->lvLevies->currentIndex().row();
  btnFirstLevy->setEnabled(!editing && count > 0 && index > 0);
  btnPriorLevy->setEnabled(!editing && count > 0 && index > 0);
  btnNextLevy->setEnabled(!editing && count > 0 && index < count - 1);
  btnLastLevy->setEnabled(!editing && count > 0 && index < count - 1);
}

void TQVTaxRollSetUpForm::btnEditClick() {
  // BeginEdit comes first because it may refuse; at that point neither the mode nor the controls
  // have changed.
  if (FView == ViewLevies && Rollout->Collapsed() && !levies->BeginEdit()) return;
  if (!Rollout->Collapsed()) {
    FView = ViewGeneralInfo;
    pgcViews->setCurrentIndex(FView);
    // The page is turned before actEditExecute, because the page guard refuses a change once the
    // form has left ModeView.
    pages->setCurrentIndex(TQVTaxRollSetUpPages::PageGeneral);
    Rollout->SetCollapsed(true);
  }
  // With nothing listed, the quick search's condition is applied as if the clerk had searched; if
  // the list is still empty, there is nothing to edit.
  if (List().GetItemCount() == 0) {
    if (TQVTaxRollSetUpQuickSearchForm* search = QuickSearch()) {
      std::string where;
      search->CreateSQL(where);
      SetFilter(where);
    }
    if (List().GetItemCount() == 0) return;
  }
  TTaxPeriodUnit* row = CurrentRow();
  if (!row) return;
  const auto* control = dynamic_cast<const TTaxUnitControlBO*>(Storage()->TViewTaxunitcontrol_ByPK(row->GetRecordID()));
  actEditExecute();
  levies->SetMethodRestrictions(true);
  // The date box opens only for a control row with a summer settlement; when no control row is
  // found it stays closed.
  pages->frameUnitControl->edtCollectAuthDate->setEnabled(control && control->GetIsSummerSettlement());
  UpdateFooterButtons();
  if (FView == ViewLevies) return;
  switch (pages->currentIndex()) {
    case TQVTaxRollSetUpPages::PageGeneral: pages->frameUnitControl->SetFocusedControl(); break;
    case TQVTaxRollSetUpPages::PageGLAccounts:
      pages->AccountEdits[TQVTaxRollSetUpPages::CashAccount]->setFocus();
      break;
    default:
      // The other pages hold messages, so the box to focus is found by page number; a page without
      // an entry leaves the focus where it is.
      for (const auto& message : pages->Messages())
        if (message.Page == pages->currentIndex()) {
          message.Edit->setFocus();
          break;
        }
  }
}

void TQVTaxRollSetUpForm::btnNewClick() {
  if (FView == ViewLevies && Rollout->Collapsed()) {
    // A new levy belongs to the current row's period, so without a row there is nothing to add it
    // to.
    if (!CurrentRow()) return;
    levies->NewLevy();
    EnableControls(true);
    Rollout->Header()->setText(EditCaption);
    if (Context()) Context()->SetMode(ModeInsert);
    levies->SetMethodRestrictions(true);
    levies->EnableControls(true);
    // This branch sets the mode itself instead of calling actNewExecute. The footer depends on
    // Mode(), so it is refreshed once ModeInsert is set; New and the four move buttons are then
    // disabled.
    UpdateFooterButtons();
    levies->edtTaxCode->setFocus();
    return;
  }
  std::string season, year;
  TVNSTaxUnitVillage unitVillage;
  if (TQVTaxRollSetUpQuickSearchForm* search = QuickSearch()) {
    season = search->Season();
    year = search->Year();
    unitVillage = search->UnitVillage();
  }
  // Nothing on the screen has changed up to here, so declining the dialog needs no undoing.
  if (!ShowNewTaxRollForm(season, year, unitVillage)) return;
  FView = ViewGeneralInfo;
  pgcViews->setCurrentIndex(FView);
  // Done while the form is still in ModeView, as the page guard would otherwise turn the page
  // back.
  pages->setCurrentIndex(TQVTaxRollSetUpPages::PageGeneral);
  actNewExecute();
  // Season "s" with year "24" gives the period "S24". The period and unit are kept in the form
  // because SaveTaxUnitControl needs them later.
  FNewPeriod = UpperCase(season + year);
  FNewUnitVillage = unitVillage;
  // FNewUnitControls owns the new control row and FNewUnitControl only points into it, which is
  // why AfterSave clears the pointer before it frees the container.
  FNewUnitControls = std::make_unique<TViewTaxunitcontrol>(RowClass<TTaxUnitControlBO>());
  FNewUnitControl = TTaxUnitControlBO::CreateWithDefaults(*FNewUnitControls, unitVillage, FNewPeriod);
  pages->LoadNewRow(*FNewUnitControl, FNewPeriod, unitVillage.UIDescription);
  pages->edtDescription->setText(ToQString(TTaxPeriod::DefaultDescription(FNewPeriod)));
  levies->ShowRow(nullptr);
  levies->SetNewLevyValues();
  pages->EnableControls(true, false);
  UpdateFooterButtons();
  pages->frameUnitControl->SetFocusedControl();
}

void TQVTaxRollSetUpForm::btnSaveClick() {
  // The code is read before the save, which may rebuild the levy list. If it is empty, as with a
  // levy that had no code yet, it is asked for again afterwards. A save that throws skips the
  // rest, so the edit is not ended.
  const std::string levyCode = FView == ViewLevies ? levies->EditedTaxCode() : std::string();
  actSaveExecute();
  if (FView == ViewLevies) levies->SelectLevy(levyCode.empty() ? levies->EditedTaxCode() : levyCode);
  EndEdit();
  ForgetClerkChanges(this);
}

void TQVTaxRollSetUpForm::keyPressEvent(QKeyEvent* event) {
  // Only a plain Escape counts, and only while Cancel could be clicked; otherwise the base form
  // gets the key. A clerk who decides to keep the changes stops at the question, with the key
  // already accepted.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && btnCancel->isVisible() &&
      btnCancel->isEnabled()) {
    event->accept();
    if (!MayLoseClerkChanges(this)) return;
    // The box left for Cancel checks nothing.
    btnCancel->setFocus(Qt::ShortcutFocusReason);
    btnCancel->click();
    return;
  }
  TQVBusinessRollupForm::keyPressEvent(event);
}

void TQVTaxRollSetUpForm::btnCancelClick() {
  // Cancel returns to the levy selected in the list, so it asks for that code and not for the
  // edited one, which a save uses. It is read before the cancel, which may reload the list.
  const std::string levyCode = levies->SelectedTaxCode();
  actCancelExecute();
  if (FView == ViewLevies) levies->SelectLevy(levyCode);
  EndEdit();
  ForgetClerkChanges(this);
}

void TQVTaxRollSetUpForm::EndEdit() {
  EnableDetailControls(false);
  // The mode goes back to ModeView before EnableControls(false), since the button states are
  // worked out from it; in the other order Edit, New and Delete would stay disabled.
  if (Context()) Context()->SetMode(ModeView);
  EnableControls(false);
}

void TQVTaxRollSetUpForm::UpdateData() {
  TStorage& storage = *Storage();
  // The procedure work opened here stays open on success, for InternalApplyUpdates to apply. Any
  // failure, a refused validation included, cancels it and is passed on, so that the caller does
  // not go on to apply half a save.
  storage.StartProcedures();
  try {
    if (FView == ViewLevies && Rollout->Collapsed()) {
      levies->SaveTax();
    } else {
      // Only the page shown is saved, so the frame is validated only when it is that page. EAbort
      // ends the command without a message from RunCommand.
      if (pages->currentIndex() == TQVTaxRollSetUpPages::PageGeneral && !pages->frameUnitControl->Validate())
        throw EAbort();
      SaveTaxUnitControl();
    }
  } catch (...) {
    storage.CancelProcedures(false);
    throw;
  }
}

void TQVTaxRollSetUpForm::SaveTaxUnitControl() {
  TTaxPeriodUnit* row = CurrentRow();
  if (!row) throw EAbort();
  const bool inserting = Mode() == ModeInsert;
  // While inserting, the row does not have its period and unit yet, so they come from the values
  // btnNewClick kept.
  const std::string village = inserting ? FNewUnitVillage.GetVillagecode() : row->GetVillagecode();
  const std::string unit = inserting ? FNewUnitVillage.GetTaxunit() : row->GetTaxunit();
  const bool isVillage = !Trim(village).empty();
  const std::string period = inserting ? FNewPeriod : row->GetTaxperiod();
  // A village code that is not blank decides both arguments: village "AB" goes with "VILLAGE", a
  // blank village with unit "12" becomes "12" and "CITY".
  pages->SaveActivePage(*row, isVillage ? village : unit, isVillage ? "VILLAGE" : "CITY", period);
}

void TQVTaxRollSetUpForm::BeforeSave() {
  TQVBusinessRollupForm::BeforeSave();
  // A new row has its period, year and unit only now.
  SavePosition();
}

void TQVTaxRollSetUpForm::InternalApplyUpdates() {
  // The work gathered by UpdateData is applied before the owned rules are reset. The remembered
  // period is read from the header label, which serves a new row and an existing one alike.
  Storage()->ApplyProcedures(false);
  TTaxPeriodUnitBusinessRules::ResetOwned();
  if (TQVTaxRollSetUpQuickSearchForm* search = QuickSearch())
    search->SetRememberedPeriod(ToLatin1(pages->frameHeader->lblTaxPeriod->text()));
}

void TQVTaxRollSetUpForm::InternalCancelUpdates() {
  Storage()->CancelProcedures(false);
  TTaxPeriodUnitBusinessRules::ResetOwned();
}

void TQVTaxRollSetUpForm::AfterSave() {
  // SavePosition may have found no period or year, so they are filled from the header before the
  // base call. GotoSavedPosition compares both, and one left empty would match no proper row.
  if (FSavedPeriod.empty()) FSavedPeriod = ToLatin1(pages->frameHeader->lblTaxPeriod->text());
  if (FSavedYear == 0) FSavedYear = TaxPeriodToYear(FSavedPeriod);
  TQVBusinessRollupForm::AfterSave();
  FNewUnitControl = nullptr;
  FNewUnitControls.reset();
}

void TQVTaxRollSetUpForm::btnDeleteClick() {
  if (FView == ViewLevies && Rollout->Collapsed()) {
    SavePosition();
    if (!levies->DeleteLevy()) return;
    ReloadAtPosition();
    return;
  }
  const TTaxPeriodUnit* row = CurrentRow();
  if (!row) return;
  // A row in use is refused before the clerk is asked to confirm.
  if (ControlRowInUse(*row)) {
    MsgDlg(ControlRowInUseMessage, mtError, {mbOK}, 0);
    return;
  }
  if (MsgDlg(DeleteWarning, mtWarning, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes) return;
  SaveTopOfPage();
  // The position has to be taken before the delete, while the row can still be read. Afterwards
  // its values match nothing in the list, and the search for it ends at the first row.
  SavePosition();
  DeleteControlRow(*row);
  ReloadAtPosition();
}

void TQVTaxRollSetUpForm::ReloadAtPosition() {
  // Callers save the position first. Clearing the list gives up its items, so the row is looked up
  // by its saved values after the refill, and only then are the detail and the buttons redrawn.
  ClearList();
  RepositionToSavedPage();
  FillList();
  GotoSavedPosition();
  DoDisplayData();
  EnableControls(false);
}

void TQVTaxRollSetUpForm::CloneMessageToALLTUC(const std::string& messageType) {
  const TTaxPeriodUnit* row = CurrentRow();
  if (!row) return;
  // The destructor ends the edit state on each way out from here: the question declined, the copy
  // done or an exception thrown. With no current row the method has already returned and EndEdit
  // is not called.
  struct TEndReadOnly {
    TQVTaxRollSetUpForm& Form;
    ~TEndReadOnly() { Form.EndEdit(); }
  } end{*this};
  if (MsgDlg(CloneMessageQuestion(*row), mtWarning, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes) return;
  const int count = CloneMessageToPeriod(*row, messageType);
  MsgDlg(CloneMessageReport(count), mtInformation, {mbOK}, 0);
}

void TQVTaxRollSetUpForm::CloneGLAcntsToALLTUC() {
  const TTaxPeriodUnit* row = CurrentRow();
  if (!row) return;
  SavePosition();
  if (MsgDlg(CopyAccountsQuestion(*row), mtWarning, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes) return;
  const int count = CopyAccountsToPeriod(*row, pages->Accounts());
  // A count of zero means no account was copied, so there is neither a report nor a reload.
  if (count == 0) return;
  MsgDlg(CopyAccountsReport(count), mtInformation, {mbOK}, 0);
  ReloadAtPosition();
}

void TQVTaxRollSetUpForm::CloneTaxRollDateToALLTUC() {
  // Saved before the frame's copy, so that the reload can return to the row the clerk was on.
  SavePosition();
  pages->frameUnitControl->CloneTaxRollDateToALLTUC();
  pages->FocusPageControl();
  ReloadAtPosition();
}

void TQVTaxRollSetUpForm::ReloadAfterToolWindowUpdate() {
  // The collapsed state and the selected levy are noted before the lists are reloaded, which can
  // lose both. The levy is selected again last, once the row is back and its levies are shown; a
  // rollout with no rows is not collapsed again.
  const bool collapsed = Rollout->Collapsed();
  const std::string levyCode = levies->SelectedTaxCode();
  SavePosition();
  levies->ClearCategory();
  levies->LoadComboBoxes();
  if (TQVTaxRollSetUpQuickSearchForm* search = QuickSearch())
    search->ReloadAfterToolWindowUpdate();
  else
    TQVBusinessRollupForm::ReloadAfterToolWindowUpdate();
  GotoSavedPosition();
  if (collapsed && List().GetItemCount() > 0) Rollout->SetCollapsed(true);
  DoDisplayData();
  if (FView == ViewLevies) levies->SelectLevy(levyCode);
  EnableControls(false);
}
