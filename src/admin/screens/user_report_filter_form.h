#pragma once

#include <string>
#include <vector>

#include "framework/screens/small_dialogs.h"

class QCheckBox;
class QComboBox;

// "Report Filter" of the user rights report: the range of user codes (both
// boxes list the codes and take any text) and the two switches.
class TQorUserReportFilterForm : public TQorCustomDialogForm {
 public:
  explicit TQorUserReportFilterForm(const std::vector<std::string>& userCodes, QWidget* parent = nullptr);

  QComboBox* cbBeginUser;
  QComboBox* cbEndUser;
  QCheckBox* ckbPrintDetails;
  QCheckBox* ckbGroupBreakdown;
};

// Shows the filter; on OK the trimmed codes (empty: no bound) and the two
// switches come back and the answer is true.
bool ShowUserReportFilterForm(const std::vector<std::string>& userCodes, std::string& beginCode,
                              std::string& endCode, bool& groupBreakdown, bool& details);
