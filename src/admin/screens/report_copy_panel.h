#pragma once

#include <map>
#include <string>

#include "admin/rules/report_setup_copy.h"
#include "admin/screens/report_preferences_panel.h"
#include "framework/screens/ui_frame.h"

class QPushButton;
class QTreeWidget;
class TTestQORComboBox;

// Two users and their report set-ups side by side; "Copy" replaces the
// second user's set-up with the first's at once.
class TQorSysPrefReportCopyFrame : public TQORUIFrame {
 public:
  explicit TQorSysPrefReportCopyFrame(QWidget* parent = nullptr);

  // Both user combos: every user but the restricted accounts.
  void LoadUsers();
  void cbCopyFromUserNameCloseUp();
  void cbCopyToUserNameCloseUp();
  // Checks, confirms, copies and shows the result.
  void btnCopyClick();
  void UpdateCopyButton();

  TTestQORComboBox* cbCopyFromUserName;
  TTestQORComboBox* cbCopyToUserName;
  QTreeWidget* lvCopyFromUserReports;
  QTreeWidget* lvCopyToUserReports;
  QPushButton* btnCopy;

 private:
  // Reads the user's set-up into the list view.
  TReportSetup ListUser(const TTestQORComboBox* combo, QTreeWidget* list);
  std::string FromUser() const;
  std::string ToUser() const;

  std::map<std::string, std::string> FClassCaptions;
  TReportSetup FFromSetup;
};

// "Copy Reports To Another User" (right QV_copyrpt_setup).
class TQorSysPrefReportCopyForm : public TReportPrefsCaptionPanel {
 public:
  TQorSysPrefReportCopyForm();
  static bool Permits();
  bool SetFocustoFirstControl() override;

  TQorSysPrefReportCopyFrame* frameReportCopy;
};
