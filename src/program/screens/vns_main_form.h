#pragma once

#include <memory>
#include <string>

#include "framework/screens/qor_main_form.h"

class TVNSDataModule;

// The suite's main window: creates the data module around each open tax
// database, shows the system alert, keeps the SQL-script runner for system
// administrators and backs the database up unattended.
class TVNSMainForm : public TQORMainForm {
 public:
  explicit TVNSMainForm(QWidget* parent = nullptr);
  ~TVNSMainForm() override;

  bool CanRunSQLScript() override;
  // Backs the open alias up into Folder (time-stamped file) or the archive
  // service's default file; an empty comment becomes "Automatic backup".
  void UnattendedBackup(const std::string& folder, const std::string& comment);
  // "vns/", the program's version as three numbers joined by "_", and "/".
  static std::string InLineHelpVerInfo();

  // The data module of the open database; nullptr when none.
  TVNSDataModule* DataModule() const { return FDataModule.get(); }

 protected:
  void InternalBeforeOpen() override;
  void InternalOpen() override;
  void InternalClose() override;
  void InternalShutDown() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FreeDataModule();

  std::unique_ptr<TVNSDataModule> FDataModule;
};

// The backup file of an unattended backup: the folder given (a trailing "/"
// added) with the alias name time-stamped and ".fbk", or DefaultFile when
// the trimmed folder is empty.
std::string UnattendedBackupFile(const std::string& folder, const std::string& aliasName,
                                 const std::string& defaultFile);
// The comment of an unattended backup: "Automatic backup" for a blank one.
std::string UnattendedBackupComment(const std::string& comment);
