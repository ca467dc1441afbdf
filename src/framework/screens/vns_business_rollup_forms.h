#pragma once

#include <functional>
#include <string>

#include "framework/screens/grid_rollup_form.h"
#include "framework/screens/vns_main_form_interfaces.h"

class IQorDefaultFilterParams;
class IVNSFilterCriteria;

// The product's list-and-detail task form: the main window's View list
// drives its view switch, and its filter parameters go to its linked quick
// search.
class TVNSBusinessRollupForm : public TQORBusinessRollupForm, public IVNSViewClickForm {
 public:
  // Sender and the view index picked in the main window's View list.
  using TViewClickEvent = std::function<void(QObject& sender, int viewIndex)>;

  explicit TVNSBusinessRollupForm(QWidget* owner = nullptr);

  // Set by the screens to their view switch.
  TViewClickEvent OnViewClick;
  // The main window treats an empty list as one row for view clicks.
  bool EmptyListView = false;

  // The graphs side list picked the graph of that index; nothing here.
  virtual void GraphSelected(int /*index*/) {}
  // The linked product quick search takes the parameters as its properties.
  virtual void SetFilterParameters(const IQorDefaultFilterParams& params);
  // The linked quick search's filter criteria; null when it offers none.
  IVNSFilterCriteria* GetFilterParamsInteface() const;
  // Filters by the linked product quick search without moving the focus.
  void FilterWithoutFocus();

  void DoViewClick(IVNSMainForm& mainForm, int viewIndex) override;
};

// The product's grid list-and-detail task form: the View list drives its
// view switch, and the main window hands itself over when it hosts it. Its
// modes are kept by the window handed over; until then it has no context and
// its display and navigation updates do nothing.
class TVNSDevExBusinessRollupForm : public TQORDevExBusinessRollupForm,
                                    public IVNSMainFormClient,
                                    public IVNSViewClickForm {
 public:
  using TViewClickEvent = TVNSBusinessRollupForm::TViewClickEvent;

  explicit TVNSDevExBusinessRollupForm(QWidget* owner = nullptr);

  TViewClickEvent OnViewClick;
  bool EmptyListView = false;

  virtual void GraphSelected(int /*index*/) {}
  virtual void SetFilterParameters(const IQorDefaultFilterParams& params);
  IVNSFilterCriteria* GetFilterParamsInteface() const;

  IVNSMainForm* GetVNSMainForm() const override { return FVNSMainForm; }
  // Keeps the main window and makes it the form's context.
  void SetVNSMainForm(IVNSMainForm* mainForm) override;
  void DoViewClick(IVNSMainForm& mainForm, int viewIndex) override;

 private:
  IVNSMainForm* FVNSMainForm = nullptr;
};

// The program's own task-form base.
class TQVBusinessRollupForm : public TVNSBusinessRollupForm {
 public:
  explicit TQVBusinessRollupForm(QWidget* owner = nullptr);

 protected:
  // The list shown again leaves no view picked in the main window.
  void RolloutExpand() override;
};
