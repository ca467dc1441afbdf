#pragma once

#include <QPointer>
#include <memory>
#include <string>

#include "ground/values/persistent.h"
#include "ui/widgets/forms/secondary_form.h"

class QPushButton;
class TQORChildForm;
class TQorGradient;
class IQorDefaultFilterParams;

// Sits beside a hosted task form, builds its filter from its own controls
// and hands it over.
class TQORQuickSearchForm : public TQorSecondaryForm {
  Q_OBJECT

 public:
  explicit TQORQuickSearchForm(QWidget* parent = nullptr);

  // Raises EAssertionFailed "Related form for <class> not set" without one.
  virtual void Validate();
  // The WHERE condition of the criteria; "1=1" in the base.
  virtual void CreateSQL(std::string& sql) { sql = "1=1"; }

  void SetDisableButtons(bool value);
  bool DisableButtons() const { return FDisableButtons; }
  // Enables or disables every widget directly inside container.
  static void SetActive(QWidget* container, bool enabled);
  // Asks the related form to empty a list that no longer fits the criteria.
  void ClearRelatedFormListView();
  // "Advanced" is enabled while its filter is installed; otherwise disabled,
  // its tooltip saying why.
  void OfferAdvanced(bool installed);

  TQORChildForm* RelatedForm() const;
  void SetRelatedForm(TQORChildForm* form);

  std::string Title;
  TQorGradient* QuickSearchGradient = nullptr;
  TQorGradient* QuickSearchFooterGradient = nullptr;
  QWidget* Panel17 = nullptr;
  QPushButton* btnSearch = nullptr;
  QPushButton* btnAdvanced = nullptr;

 protected:
  void FormCreate();
  // Validates; screens add the search itself.
  virtual void btnSearchClick();

 private:
  QPointer<TQORChildForm> FRelatedForm;
  bool FDisableButtons = false;
};

// The tooltip of "Advanced" while no parcel filter is installed.
inline constexpr const char* AdvancedFiltersUnavailable = "Advanced filters are not available yet.";

// What a product quick search offers its task form.
class IVNSFilterCriteria {
 public:
  virtual ~IVNSFilterCriteria() = default;
  virtual void CreateSQL(std::string& sql) = 0;
  virtual void ClearFilterParameters() = 0;
  virtual void SetFilterParameters(const IQorDefaultFilterParams& params) = 0;
  virtual std::string GetFilterParameter(const std::string& name) = 0;
};

// A borderless quick search whose filter parameters are its published
// properties (each screen's quick search publishes one per parameter).
class TVNSQuickSearchForm : public TQORQuickSearchForm, public TPersistent {
  Q_OBJECT

 public:
  explicit TVNSQuickSearchForm(QWidget* parent = nullptr);

  // The property's value as text. Raises EAssertionFailed "Unknown filter
  // parameter <name>" for a name the form does not publish.
  std::string GetFilterParameter(const std::string& name) const;
  // Each parameter, in order, sets the property of its name (case ignored);
  // a value that does not convert raises from the property's setter.
  void SetFilterParameters(const IQorDefaultFilterParams& params);
};
