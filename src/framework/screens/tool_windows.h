#pragma once

#include "ui/widgets/forms/secondary_form.h"

class QLabel;
class QProgressBar;
class QPushButton;
class IQorToolWindowHost;

// A modal tool over the main window's hosted task form: the form saves its
// pending work when the tool opens and reloads when a tool that changed its
// data (ReloadNeeded) goes. Whoever opens it frees it once it is closed.
class TQorToolWindowForm : public TQorSecondaryForm {
 public:
  explicit TQorToolWindowForm(QWidget* parent = nullptr);
  ~TQorToolWindowForm() override;

  bool ReloadNeeded = false;
  QPushButton* btnClose;
  // Where the tool puts its controls.
  QWidget* pnlClient;

 protected:
  IQorToolWindowHost* FMainWindow = nullptr;
};

// The product's tool window, showing its class name.
class TVNSToolWindowForm : public TQorToolWindowForm {
 public:
  explicit TVNSToolWindowForm(const QString& className, QWidget* parent = nullptr);
  QLabel* lblDisplayClassName;
};

// "Progress" of a run of steps: the caller steps it and polls Cancelled.
class TQorProgressForm : public TQorSecondaryForm {
 public:
  explicit TQorProgressForm(QWidget* parent = nullptr);

  // The bar runs over to - from steps and shows the first.
  void InitStatus(int from, int to);
  // One step forward.
  void UpdateStatus();
  // The step text followed by " (text)" unless text is empty.
  void SetSubMsg(const QString& text);
  bool Cancelled() const { return FCancelled; }

  QLabel* ProgressLabel;
  QProgressBar* ProgressBar;
  QPushButton* CancelButton;

 private:
  void ShowStep(const QString& subMessage);
  bool FCancelled = false;
};
