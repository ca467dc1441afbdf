#pragma once

#include "framework/screens/category_detail_form.h"

// "System Preferences": the tree of App section "SystemPrefs" with Apply,
// the "Metadata" branch collapsed and the others open. Apply gives a report
// panel (IReportPanelPlace) back its place after making it anew.
class TQVSystemPreferencesForm : public TQorCategoryDetailForm {
 public:
  explicit TQVSystemPreferencesForm(QWidget* parent = nullptr);
  void btnApplyClick() override;
};

// "User Preferences": the tree of App section "Preferences Classes", no Apply.
class TQVPreferencesForm : public TQorPreferencesForm {
 public:
  explicit TQVPreferencesForm(QWidget* parent = nullptr);
};
