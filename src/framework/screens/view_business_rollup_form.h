#pragma once

#include <functional>
#include <memory>

#include "framework/screens/business_rollup_form.h"

class TQorViewListViewService;

// A list-and-detail task form whose detail is one of several views: a second
// (bound) view service follows the form's view service, and the form's
// binding manager binds its rules to the view shown. The main window's View
// list drives the view switch.
class TQorViewBusinessRollupForm : public TQORBusinessRollupForm {
  Q_OBJECT

 public:
  // Sender and the view index picked.
  using TViewClickEvent = std::function<void(QObject* sender, int viewIndex)>;

  explicit TQorViewBusinessRollupForm(QWidget* owner = nullptr);
  ~TQorViewBusinessRollupForm() override;

  // Set at creation to DoViewClick.
  TViewClickEvent OnViewClick;
  // The main window treats an empty list as one row for view clicks.
  bool EmptyListView = false;

  // Binds the bound service's rules to the current view again and refills it.
  virtual void Rebind();
  // Shows the view of the index; nothing for a negative index.
  virtual void DoViewClick(QObject* sender, int viewIndex);
  virtual bool GetAllowViewClick() const;
  // The bound UI of the view shown; none here.
  virtual QWidget* GetCurrentView() const { return nullptr; }
  // The bound UI of a view; none here.
  virtual QWidget* GetViewByIndex(int index) const { return nullptr; }
  virtual void SelectView(int index) {}
  // Frees the business objects; screens then make their search, view
  // service and bound view service.
  virtual void SetupBusinessObjects();

  // The form owns the service until FreeBusinessObjects.
  void SetBindToViewService(std::unique_ptr<TQorViewListViewService> service);
  TQorViewListViewService* BindToViewService() const { return FBindToViewService.get(); }
  // Empties the rules of the view service and of the bound service.
  void InvalidateViewServices();
  // Every grid in control's tree over a rules data source loses it.
  static void ClearBRInGrids(QWidget* control);
  // Starts an insert in both services.
  void actNewExecute();
  bool Filling() const { return FFilling; }

  void DoFilter() override;
  void FirstPage() override;
  void LastPage() override;
  void NextPage() override;
  void PriorPage() override;
  void SortData() override;
  void FillList() override;
  void DisplayData() override;
  void DisplayDetail() override;
  void BindToBusinessRules() override;
  void SyncBoundViewService() override;
  void AfterInternalApplyUpdates() override;
  void AfterInternalCancelUpdates() override;
  void SaveBeforeToolWindowOpen() override;
  void ReloadAfterToolWindowUpdate() override;
  void ValidateData() override;
  void FreeBusinessObjects() override;

 private:
  // The bound service's insert flag and row follow the view service's.
  void FollowViewService();
  void BindBoundRules();

  std::unique_ptr<TQorViewListViewService> FBindToViewService;
  bool FFilling = false;
};
