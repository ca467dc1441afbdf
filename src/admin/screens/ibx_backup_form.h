#pragma once

#include <string>

#include "admin/rules/backup_container.h"
#include "ui/widgets/forms/secondary_form.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// "Backup Data" with a tax database open, "Restore Data" without: the open
// database packed into a ".bck" container that may span removable disks, or
// a database restored from one into the data folder.
class TQorIbxBackupForm : public TQorSecondaryForm, private TBackupPrompts {
 public:
  explicit TQorIbxBackupForm(QWidget* parent = nullptr);

  bool BackupMode() const { return FBackup; }
  void OKButtonClick();

  QLabel* lblBackupFileName;
  QLineEdit* edtBackupFileName;
  QToolButton* btnBrowse;
  QProgressBar* WaitingGradient;
  QPushButton* OKButton;
  QPushButton* CancelButton;

  // Where the volumes go; tests put a fake drive here.
  TBackupMedium* Medium;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool InsertAnotherDisk() override;
  bool InsertNextDisk(int volume) override;
  void BrowseClick();
  void UpdateOK();
  // Widens the path's edit to its text.
  void FitPath();
  // The run with the moving bar; false when it failed (the error shown).
  bool Run(const std::function<void()>& job);

  static constexpr int MinimumPathWidth = 360;

  bool FBackup = false;
  std::string FDatabaseName;
  TBackupMedium FDrive;
};
