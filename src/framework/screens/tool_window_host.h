#pragma once

class QWidget;

// The main window as the tool windows and wizards see it: task forms save
// their pending edits before a tool opens, and reload what a tool changed
// once it closes. The application's main window registers itself.
class IQorToolWindowHost {
 public:
  virtual ~IQorToolWindowHost() = default;
  // The task form the window hosts; nullptr when none.
  virtual QWidget* HostedForm() const { return nullptr; }
  virtual void SaveBeforeToolWindowOpen() = 0;
  virtual void ReloadAfterToolWindowUpdate(int reloadKind) = 0;
};

// The registered main window; nullptr when none (dialogs opened without one).
IQorToolWindowHost* QorMainWindow();
void SetQorMainWindow(IQorToolWindowHost* host);
