#pragma once

#include <string>

#include "importexport/rules/settlement/settlement_export.h"
#include "framework/screens/child_form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Folder Not Found": the archive's folder is missing; the user creates it,
// changes it or cancels.
class TQVFolderNotFoundForm : public TVNSSecondaryForm {
 public:
  explicit TQVFolderNotFoundForm(const std::string& folder, QWidget* parent = nullptr);

  TFolderNotFoundChoice Choice() const { return FChoice; }
  // OK is accepted only from "Create It" or "Change It".
  void done(int result) override;

  QLabel* lblFolder;
  QPushButton* btnCreateIt;
  QPushButton* btnChangeIt;
  QPushButton* btnCancel;

 private:
  TFolderNotFoundChoice FChoice = TFolderNotFoundChoice::Cancel;
};

// "Change Folder Location": a new folder for the archive, stored as the
// settlement folder when "Update Preferences" stays checked.
class TQVChangeFolderForm : public TVNSSecondaryForm {
 public:
  explicit TQVChangeFolderForm(const std::string& folder, QWidget* parent = nullptr);

  // The typed folder, ending in a separator.
  std::string Folder() const;
  // OK needs a folder name.
  void done(int result) override;

  QLineEdit* edtDirectory;
  QPushButton* btnBrowse;
  QCheckBox* chkUpdatePreferences;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};

// "Create Settlement Files - Finished": the archive's path, and a button that
// opens its folder.
class TQVCreateSettlementDoneForm : public TVNSSecondaryForm {
 public:
  explicit TQVCreateSettlementDoneForm(const std::string& path, QWidget* parent = nullptr);

  QLineEdit* edtPath;
  QPushButton* btnClose;
  QPushButton* btnGoToFiles;
};

TFolderNotFoundChoice ShowFolderNotFoundForm(const std::string& folder);
// True with the new folder (ending in a separator) on OK; folder unchanged otherwise.
bool ShowChangeFolderForm(std::string& folder);
void ShowCreateSettlementDoneForm(const std::string& path);
