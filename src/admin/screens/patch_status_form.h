/*
 * Declares one window that serves two callers: the patch code reports to it as IPatchStatus, and
 * the main form starts it as IQorUpdateFinder.
 */
#pragma once

#include <string>

#include <QDialog>

#include "admin/rules/patch_finder.h"
#include "framework/screens/qor_main_form_dialogs.h"

class QLabel;
class QProgressBar;
class QPushButton;

// "Downloading Patches": the update finder's status window, with Cancel.
class TQORPatchStatusForm : public QDialog, public IPatchStatus, public IQorUpdateFinder {
 public:
  explicit TQORPatchStatusForm(QWidget* parent = nullptr);

  QLabel* StatusLabel;
  QLabel* PctDoneLabel;
  QProgressBar* DownloadProgressBar;
  QPushButton* CancelButton;

  void SetStatus(const std::string& text) override;
  void SetProgressDisplay(bool on) override;
  void ShowProgress(int percent, std::int64_t received, std::int64_t total) override;
  bool Cancelled() override;

  std::string CheckForPatchHTTP() override;
  std::string SavePatchFile(const std::string& patchFileName) override;

 private:
  // Set by the Cancel button and never cleared, so a cancelled form stays cancelled.
  bool FCancelled = false;
  // While false, ShowProgress changes nothing.
  bool FProgressDisplay = false;
};
