/*
 * Lets the user pick a date in a modal dialog and passes it in and out as text. The text is loaded
 * into the calendar before the dialog runs and read back only when it is accepted, which either
 * the OK button or the calendar's own close-up can do.
 */
#include "platform/ui/framework/grid_date_form.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "foundation/values/text_basics.h"
#include "platform/ui/framework/popup_calendar.h"

TQORGridDateForm::TQORGridDateForm(QWidget* parent) : TQORCustomForm(parent) {
  // Runs before the controls below exist, so it must not touch them.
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
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  Calendar->OnCloseUp = [this] { accept(); };
  // Key presses reach the inner calendar as soon as the dialog opens.
  Calendar->Calendar->setFocus();
}

void TQORGridDateForm::LoadDate(const std::string& text) {
  Calendar->SetDisplayDate(text);
}

void TQORGridDateForm::SaveDate(std::string& text) const {
  text = Calendar->GetDisplayDate();
}

bool ShowDateForm(std::string& dateText) {
  TQORGridDateForm form;
  form.LoadDate(dateText);
  // On cancel the caller's dateText stays as it was.
  if (form.exec() != QDialog::Accepted) return false;
  form.SaveDate(dateText);
  return true;
}
