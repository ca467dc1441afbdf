#pragma once

#include <QDialog>
#include <QEvent>

// The title a window's title bar shows: its own title, then a dash and
// the application's display name, as the platform adds them.
QString TitleBarText(const QWidget* window);

// The base of every window: its design size is its minimum size, its
// start-up and update actions run once, from the event loop, after the form
// has been created and shown, Enter on a focused push button presses it, and
// Tab into a group of radio buttons stops at the chosen one.
class TQORCustomForm : public QDialog {
 public:
  // The event a form posts to itself when it is created.
  static const QEvent::Type FormCreatedEvent;

  explicit TQORCustomForm(QWidget* parent = nullptr);

  // Places the form against control (the parent when none is given): flags 1
  // left of it, 4 right of it, 2 top edges aligned, 8 bottom edges aligned.
  // The form stays on the control's screen.
  void AlignAgainst(int flags, QWidget* control = nullptr);

  // Runs the form's update handler.
  void FormUpdateUIAction();
  void FormStartupAction();

 protected:
  // Posts the form-created event; derived forms call it when they are built.
  void FormCreate();
  // Run once, after the form is first shown.
  virtual void FormStartupActionExecute() {}
  // Enables and disables the form's controls.
  virtual void FormUpdateUI() {}

  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // A window is widened for its title before it first shows.
  void setVisible(bool visible) override;
  // A form placed inside another window leaves Escape to its host instead
  // of hiding itself.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void PostFormCreated();

  bool FCreatedPosted = false;
  bool FStartWhenShown = false;
  bool FStartedUp = false;
  bool FDesignSizeFixed = false;
};
