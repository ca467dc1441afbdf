/*
 * A date edit with a drop-down calendar that works from two sources: the text shown and the date
 * last given to SetDate. While the text is still the one SetDate wrote, it is taken as valid
 * without a check. Typing or picking another date ends that, and the text then has to pass
 * IsValidDate. On leaving, a good date is rewritten in its checked form; a bad one is replaced by
 * the earlier text and leaves a refusal, which the getters throw until it is answered.
 */
#include "ui/controls/calendar_edit.h"

#include <QTimer>
#include <QToolButton>
#include <stdexcept>

#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/date_texts.h"
#include "ground/values/text_basics.h"
#include "ui/controls/calendar_month.h"
#include "ui/controls/popup_calendar.h"
#include "ui/widgets/entry_refusal.h"
#include "ui/widgets/latin1_text.h"

namespace {

void ShowDateError(const std::string& message) { MsgDlg(message, mtError, {mbOK}, 0); }

}  // namespace

TQORCustomCalendarEdit::TQORCustomCalendarEdit(QWidget* parent)
    : TQorComboEdit(parent), FPopup(new TQORPopupCalendar(this)) {
  setObjectName("QORCalendarEdit");
  Button()->setText(QString(QChar(0x25BE)));
  connect(FPopup, &TQORPopupCalendar::CloseUp, this, &TQORCustomCalendarEdit::PopupCloseUp);
  // Qt sends textEdited for typing but not for setText, so SetDate does not wipe its own
  // remembered text.
  connect(this, &QLineEdit::textEdited, this, [this] { FSetText.clear(); });
}

bool TQORCustomCalendarEdit::IsValidDate(const std::string& text, std::string& newText,
                                         std::string& errorMessage) const {
  return NormalizeTypedDate(text, CurrentYear(), newText, errorMessage);
}

void TQORCustomCalendarEdit::CheckRefusal() const {
  if (!FRefusal || FRefusal->Answered) return;
  // Marked before the throw, as nothing after it would run.
  FRefusal->Told = true;
  throw std::runtime_error(FRefusal->Message);
}

std::string TQORCustomCalendarEdit::GetCalendarDate() const {
  CheckRefusal();
  const std::string text = Text();
  if (Trim(text).empty()) return "";
  if (ShowsSetDate()) return text;
  std::string newText, message;
  if (!IsValidDate(text, newText, message)) throw std::runtime_error(message);
  return newText;
}

TDateTime TQORCustomCalendarEdit::GetDate() const {
  CheckRefusal();
  // The date goes back as it was set, so nothing that its text leaves out is lost.
  if (ShowsSetDate()) return FSetDate;
  const std::string date = GetCalendarDate();
  return date.empty() ? 0 : StringtoDate(date);
}

void TQORCustomCalendarEdit::SetDate(TDateTime value) {
  // A date set by the program ends a pending refusal, so the getters work again.
  FRefusal.reset();
  SetText(DateToString(value));
  // Read back from the edit, so that ShowsSetDate compares with the text as the edit really holds
  // it.
  FSetText = text();
  FSetDate = FSetText.isEmpty() ? 0 : value;
}

bool TQORCustomCalendarEdit::ShowsSetDate() const {
  return !FSetText.isEmpty() && text() == FSetText;
}

void TQORCustomCalendarEdit::DoEnter() {
  // After a click has placed the caret.
  if (!Trim(Text()).empty())
    QTimer::singleShot(0, this, [this] {
      // This runs after the current event, when the focus may already be elsewhere.
      if (hasFocus()) selectAll();
    });
  TQorComboEdit::DoEnter();
}

void TQORCustomCalendarEdit::DoExit() {
  // A cleared edit still reports its exit, so that "no date" is written back.
  if (Trim(Text()).empty() || ShowsSetDate()) {
    TQorComboEdit::DoExit();
    return;
  }
  std::string newText, message;
  if (IsValidDate(Text(), newText, message)) {
    SetText(newText);
    TQorComboEdit::DoExit();
    return;
  }
  // The date the edit had when the focus came stays, never a blank one saved in its place.
  setText(TextBeforeTyping());
  // The base DoExit is not called on this way out, so a refused date is not reported as an exit.
  ForgetTyping();
  // The focus is back before the message shows, as after any refusal.
  FRefusal = RefuseInWords(this, message);
}

void TQORCustomCalendarEdit::ButtonClick() {
  TQorComboEdit::ButtonClick();
  PopupDropDown();
}

void TQORCustomCalendarEdit::PopupDropDown() {
  if (isReadOnly() || !isEnabled() || FPopup->isVisible()) return;
  // Stays empty for a blank edit, which still opens the calendar; a text that is no date shows the
  // error instead.
  std::string value;
  if (ShowsSetDate()) {
    value = Text();
  } else if (!Trim(Text()).empty()) {
    std::string message;
    if (!IsValidDate(Text(), value, message)) {
      ShowDateError(message);
      return;
    }
  }
  FPopup->SetValue(value);
  // Sized first, so that the popup is placed by its final size.
  FPopup->adjustSize();
  PlacePopup(this, FPopup, false);
  FPopup->show();
  FPopup->Calendar()->setFocus(Qt::PopupFocusReason);
}

void TQORCustomCalendarEdit::PopupCloseUp(bool accepted) {
  if (accepted) {
    const QString picked = ToQString(TextAfterCalendar(FPopup->GetValue()));
    // A date picked is a clerk's change, as typed text is: the same notice.
    if (picked != text()) {
      // setText sends no textEdited, so it is sent by hand; this also clears FSetText, and the
      // picked date counts as typed.
      setText(picked);
      emit textEdited(picked);
    }
  }
  setFocus(Qt::PopupFocusReason);
  if (!Trim(Text()).empty()) selectAll();
}

QSize TQORCustomCalendarEdit::minimumSizeHint() const { return MinimumSizeShowing(QStringLiteral("88/88/8888")); }

QSize TQORCustomCalendarEdit::sizeHint() const { return TQorComboEdit::sizeHint().expandedTo(minimumSizeHint()); }
