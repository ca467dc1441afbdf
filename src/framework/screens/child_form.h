#pragma once

#include <QPointer>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ground/values/qor_params.h"
#include "ui/widgets/forms/secondary_form.h"

class QAction;
class TQORQuickSearchForm;
class TQorGradient;
class TQorSetControlEditMode;

// The named values a main window hands a new child form as its starting
// filter (a parcel number, a tax year, ...).
class IQorDefaultFilterParams {
 public:
  virtual ~IQorDefaultFilterParams() = default;
  virtual int Count() const = 0;
  virtual std::string Name(int index) const = 0;
  virtual std::string Value(int index) const = 0;
};

// The parameters the main window opens a screen with, as filter parameters.
class TQorParamListFilterParams : public IQorDefaultFilterParams {
 public:
  explicit TQorParamListFilterParams(const QORStringParams& params) {
    for (int i = 0; params && i < params->GetCount(); ++i)
      FPairs.emplace_back(params->GetName(i), params->GetValueFromIndex(i));
  }
  int Count() const override { return static_cast<int>(FPairs.size()); }
  std::string Name(int index) const override { return FPairs[index].first; }
  std::string Value(int index) const override { return FPairs[index].second; }

 private:
  std::vector<std::pair<std::string, std::string>> FPairs;
};

// A form the main window hosts in its workspace or opens as a tool window:
// linked to a quick-search form, given default filter parameters when it is
// created, and carrying the edit-mode setter of the task forms.
class TQORChildForm : public TQorSecondaryForm {
  Q_OBJECT

 public:
  // Created after its quick search: the quick search and the parameters are
  // in place before the form's creation (FormCreate, then the derived
  // forms' constructors) runs.
  explicit TQORChildForm(QWidget* owner = nullptr, TQORQuickSearchForm* quickSearchForm = nullptr,
                         std::shared_ptr<IQorDefaultFilterParams> defaultFilterParams = nullptr);
  ~TQORChildForm() override;

  // Links both ways: the child's quick search, and the quick search's related form.
  virtual void SetQuickSearchForm(TQORQuickSearchForm* form);
  TQORQuickSearchForm* QuickSearchForm() const;
  const std::string& QuickSearchClassName() const { return FQuickSearchClassName; }
  // The quick-search class a form class wants; none in the base.
  virtual std::string QSFormClassName() const { return ""; }

  std::shared_ptr<IQorDefaultFilterParams> GetDefaultFilterParams() const { return FDefaultFilterParams; }
  void SetDefaultFilterParams(std::shared_ptr<IQorDefaultFilterParams> params) {
    FDefaultFilterParams = std::move(params);
  }

  // A tool-window border when value, none otherwise.
  void SetShowAsToolWindow(bool value);
  bool ShowAsToolWindow() const { return FShowAsToolWindow; }

  TQorSetControlEditMode& EditModeSetter() const { return *FEditModeSetter; }
  // Empties a stale list of the form after its quick-search criteria
  // changed; the list forms do, the base has none.
  virtual void ClearListForNewCriteria() {}

  TQorGradient* FormGradient = nullptr;
  // Applies the colour map's standard colours; run each time the form shows.
  QAction* FormSetColorAction = nullptr;

 protected:
  void FormSetColorActionExecute();
  // The secondary form's creation, no minimum size, the edit-mode setter.
  void FormCreate();
  void FormDestroy();
  // Run each time the form is shown, after the colour map's standard
  // colours were applied.
  virtual void FormShow() {}
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<TQorSetControlEditMode> FEditModeSetter;
  std::shared_ptr<IQorDefaultFilterParams> FDefaultFilterParams;
  QPointer<TQORQuickSearchForm> FQuickSearchForm;
  std::string FQuickSearchClassName;
  bool FShowAsToolWindow = false;
};

// Product bases without behaviour of their own.
class TVNSSecondaryForm : public TQorSecondaryForm {
  Q_OBJECT

 public:
  using TQorSecondaryForm::TQorSecondaryForm;
};

class TVNSChildForm : public TQORChildForm {
  Q_OBJECT

 public:
  using TQORChildForm::TQORChildForm;
};

// The program's child-form base: it fills the main window's workspace
// panel (its parent) unless shown as a tool window, and is freed when closed.
class TQVChildForm : public TVNSChildForm {
  Q_OBJECT

 public:
  explicit TQVChildForm(QWidget* owner = nullptr, TQORQuickSearchForm* quickSearchForm = nullptr,
                        std::shared_ptr<IQorDefaultFilterParams> defaultFilterParams = nullptr);

  // The client size of the panel that hosts the form (its parent); the
  // form's own size when it has no parent.
  void CalcSizeOfForm(int& width, int& height) const;
  void FitToHostPanel();

  TQorGradient* ChildFormGradient = nullptr;

 protected:
  void FormShow() override;
};
