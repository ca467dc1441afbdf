#pragma once

#include <functional>
#include <string>

#include "admin/rules/backup_container.h"
#include "admin/rules/backup_data.h"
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
  bool Running() const { return FRunning; }
  void OKButtonClick();
  // Not while a backup or restore runs.
  void reject() override;

  QLabel* lblBackupFileName;
  QLineEdit* edtBackupFileName;
  QToolButton* btnBrowse;
  QProgressBar* WaitingGradient;
  // The step of the run, under the bar.
  QLabel* lblProgress;
  QPushButton* OKButton;
  QPushButton* CancelButton;

  // Where the volumes go; tests put a fake drive here.
  TBackupMedium* Medium;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool InsertAnotherDisk() override;
  bool InsertNextDisk(int volume) override;
  void BrowseClick();
  void UpdateOK();
  // Widens the path's edit to its text.
  void FitPath();
  // The job on a worker thread while the window stays alive, its steps on
  // the bar; false when it failed (the error shown).
  bool Run(const std::function<void(const TBackupProgress& progress)>& job);
  // Step and percent as the worker reports them.
  void ShowProgress(const std::string& step, int percent);
  // A question of the worker's, asked on this window's thread.
  bool AskOnWindowThread(const std::function<bool()>& ask);

  static constexpr int MinimumPathWidth = 360;

  bool FBackup = false;
  bool FRunning = false;
  std::string FDatabaseName;
  TBackupMedium FDrive;
};
