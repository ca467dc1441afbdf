#pragma once

#include <QColor>
#include <QLineEdit>

class QFocusEvent;
class QToolButton;

enum TQORAlignment { taRight, taLeft };

// Whether a focus change takes the focus to another control of the window,
// rather than to a pop-up or another window.
bool IsControlFocusChange(const QFocusEvent* event);

// Places a pop-up below the anchor, or above it when it would pass the bottom
// of the work area, within the work area of the anchor's own screen; aligned
// to the anchor's right edge when alignRight.
void PlacePopup(QWidget* anchor, QWidget* popup, bool alignRight);

// An edit with a button at its right edge that opens a pop-up, the base of
// the money and date edits. Enter and leave are reported only for moves
// between controls of a window.
class TQorComboEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TQorComboEdit(QWidget* parent = nullptr);

  // True gives the button 21 pixels, false hides it.
  bool ShowButton() const;
  void SetShowButton(bool value);
  QToolButton* Button() const { return FButton; }

  QColor DisabledColor() const;
  void SetDisabledColor(const QColor& color);
  QColor DisabledTextColor() const;
  void SetDisabledTextColor(const QColor& color);

  std::string Text() const;
  void SetText(const std::string& text);

 signals:
  void OnButtonClick();
  void OnEnter();
  void OnExit();

 protected:
  // The button's click: OnButtonClick, then the pop-up of the subclass.
  virtual void ButtonClick();
  virtual void DoEnter();
  virtual void DoExit();

  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Alt+Down clicks a shown button.
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceButton();

  QToolButton* FButton;
};
