#pragma once

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <string>

#include "foundation/services/metadata/archive_threads.h"
#include "ui/widgets/forms/gradients.h"
#include "ui/widgets/forms/secondary_form.h"

// What the backup and restore dialogs share: the title header, the body
// where each puts its controls, the waiting gradient, the OK and Cancel
// footer, and the one worker thread a dialog runs. While the thread runs
// the dialog cannot be closed.
class TQorArchiveForm : public TQorSecondaryForm {
 public:
  explicit TQorArchiveForm(QWidget* parent = nullptr);
  ~TQorArchiveForm() override;

  bool ThreadRunning() const { return FThread && !FThread->Finished(); }
  void reject() override;

 protected:
  QVBoxLayout* Body() const { return FBody; }
  // Starts the waiting gradient and keeps the thread the dialog runs.
  void StartThread(const std::function<std::unique_ptr<TQorArchiveThread>()>& makeThread);
  // Main thread, when the thread has ended.
  virtual void ThreadTerminate(TQorArchiveThread& thread) = 0;
  // Once the thread has ended: stops the gradient, shows the finished message,
  // or the failure message when the thread failed with an error message,
  // and closes the dialog with OK.
  void EndThread(const TQorArchiveThread& thread, const std::string& finishedMessage,
                 const std::string& failureMessage);
  // Shows an error the dialog's work raised.
  static void ShowError(const std::exception& error);
  // The control, given its object name.
  template <class Control>
  static Control* Named(Control* control, const char* name) {
    control->setObjectName(name);
    return control;
  }

  QLabel* lblMavrel;
  TQorWaitingGradient* ProgressGradient;
  TQorGradient* pnlBottomGradient;
  QPushButton* OKButton;
  QPushButton* CancelButton;

 private:
  QVBoxLayout* FBody;
  std::unique_ptr<TQorArchiveThread> FThread;
};

// The program's title without the word "Mavrel".
std::string ProductTitle();
