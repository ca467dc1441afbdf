#pragma once

#include <QColor>
#include <QLineEdit>
#include <string>

class QFocusEvent;
class QToolButton;
class TFocusVisit;

enum TQORAlignment { taRight, taLeft };

// Whether a focus change takes the focus to another control of the window,
// rather than to a pop-up or another window.
bool IsControlFocusChange(const QFocusEvent* event);

// Places a pop-up below the anchor, or above it when it would pass the bottom
// of the work area, within the work area of the anchor's own screen; aligned
// to the anchor's right edge when alignRight.
void PlacePopup(QWidget* anchor, QWidget* popup, bool alignRight);

// Whether the edit's text still fits `maxLength` (0: no limit) when `typed`
// replaces its selection.
bool TypingFitsLength(const QLineEdit* edit, int maxLength, const QString& typed);
// "This box takes at most <maxLength> characters."
std::string LengthRefusalWords(int maxLength);

// An edit with a button at its right edge that opens a pop-up, the base of
// the money and date edits. Enter and leave are reported only for moves
// between controls of a window (see TFocusVisit).
//
// MaxLength limits what the user types or pastes, never a text the program sets (the
// edit's own line-edit limit stays off, since it would cut such texts); a key
// or a paste beyond it is refused whole, with words.
class TQorComboEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(int maxLength READ MaxLength WRITE SetMaxLength)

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

  // 0: no limit.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int value) { FMaxLength = value; }
  // Whether the text still fits when `typed` replaces the selection.
  bool TypingFits(const QString& typed) const;
  // Whether a change by the user that gives `result` fits MaxLength.
  bool ChangeFits(const QString& result) const;
  // "This box takes at most <MaxLength> characters."
  std::string LengthRefusal() const;
  // The text before the user's typing or pasting since the focus came (the
  // text itself when nothing was typed): what a refused text gives way to.
  QString TextBeforeTyping() const { return FTyped ? FTextBeforeTyping : text(); }

 signals:
  void OnButtonClick();
  void OnEnter();
  void OnExit();

 protected:
  // The button's click: OnButtonClick, then the pop-up of the subclass.
  virtual void ButtonClick();
  // The text now shown counts as not typed (entering and leaving do this).
  void ForgetTyping() { FTyped = false; }
  // Whether typing and pasting stop at MaxLength (with words); an edit that
  // reads its whole text when the focus leaves judges the length there.
  virtual bool LimitsTyping() const { return true; }
  virtual void DoEnter();
  virtual void DoExit();
  // The size that shows `widestText` whole beside a shown button: the
  // minimum size of an edit whose texts have a known widest form.
  QSize MinimumSizeShowing(const QString& widestText) const;

  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Alt+Down clicks a shown button; typing past MaxLength is refused.
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceButton();

  QToolButton* FButton;
  TFocusVisit* FVisit;
  int FMaxLength = 0;
  QString FShownText, FPriorText, FTextBeforeTyping;
  bool FTyped = false;
};
