#pragma once

#include <string>

#include "ui/widgets/forms/custom_form.h"

class QFrame;
class QPushButton;
class TQORFormPopupCalendar;

// The modal date picker of grid date cells.
class TQORGridDateForm : public TQORCustomForm {
 public:
  explicit TQORGridDateForm(QWidget* parent = nullptr);

  // A blank text shows the current date as the picked one.
  void LoadDate(const std::string& text);
  // The picked date; empty after Clear.
  void SaveDate(std::string& text) const;
  // A day click, Today or Clear ends the dialog with OK.
  void OnDateClick();

  QFrame* pnlMain;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  TQORFormPopupCalendar* Calendar;
};

// Shows the date picker on dateText; on OK dateText becomes the picked date
// (empty after Clear) and the answer is true. Cancel leaves it.
bool ShowDateForm(std::string& dateText);
