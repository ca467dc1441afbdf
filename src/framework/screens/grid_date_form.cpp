/*
 * Wraps the popup calendar in a modal dialog that edits a date held as text. ShowDateForm runs the
 * whole cycle: it loads the text, runs the dialog, and writes the calendar's display text back on
 * acceptance. The calendar's close-up callback accepts the dialog too, so a pick needs no press of
 * OK.
 */
#include "framework/screens/grid_date_form.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "foundation/services/files/local_clock.h"
#include "framework/screens/popup_calendar.h"
#include "framework/screens/small_dialogs.h"
#include "ground/values/text_basics.h"

TQORGridDateForm::TQORGridDateForm(QWidget* parent) : TQORCustomForm(parent) {
  FormCreate();
  setObjectName("TQORGridDateForm");
  setWindowTitle("Select Date to use");
  auto* layout = new QVBoxLayout(this);
  pnlMain = new QFrame(this);
  pnlMain->setObjectName("pnlMain");
  auto* panel = new QVBoxLayout(pnlMain);
  panel->setContentsMargins(0, 0, 0, 0);
  Calendar = new TQORFormPopupCalendar(pnlMain);
  panel->addWidget(Calendar);
  layout->addWidget(pnlMain, 1);
  layout->addLayout(NewOKCancelRow(*this, btnOK, btnCancel));
  // The calendar is a child widget below this form and is destroyed with it, so the captured
  // pointer needs no disconnecting.
  Calendar->OnCloseUp = [this] { OnDateClick(); };
  Calendar->Calendar->setFocus();
}

void TQORGridDateForm::LoadDate(const std::string& text) {
  // A blank date shows the current date, which OK then takes.
  if (Trim(text).empty())
    Calendar->SetCalendarDate(foundation_clock::LocalNow());
  else
    Calendar->SetDisplayDate(text);
}

void TQORGridDateForm::OnDateClick() {
  accept();
}

void TQORGridDateForm::SaveDate(std::string& text) const {
  text = Calendar->GetDisplayDate();
}

bool ShowDateForm(std::string& dateText) {
  TQORGridDateForm form;
  form.LoadDate(dateText);
  if (form.exec() != QDialog::Accepted) return false;
  form.SaveDate(dateText);
  return true;
}
