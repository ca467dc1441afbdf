#pragma once

#include "ui/widgets/forms/secondary_form.h"
#include "reportframework/rules/report_progress.h"

class QLabel;
class QProgressBar;
class QPushButton;
class TQorGradient;

// The small window a report run shows while it counts and fetches: a
// heading, "Record:" with its counter, a bar and Cancel. It shows the state
// of its TReportProgress at every step and processes pending events there,
// which is how a click on Cancel reaches the run.
class TQorReportProgressForm : public TQorSecondaryForm, public TReportProgress {
  Q_OBJECT

 public:
  explicit TQorReportProgressForm(QWidget* parent = nullptr);
  ~TQorReportProgressForm() override;

  void ShowProgress() override;

  QWidget* DialogPanel;
  TQorGradient* DialogGradient;
  TQorGradient* DialogHeaderPanel;
  QLabel* DialogHeaderGradientLabel;
  QProgressBar* ProgressBar;
  QLabel* lblRecord;
  QLabel* lblCount;
  QLabel* lblMavrel;
  TQorGradient* pnlBottomGradient;
  QLabel* DialogFooterGradientLabel;
  QPushButton* CancelButton;
  QPushButton* OKButton;

 protected:
  void Refresh() override;
  // Escape is Cancel; the window stays until its caller frees it.
  void reject() override;

 private:
  // Shows the state without processing events.
  void ShowState();
};
