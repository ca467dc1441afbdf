#pragma once

#include <memory>
#include <string>

#include "admin/rules/report_panel_place.h"
#include "framework/screens/category_detail_form.h"

class TQORReportPreferences;
namespace db {
class Database;
}

// The connected tax database of the report pages; null while none is open.
db::Database* OpenTaxDatabase();
class TQORReportPreferencesFrame;

// A report page that shows its caption, with " for User: " and the database
// user when asked, as the dialog's caption while it is shown.
class TReportPrefsCaptionPanel : public TQorCategoryDetailPanelForm {
 protected:
  TReportPrefsCaptionPanel(const char* className, const char* caption, bool forUser);
  void SetupAsPreferenceForm() override;
  void hideEvent(QHideEvent* event) override;

  // The caption the dialog shows while the page is shown.
  std::string ShownCaption() const;

 private:
  std::string FCaption;
  bool FForUser;
  QString FDialogCaption;
  bool FCaptionSet = false;
};

// "Customize Reports Tab, Print Buttons, and Forms Print": the user's
// report assignments, saved on Apply.
class TQorReportPreferencesPanelForm : public TReportPrefsCaptionPanel, public IReportPanelPlace {
 public:
  // Over the program's options, or over the preferences given.
  explicit TQorReportPreferencesPanelForm(std::unique_ptr<TQORReportPreferences> preferences = nullptr);

  // App [Reports] ShowPrefForm, a rights module, and no system administrator.
  static bool Permits();

  void SetupAsPreferenceForm() override;
  bool SetFocustoFirstControl() override;
  void ApplyUpdates() override;

  TReportPanelPlace SavePlace() const override;
  void RestorePlace(const TReportPanelPlace& place) override;

  TQORReportPreferencesFrame* frameReportPref;
};

// The program's page: the tasks the user may open, and three tasks limited to
// the templates that print their form.
class TVNSReportPreferencesPanelForm : public TQorReportPreferencesPanelForm {
 public:
  explicit TVNSReportPreferencesPanelForm(std::unique_ptr<TQORReportPreferences> preferences = nullptr);
};
