/*
 * Collects a date range, a choice of activity types and two user names, and hands them on as one
 * TActivityTypesState. State takes the snapshot from the controls; the criteria lines and the
 * search criteria are both made from it, so they agree. The radio buttons lead to rbDataClick,
 * which enables the list and clears its selection, so a type has to be selected after its button
 * is checked.
 */
#include "reportframework/screens/report_actv_types_frame.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "ui/controls/calendar_edit.h"
#include "ui/controls/read_only_buttons.h"
#include "ground/values/date_texts.h"
#include "ground/values/tdatetime.h"
#include "ui/widgets/latin1_text.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

namespace {

QLineEdit* UserEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  // textEdited comes from typing and not from setText, so this handler does not call itself.
  // setText moves the cursor to the end, hence the saved position: typing x after the A of AB
  // gives AXB with the cursor still behind the X.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const int position = edit->cursorPosition();
    edit->setText(text.toUpper());
    edit->setCursorPosition(position);
  });
  return edit;
}

}  // namespace

TVNSReportActvTypesFrame::TVNSReportActvTypesFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameActvTypes"));
  edtBeginLastEditDate = new TQORCalendarEdit(this);
  edtBeginLastEditDate->setObjectName(QStringLiteral("edtBeginLastEditDate"));
  edtEndLastEditDate = new TQORCalendarEdit(this);
  edtEndLastEditDate->setObjectName(QStringLiteral("edtEndLastEditDate"));
  rbAny = new TTestQorRadioButtonv3(QStringLiteral("All Activity Types"), this);
  rbAny->setObjectName(QStringLiteral("rbAny"));
  rbThisData = new TTestQorRadioButtonv3(QStringLiteral("Selected Activities"), this);
  rbThisData->setObjectName(QStringLiteral("rbThisData"));
  lbEdits = new QListWidget(this);
  lbEdits->setObjectName(QStringLiteral("lbEdits"));
  // In this mode a plain click turns a row on or off without releasing the others.
  lbEdits->setSelectionMode(QAbstractItemView::MultiSelection);
  edtUser1 = UserEdit(this, "edtUser1");
  edtUser2 = UserEdit(this, "edtUser2");
  rbAny->setChecked(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Beginning"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Ending"), this), 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Date Range:"), this), 1, 0);
  grid->addWidget(edtBeginLastEditDate, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("to"), this), 1, 2);
  grid->addWidget(edtEndLastEditDate, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Activity Type:"), this), 2, 0);
  grid->addWidget(rbAny, 2, 1);
  grid->addWidget(rbThisData, 2, 3);
  grid->addWidget(lbEdits, 3, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("User Name:"), this), 4, 0);
  grid->addWidget(edtUser1, 4, 1);
  grid->addWidget(new QLabel(QStringLiteral("- or - "), this), 4, 2);
  grid->addWidget(edtUser2, 4, 3);
  grid->setColumnStretch(4, 1);

  for (TTestQorRadioButtonv3* button : {rbAny, rbThisData})
    QObject::connect(button, &QRadioButton::toggled, this, [this](bool on) {
      // Switching toggles both buttons; reacting to the one turned on gives a single call per
      // change.
      if (on) rbDataClick();
    });
  edtEndLastEditDate->installEventFilter(this);
  LoadListBox();
  // rbAny was checked before the signals were connected, so the matching state of the list has to
  // be set here.
  rbDataClick();
}

bool TVNSReportActvTypesFrame::eventFilter(QObject* watched, QEvent* event) {
  // Entering an empty ending date copies the beginning date, which makes a one-day range. The text
  // is selected so that typing replaces it, and a date already entered is not touched.
  if (watched == edtEndLastEditDate && event->type() == QEvent::FocusIn &&
      edtEndLastEditDate->text().trimmed().isEmpty()) {
    edtEndLastEditDate->setText(edtBeginLastEditDate->text());
    edtEndLastEditDate->selectAll();
  }
  return TQORFrame::eventFilter(watched, event);
}

void TVNSReportActvTypesFrame::LoadListBox() {
  lbEdits->clear();
  // Only the captions go into the list; State later reports the choices by caption too.
  for (const auto& [caption, code] : ActivityTypeChoices()) lbEdits->addItem(ToQString(caption));
}

void TVNSReportActvTypesFrame::rbDataClick() {
  lbEdits->setEnabled(rbThisData->isChecked());
  // The selection is dropped for either button, so going back to "Selected Activities" starts with
  // nothing chosen.
  lbEdits->clearSelection();
}

void TVNSReportActvTypesFrame::SetInitialStates() {
  LoadListBox();
  edtBeginLastEditDate->clear();
  edtEndLastEditDate->clear();
  edtUser1->clear();
  edtUser2->clear();
  rbAny->setChecked(true);
  // If rbAny was already checked, setChecked emits no signal, so the list is reset explicitly.
  rbDataClick();
  // This must come last, because the steps before it would wipe the dates and the selection it
  // sets.
  SetDefaultSplitDates();
}

void TVNSReportActvTypesFrame::SetDefaultSplitDates() {
  // The constructor does not call this, so DefaultSplitDates takes effect at the next
  // SetInitialStates or direct call.
  if (!DefaultSplitDates || Storage() == nullptr) return;
  const QList<QListWidgetItem*> found = lbEdits->findItems(QStringLiteral("Split Date"), Qt::MatchExactly);
  // Without an entry of exactly this caption, the dates and buttons keep their values.
  if (found.isEmpty()) return;
  // The button comes first: turning it on runs rbDataClick, which would clear a selection made
  // earlier.
  rbThisData->setChecked(true);
  found.first()->setSelected(true);
  lbEdits->scrollToItem(found.first(), QAbstractItemView::PositionAtTop);
  // The year is taken from the storage's date, not the workstation's clock, and the range runs
  // from its first day to its last.
  const int year = DecodeDate(Storage()->CurrentDate()).year;
  edtBeginLastEditDate->setText(ToQString(DateToString(EncodeDate(year, 1, 1))));
  edtEndLastEditDate->setText(ToQString(DateToString(EncodeDate(year, 12, 31))));
}

TActivityTypesState TVNSReportActvTypesFrame::State() const {
  TActivityTypesState state;
  state.BeginDate = ToLatin1(edtBeginLastEditDate->text());
  state.EndDate = ToLatin1(edtEndLastEditDate->text());
  state.AllTypes = rbAny->isChecked();
  for (int i = 0; i < lbEdits->count(); ++i) {
    state.ListedCaptions.push_back(ToLatin1(lbEdits->item(i)->text()));
    // SelectedCaptions is a subset of ListedCaptions in the same list order; back() is the caption
    // just added.
    if (lbEdits->item(i)->isSelected()) state.SelectedCaptions.push_back(state.ListedCaptions.back());
  }
  state.User1 = ToLatin1(edtUser1->text());
  state.User2 = ToLatin1(edtUser2->text());
  return state;
}

void TVNSReportActvTypesFrame::GetSpecificControlsValues(TStringList& lines) const {
  AddActivityTypesLines(State(), lines);
}

void TVNSReportActvTypesFrame::AssignSearchCriteriaInfo(TParcelSearchCriteria& criteria) const {
  AssignActivityTypesCriteria(State(), criteria);
}
