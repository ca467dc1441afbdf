#pragma once

#include <QLabel>
#include <QLineEdit>
#include <string>

#include "ui/widgets/metadata/archive_form.h"

// "Backup": backs the opener's alias up on a worker thread to the file
// shown, with the comment given.
class TQorMavrelMetadataBackupForm : public TQorArchiveForm {
 public:
  explicit TQorMavrelMetadataBackupForm(QWidget* parent = nullptr);

  // Set by the opener before the dialog is shown.
  std::string AliasName;
  std::string ServerName;
  std::string UserName;
  std::string Password;

 protected:
  void FormStartupActionExecute() override;
  void ThreadTerminate(TQorArchiveThread& thread) override;

 private:
  void OKButtonClick();

  QLabel* Label1;
  QLineEdit* BackupCommentEdit;
  QLabel* AliasBackupLabel;
  QLabel* FileLocationLabel;
  QLabel* Label2;
  QLineEdit* BackupLocationEdit;

  static constexpr int MinimumPathWidth = 420;
};

inline constexpr const char* BackupFinishedMessage = "The backup for the selected database has been finished.";
inline constexpr const char* BackupNotMadeMessage =
    "Unable to backup the database.  Please make sure that you have rights to the backup directory and check the "
    "backup path in preferences, or call technical support.";
