#pragma once

#include <string>
#include <vector>

#include "framework/screens/small_dialogs.h"

class QLineEdit;

// "Group Configuration": a group's code and name, in add or modify mode. OK
// checks the code and keeps the dialog open with a message while it is wrong.
class TQorIbxAuthGroupForm : public TQorCustomDialogForm {
 public:
  TQorIbxAuthGroupForm(bool addMode, std::string programCode, std::vector<std::string> existingCodes,
                       QWidget* parent = nullptr);

  void done(int result) override;

  QLineEdit* GroupCodeEdit;
  QLineEdit* GroupNameEdit;

 private:
  bool FAddMode;
  std::string FProgramCode;
  std::vector<std::string> FExistingCodes;
};

// Shows the group dialog; on OK the code and the name (a blank one becomes
// the code) come back and the answer is true. ProgramCode is what new codes
// start with ("qv"); ExistingCodes the groups already there.
bool ShowGroupChangeForm(bool addMode, std::string& groupCode, std::string& groupName,
                         const std::string& programCode, const std::vector<std::string>& existingCodes);
