#pragma once

#include <memory>
#include <string>

#include "ui/controls/combo_edit.h"
#include "ground/values/tdatetime.h"

class TQORPopupCalendar;
struct TRefusalInWords;

// The date edit: loosely typed dates ("1.5.07", "jan 5 07", "1/5") become
// the short date when the focus leaves; a text that is no date shows its
// message and keeps the focus, the text the edit had before the typing put
// back. Dates 0 and the null date show as
// an empty text. The button (or Alt+Down) opens the pop-up calendar; a day
// or Clear picked there that changes the text gives textEdited, as typing,
// pasting and deleting do, so every road marks a change alike. A date
// shown when the focus arrives is selected, however it came (a click
// included), so that a typed date replaces it. A date a clerk types lies
// within IsTypedDateInRange; a date the program set stands as it is (its
// time of day included) while its text is unchanged. Until the clerk has
// answered the refusal of a text the focus left with, the edit has no date
// to give: a click that took the focus away reads the refusal, not the date
// put back.
class TQORCustomCalendarEdit : public TQorComboEdit {
  Q_OBJECT

 public:
  explicit TQORCustomCalendarEdit(QWidget* parent = nullptr);

  // The typed text as a short date, with this year for a missing year.
  // False, with the text unchanged and the message, for a text that is no date.
  bool IsValidDate(const std::string& text, std::string& newText, std::string& errorMessage) const;
  // Empty for a blank text, else the short date; raises std::runtime_error
  // with the message for a text that is no date.
  std::string GetCalendarDate() const;
  // 0 for a blank text, the date set while its text stands; raises as
  // GetCalendarDate.
  TDateTime GetDate() const;
  // Empty for 0 and the null date.
  void SetDate(TDateTime value);

  TQORPopupCalendar* Popup() const { return FPopup; }
  // Opens the calendar on the edit's date (refused, with the message, when
  // the text is no date).
  void PopupDropDown();

  // Room for a whole short date beside the button.
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void ButtonClick() override;
  void DoEnter() override;
  void DoExit() override;
  virtual void PopupCloseUp(bool accepted);

 private:
  bool ShowsSetDate() const;
  // Raises the refusal still to be answered, which its reader then tells.
  void CheckRefusal() const;

  TQORPopupCalendar* FPopup;
  QString FSetText;
  TDateTime FSetDate = 0;
  std::shared_ptr<TRefusalInWords> FRefusal;
};

class TQORCalendarEdit : public TQORCustomCalendarEdit {
  Q_OBJECT

 public:
  using TQORCustomCalendarEdit::TQORCustomCalendarEdit;
};
