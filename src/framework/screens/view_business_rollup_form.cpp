/*
 * Keeps a second, bound view service in step with the form's own view service and binds its rules
 * to whichever detail view is shown. A row change runs through DisplayDetail, which moves the
 * bound service to the row and then rebinds; New starts an insert in both services. Filtering,
 * paging and sorting empty both services' rules before the list changes, whereas applying or
 * cancelling empties them afterwards. Without a bound service the form mostly falls back to the
 * base behaviour.
 */
#include "framework/screens/view_business_rollup_form.h"

#include <QAction>
#include <QTableView>

#include "ui/controls/qor_panel.h"
#include "foundation/services/database/abort_exception.h"
#include "framework/rules/binding_manager.h"
#include "framework/rules/business_rules.h"
#include "framework/rules/view_service.h"
#include "framework/screens/binding_walk.h"
#include "framework/screens/grid_data_source.h"

TQorViewBusinessRollupForm::TQorViewBusinessRollupForm(QWidget* owner) : TQORBusinessRollupForm(owner) {
  // The handler is a replaceable member, and GetAllowViewClick refuses view clicks once it is
  // emptied.
  OnViewClick = [this](QObject* sender, int viewIndex) { DoViewClick(sender, viewIndex); };
  // New starts the insert in both services before the base handler runs.
  disconnect(actNew, &QAction::triggered, this, nullptr);
  // With the earlier connection to this form removed, one click runs one handler; otherwise the
  // base's would run as well.
  connect(actNew, &QAction::triggered, this, [this] { actNewExecute(); });
}

TQorViewBusinessRollupForm::~TQorViewBusinessRollupForm() {
  // The bound service reads the search the base frees.
  FBindToViewService.reset();
}

void TQorViewBusinessRollupForm::SetBindToViewService(std::unique_ptr<TQorViewListViewService> service) {
  FBindToViewService = std::move(service);
  // The service keeps a pointer to the form's own binding manager, so it has to be set again for
  // each new service.
  if (FBindToViewService) FBindToViewService->SetRelatedBinder(&GetBinder());
}

void TQorViewBusinessRollupForm::SetupBusinessObjects() { FreeBusinessObjects(); }

void TQorViewBusinessRollupForm::FreeBusinessObjects() {
  // The bound service goes first, in the same order as in the destructor, because it still refers
  // to objects the base frees next.
  FBindToViewService.reset();
  TQORBusinessRollupForm::FreeBusinessObjects();
}

// Either service may be absent, as between FreeBusinessObjects and the screen's new setup, so each
// is tested separately.
void TQorViewBusinessRollupForm::InvalidateViewServices() {
  if (ViewService()) ViewService()->ClearBR();
  if (FBindToViewService) FBindToViewService->ClearBR();
}

void TQorViewBusinessRollupForm::DoFilter() {
  // The rules belong to a row of the old list, so they are emptied before the base fetches another
  // set; the paging and sort overrides keep the same order.
  InvalidateViewServices();
  TQORBusinessRollupForm::DoFilter();
}

void TQorViewBusinessRollupForm::FirstPage() {
  InvalidateViewServices();
  TQORBusinessRollupForm::FirstPage();
}

void TQorViewBusinessRollupForm::LastPage() {
  InvalidateViewServices();
  TQORBusinessRollupForm::LastPage();
}

void TQorViewBusinessRollupForm::NextPage() {
  InvalidateViewServices();
  TQORBusinessRollupForm::NextPage();
}

void TQorViewBusinessRollupForm::PriorPage() {
  InvalidateViewServices();
  TQORBusinessRollupForm::PriorPage();
}

void TQorViewBusinessRollupForm::SortData() {
  InvalidateViewServices();
  TQORBusinessRollupForm::SortData();
}

void TQorViewBusinessRollupForm::FillList() {
  // The destructor lowers the flag even when the base's fill throws; a flag left up would block
  // DisplayData from then on.
  struct TFillingScope {
    bool& Flag;
    explicit TFillingScope(bool& flag) : Flag(flag) { Flag = true; }
    ~TFillingScope() { Flag = false; }
  } filling(FFilling);
  TQORBusinessRollupForm::FillList();
}

void TQorViewBusinessRollupForm::DisplayData() {
  // Display requests arriving while FillList runs are dropped, so half-filled lists do not drive
  // the detail.
  if (!FFilling) TQORBusinessRollupForm::DisplayData();
}

// Moves the bound service to the view service's current row and copies the insert flag. The
// callers make sure that a bound service exists.
void TQorViewBusinessRollupForm::FollowViewService() {
  TQORViewService* service = ViewService();
  TCustomModel* row = service ? service->GetCurrentItem() : nullptr;
  // A row the bound page lacks leaves no stale rules behind.
  if (row == nullptr || !FBindToViewService->Find(*row)) FBindToViewService->ClearBR();
  // The flag is copied after the row is settled, and without a view service it becomes false.
  FBindToViewService->SetInserting(service && service->Inserting());
}

void TQorViewBusinessRollupForm::SyncBoundViewService() {
  if (!FBindToViewService) return;
  const bool wasInserting = FBindToViewService->Inserting();
  const bool inserting = ViewService() && ViewService()->Inserting();
  // Only the step from not inserting to inserting starts a new insert. If both already insert, a
  // second Insert would begin another new object, so the state is merely followed; when the view
  // service has stopped, following also lowers the bound flag.
  if (!wasInserting && inserting) {
    FBindToViewService->Insert();
  } else {
    FollowViewService();
  }
}

void TQorViewBusinessRollupForm::DisplayDetail() {
  TQORBusinessRollupForm::DisplayDetail();
  if (!FBindToViewService) return;
  FollowViewService();
  // The base has shown the row by now and the bound service has moved to it, so the view is filled
  // from the new row's rules.
  Rebind();
}

void TQorViewBusinessRollupForm::BindBoundRules() {
  TQORBindingManager& binder = GetBinder();
  // Removing all rules first leaves at most the bound service's current ones, and none when the
  // service has no rules, so no earlier row stays bound.
  binder.RemoveAllBR();
  if (FBindToViewService && FBindToViewService->GetBusinessRules())
    binder.AddBR(FBindToViewService->GetBusinessRules());
}

void TQorViewBusinessRollupForm::BindToBusinessRules() {
  if (!FBindToViewService) return TQORBusinessRollupForm::BindToBusinessRules();
  FollowViewService();
  BindBoundRules();
}

void TQorViewBusinessRollupForm::Rebind() {
  BindBoundRules();
  TQORBindingManager& binder = GetBinder();
  if (QWidget* view = GetCurrentView()) {
    // Taking the view out before adding it again registers it once and ties it to the rules just
    // set.
    RemoveUI(binder, view);
    AddUI(binder, view);
  }
  binder.UpdateUI();
}

void TQorViewBusinessRollupForm::DoViewClick(QObject*, int viewIndex) {
  // A negative index means no view is picked, and the present view stays bound.
  if (viewIndex < 0) return;
  TQORBindingManager& binder = GetBinder();
  // The values typed into the view being left stay in the rules.
  if (Mode() == ModeEdit || Mode() == ModeInsert) binder.UpdateBR();
  // The old view leaves the binder only after UpdateBR has collected its values; the new view is
  // then added and filled from the same rules before it is selected.
  if (QWidget* current = GetCurrentView()) RemoveUI(binder, current);
  QWidget* view = GetViewByIndex(viewIndex);
  if (view == nullptr) return;
  AddUI(binder, view);
  binder.UpdateUI();
  SelectView(viewIndex);
  // Collapsing the rollout gives way to the detail view; one already collapsed is left alone.
  if (!Rollout->Collapsed()) Rollout->SetCollapsed(true);
}

bool TQorViewBusinessRollupForm::GetAllowViewClick() const {
  if (!List().GetlistViewAssigned() || !OnViewClick) return false;
  // An empty list still allows a click if it counts as one row or a new record is being entered:
  // with 0 items, EmptyListView false and no insert running the answer is false.
  return List().GetItemCount() > 0 || EmptyListView || (FBindToViewService && FBindToViewService->Inserting());
}

void TQorViewBusinessRollupForm::actNewExecute() {
  // A second New during an insert skips the services, so the record already begun is kept, though
  // the base handler still runs.
  if (!Inserting) {
    Inserting = true;
    ViewService()->Insert();
    // The view service is inserting by now while the bound one normally is not, which is the
    // change that makes SyncBoundViewService start its insert.
    SyncBoundViewService();
  }
  TQORBusinessRollupForm::actNewExecute();
  // Rebinding comes after the base handler so the view shows the new record's rules; focus is set
  // last, on controls already filled.
  if (FBindToViewService && FBindToViewService->GetBusinessRules()) Rebind();
  FocusFirstActiveControl();
}

void TQorViewBusinessRollupForm::ClearBRInGrids(QWidget* control) {
  if (control == nullptr) return;
  // The search goes through all levels below control, but does not include control itself.
  for (QTableView* grid : control->findChildren<QTableView*>()) {
    auto* source = dynamic_cast<TQORCXGDataSource*>(grid->model());
    if (source == nullptr) continue;
    // The source lets go of the rules before the grid lets go of the source, so neither keeps
    // pointing at rules that are being dropped.
    source->SetBusinessRules(nullptr);
    grid->setModel(nullptr);
  }
}

void TQorViewBusinessRollupForm::AfterInternalApplyUpdates() {
  TQORBusinessRollupForm::AfterInternalApplyUpdates();
  // The base finishes its own work first, since emptying the rules earlier would take them away
  // from under it.
  InvalidateViewServices();
  ClearBRInGrids(this);
}

void TQorViewBusinessRollupForm::AfterInternalCancelUpdates() {
  TQORBusinessRollupForm::AfterInternalCancelUpdates();
  InvalidateViewServices();
  ClearBRInGrids(this);
}

void TQorViewBusinessRollupForm::SaveBeforeToolWindowOpen() {
  TQORBusinessRollupForm::SaveBeforeToolWindowOpen();
  InvalidateViewServices();
}

void TQorViewBusinessRollupForm::ReloadAfterToolWindowUpdate() {
  TQORBusinessRollupForm::ReloadAfterToolWindowUpdate();
  // The reload may have changed the current row or ended an insert, so the bound service is
  // matched to it afterwards.
  SyncBoundViewService();
}

void TQorViewBusinessRollupForm::ValidateData() {
  // The binding manager has shown the failure; the save stops here.
  if (!GetBinder().ValidateBR(false)) throw EAbort();
}
