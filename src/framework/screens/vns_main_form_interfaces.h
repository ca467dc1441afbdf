#pragma once

#include <QTreeWidget>
#include <string>

#include "ground/values/qor_params.h"
#include "framework/screens/business_rollup_form.h"

class TCustomQvTaxbillParcelOwner;

// The product main window as the task forms of every subsystem see it: their context, the
// tool-window contract and the screen switches.
class IVNSMainForm : public IQORBusinessRollupFormContext {
 public:
  virtual void SaveBeforeToolWindowOpen() = 0;
  virtual void ReloadAfterToolWindowUpdate(int reloadKind) = 0;
  // The tax bills of the parcel for a season and year (either may be blank).
  virtual void SwitchToTaxBillViewFormWithPeriod(const std::string& parcelNumber, const std::string& season,
                                                 const std::string& year) = 0;
  virtual void SwitchToView(int viewIndex) = 0;
  virtual void SwitchToDenialsViewForm(const std::string& parcelNumber) = 0;
  virtual void SwitchToTaxBillViewForm(const std::string& parcelNumber) = 0;
  // The parcel screen for the number (showing it when it is the first row).
  virtual void SwitchToMasterParcelForm(const std::string& parcelNumber) = 0;
  // The receipts of the parcel and period, with no date limits.
  virtual void SwitchToReceiptViewForm(const std::string& parcelNumber, const std::string& taxPeriod) = 0;
  // Opens a task form (or, as a tool, a modal tool window) by registered class name.
  virtual void LoadFormClassName(const std::string& className, bool asTool, bool keepQuickSearch) = 0;
  // Backs the open database up into the folder (a time-stamped ".fbk" file)
  // with the comment.
  virtual void UnattendedBackup(const std::string& folder, const std::string& comment) = 0;
};

// A product task form: the main window hands itself over when it loads one.
class IVNSMainFormClient {
 public:
  virtual ~IVNSMainFormClient() = default;
  virtual IVNSMainForm* GetVNSMainForm() const = 0;
  virtual void SetVNSMainForm(IVNSMainForm* mainForm) = 0;
};

// A form opened with parameters ("parcelnbr" and a parcel number): the main
// window hands them over right after creating it.
class IQORParamsForm {
 public:
  virtual ~IQORParamsForm() = default;
  virtual void SetQORParams(const QORStringParams& params) = 0;
};

// A hosted form that switches its view when the View list is clicked.
class IVNSViewClickForm {
 public:
  virtual ~IVNSViewClickForm() = default;
  virtual void DoViewClick(IVNSMainForm& mainForm, int viewIndex) = 0;
  // Whether the View list offers the view to the user; every view by default.
  virtual bool ViewPermitted(int viewIndex) const { return true; }
};

// The parcel screen as the main window asks it.
class IVNSMasterParcelForm {
 public:
  virtual ~IVNSMasterParcelForm() = default;
  // The selected row's parcel number (at most 25 characters); empty without one.
  virtual std::string GetSelectedParcel() const = 0;
  virtual int GetListViewCount() const = 0;
  virtual void SetListViewIndex(int index) = 0;
  virtual void ViewClick(int viewIndex) = 0;
};

// The tax-bill quick search, run again on request.
class IQVTaxBillSearchForm {
 public:
  virtual ~IQVTaxBillSearchForm() = default;
  virtual void FilterWithFocus() = 0;
};

// The tax-bill screen, filtered to one bill and showing it on request.
class IQVTaxBillFocusForm {
 public:
  virtual ~IQVTaxBillFocusForm() = default;
  virtual void SetBillToFilter(int taxBillId) = 0;
  virtual void ViewClick() = 0;
};

// A screen with a selected tax bill, as the tools that work on one (the
// payoff calculator) read it.
class IQVSelectedTaxBillForm {
 public:
  virtual ~IQVSelectedTaxBillForm() = default;
  // The selected bill as a QV_TAXBILL_PARCEL_OWNERS row, kept by the screen;
  // nullptr when no bill is selected.
  virtual const TCustomQvTaxbillParcelOwner* GetSelectedTaxBill() const = 0;
};
