#pragma once

#include <QFrame>
#include <QPointer>
#include <functional>

// A panel that hosts one form at a time, sized to its client area. The
// hosted form is not owned; a replaced one is hidden, not freed.
class TQorFormPanel : public QFrame {
 public:
  using TFormChanging = std::function<void(TQorFormPanel& sender, QWidget* oldForm, QWidget* newForm, bool& allow)>;
  using TFormChanged = std::function<void(TQorFormPanel& sender, QWidget* oldForm, QWidget* newForm)>;

  explicit TQorFormPanel(QWidget* parent = nullptr);

  void SetForm(QWidget* form);
  QWidget* Form() const { return FForm; }
  // The hosted form's own minimum, so that the window's layout makes room
  // for it instead of squeezing its rows.
  QSize minimumSizeHint() const override;

  TFormChanging OnFormChanging;
  TFormChanged OnFormChanged;

 protected:
  // A handler's exception goes to the application's handler; the change goes on.
  void DoFormChanging(QWidget* oldForm, QWidget* newForm, bool& allow);
  void DoFormChanged(QWidget* oldForm, QWidget* newForm);
  void resizeEvent(QResizeEvent* event) override;
  // Escape that the hosted form leaves unused ends here: it neither hides
  // the form nor closes the window around the panel.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPointer<QWidget> FForm;
};
