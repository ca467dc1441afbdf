#pragma once

#include <string>

#include "framework/screens/qor_main_form.h"

class QLabel;

// QV's window until the program's full main window arrives: the framework's
// main window with a line of status in its workspace.
class TQVMainWindow : public TQORMainForm {
 public:
  explicit TQVMainWindow(QWidget* parent = nullptr);

  void ShowStatus(const std::string& text);
  void SaveBeforeToolWindowOpen() override {}
  void ReloadAfterToolWindowUpdate(int) override {}

 protected:
  void InternalOpen() override;
  void InternalClose() override;

 private:
  QLabel* FStatus;
};
