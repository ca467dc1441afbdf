#pragma once

#include <string>

#include "ui/widgets/forms/secondary_form.h"
#include "framework/screens/vns_main_form_interfaces.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TQORPathSelectFrame;

// "Optimize Data": backs the open database up into a chosen folder, then
// removes contacts no parcel uses, merges duplicate contacts and clears
// temporary data in one transaction.
class TVNSDatabaseCleanupForm : public TQorSecondaryForm, public IVNSMainFormClient {
 public:
  static constexpr const char* ClassName = "TVNSDatabaseCleanupForm";

  explicit TVNSDatabaseCleanupForm(QWidget* parent = nullptr);

  IVNSMainForm* GetVNSMainForm() const override { return FMainForm; }
  void SetVNSMainForm(IVNSMainForm* mainForm) override { FMainForm = mainForm; }

  // Shows the step and paints it at once.
  virtual void ProgressMsg(const std::string& text);
  // Checks the folder, backs up, cleans up and closes with OK; an error is
  // raised with nothing of the clean-up kept.
  void RunCleanup();

  TQORPathSelectFrame* frameBackupPath;
  QCheckBox* ckRemoveOrphans;
  QCheckBox* ckConsolidateDups;
  QCheckBox* ckClearTemp;
  QPushButton* OKButton;
  QPushButton* CancelButton;
  QLabel* pnlProgress;

 private:
  void SetControlsEnabled(bool enabled);

  IVNSMainForm* FMainForm = nullptr;
};

extern const char* const BackupFolderMissing;
