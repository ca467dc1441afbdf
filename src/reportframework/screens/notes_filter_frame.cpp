/*
 * Builds a page of note filters and turns its controls into criteria lines, an SQL condition and
 * an English description. All of these outputs start from State, which reads the controls afresh
 * on each call, so they agree as long as no control changes in between. The permission function
 * CanViewSecuredNotes decides whether the secured choice is open to the user, and without the
 * right that choice is set to No. Construction creates the controls, loads the categories and then
 * applies the initial states.
 */
#include "reportframework/screens/notes_filter_frame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/controls/read_only_buttons.h"
#include "ui/controls/upper_case_input.h"
#include "foundation/services/security/permits.h"
#include "data/models/prefixed_tables/qv_notecategories.h"
#include "ui/widgets/latin1_text.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "data/storage/model_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

namespace {

// A group of Yes / No / Both buttons.
QGroupBox* YesNoBoth(QWidget* parent, const char* title, const char* name, TTestQorRadioButtonv3*& yes,
                     TTestQorRadioButtonv3*& no, TTestQorRadioButtonv3*& both) {
  // Each trio gets a group box of its own because radio buttons exclude one another within a
  // parent; in a shared parent, choosing an alert button would clear the secured one.
  auto* group = new QGroupBox(QString::fromLatin1(title), parent);
  auto* layout = new QHBoxLayout(group);
  // Holds the addresses of the caller's pointers, so the loop fills the frame's own fields in the
  // same order as the captions. The name "rbAlert" with caption "Yes" gives the object name
  // rbAlertYes.
  TTestQorRadioButtonv3** buttons[] = {&yes, &no, &both};
  const char* captions[] = {"Yes", "No", "Both"};
  for (int i = 0; i < 3; ++i) {
    *buttons[i] = new TTestQorRadioButtonv3(QString::fromLatin1(captions[i]), group);
    (*buttons[i])->setObjectName(QString::fromLatin1(name) + QString::fromLatin1(captions[i]));
    layout->addWidget(*buttons[i]);
  }
  return group;
}

// Anything other than a checked Yes or No reads as 'B', including a group where no button is
// checked yet.
char YesNoBothChoice(const TTestQorRadioButtonv3* yes, const TTestQorRadioButtonv3* no) {
  return yes->isChecked() ? 'Y' : no->isChecked() ? 'N' : 'B';
}

}  // namespace

// The permission function is set before the body runs, since SetInitialStates already calls it. It
// can be replaced later, but the buttons follow only after another call to EnableControls or one
// of the methods that call it.
TQVReportNotesFrame::TQVReportNotesFrame(QWidget* parent)
    : TQORFrame(parent), CanViewSecuredNotes(Permits_ViewSecuredNotes) {
  setObjectName(QStringLiteral("frameNotes"));
  frameNoteCat = new TQorListBoxFilterTopFrame(this);
  frameNoteCat->setObjectName(QStringLiteral("frameNoteCat"));
  frameNoteCat->rbAll->setText(QStringLiteral("All Note Categories"));
  frameNoteCat->rbSelected->setText(QStringLiteral("Selected Note Categories"));

  auto* contents = new QGroupBox(QStringLiteral("Note Contents"), this);
  auto* contentsLayout = new QGridLayout(contents);
  rbMatchAny = new TTestQorRadioButtonv3(QStringLiteral("Match Any"), contents);
  rbMatchAny->setObjectName(QStringLiteral("rbMatchAny"));
  rbMatchAll = new TTestQorRadioButtonv3(QStringLiteral("Match All"), contents);
  rbMatchAll->setObjectName(QStringLiteral("rbMatchAll"));
  contentsLayout->addWidget(rbMatchAny, 0, 0);
  contentsLayout->addWidget(rbMatchAll, 0, 1);
  for (int i = 0; i < 4; ++i) {
    edtNote[i] = new QLineEdit(contents);
    edtNote[i]->setObjectName(QStringLiteral("edtNote%1").arg(i + 1));
    // Places the edits two to a row under the match buttons: i = 3 goes to row 2, column 1 and is
    // named edtNote4.
    contentsLayout->addWidget(edtNote[i], 1 + i / 2, i % 2);
  }
  edtCreatedBy = new QLineEdit(this);
  edtCreatedBy->setObjectName(QStringLiteral("edtCreatedBy"));
  MakeUpperCaseInput(edtCreatedBy);
  auto* createdBy = new QLabel(QStringLiteral("Created &By:"), this);
  createdBy->setBuddy(edtCreatedBy);

  auto* apps = new QGroupBox(QStringLiteral("Application Source"), this);
  auto* appsLayout = new QHBoxLayout(apps);
  // ckbApp has four places and State reads four, so NoteSourceApps must have exactly four entries.
  // Box i stands for entry i, and their order must stay the same.
  for (size_t i = 0; i < NoteSourceApps.size(); ++i) {
    ckbApp[i] = new TTestQorCheckBoxv3(QString::fromLatin1(NoteSourceApps[i]), apps);
    ckbApp[i]->setObjectName(QStringLiteral("ckb") + QString::fromLatin1(NoteSourceApps[i]));
    appsLayout->addWidget(ckbApp[i]);
  }
  QGroupBox* alert = YesNoBoth(this, "Alert", "rbAlert", rbAlertYes, rbAlertNo, rbAlertBoth);
  QGroupBox* secured = YesNoBoth(this, "Secured", "rbSecured", rbSecuredYes, rbSecuredNo, rbSecuredBoth);

  auto* right = new QVBoxLayout;
  right->addWidget(contents);
  auto* userRow = new QHBoxLayout;
  userRow->addWidget(createdBy);
  userRow->addWidget(edtCreatedBy);
  right->addLayout(userRow);
  right->addWidget(apps);
  right->addWidget(alert);
  right->addWidget(secured);
  right->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(frameNoteCat, 1);
  layout->addLayout(right, 1);

  LoadListBoxes();
  SetInitialStates();
}

// Clears first, so it can be called again without doubling the entries. The page size is the
// largest 32-bit int and the condition holds for every row, so one query brings all categories.
// The category text serves as both key and shown value.
void TQVReportNotesFrame::LoadListBoxes() {
  frameNoteCat->Clear();
  TStorage& storage = *Storage();
  const TModelFrame frame(storage);
  TQvNotecategories* rows = storage.TQvNotecategories_ByCreateFirstPage(2147483647, "1=1", "notecategory");
  for (int i = 0; i < rows->Count(); ++i)
    frameNoteCat->AddItemValuePair(rows->GetItem(i)->GetNotecategory(), rows->GetItem(i)->GetNotecategory());
}

// Only opens or locks the three buttons; which of them is checked is decided by the callers.
void TQVReportNotesFrame::EnableControls() {
  const bool right = CanViewSecuredNotes();
  for (auto* button : {rbSecuredYes, rbSecuredNo, rbSecuredBoth}) button->setEnabled(right);
}

void TQVReportNotesFrame::SetInitialStates() {
  edtCreatedBy->clear();
  for (QLineEdit* edit : edtNote) edit->clear();
  rbMatchAny->setChecked(true);
  rbAlertBoth->setChecked(true);
  rbSecuredBoth->setChecked(true);
  frameNoteCat->SetInitialStates();
  for (auto* box : ckbApp) box->setChecked(true);
  // Has to follow the line that checks Both, since the last button checked in a group wins.
  // Without the right State then gives 'N' for Secured, and the locked buttons keep it so.
  if (!CanViewSecuredNotes()) rbSecuredNo->setChecked(true);
  EnableControls();
}

// Of the saved lines only NOTECATEGORIES_IN is read; note texts, creator, applications and alert
// stay as they are. The right is asked again here, so a user without it gets No whatever was
// checked before.
void TQVReportNotesFrame::SetSpecificControlsValues(const TStringList& lines) {
  if (!CanViewSecuredNotes()) rbSecuredNo->setChecked(true);
  frameNoteCat->SetSelectedKeyValues(lines.Values("NOTECATEGORIES_IN"));
  EnableControls();
}

TNotesState TQVReportNotesFrame::State() const {
  TNotesState state;
  const TStringList& keys = frameNoteCat->GetSelectedKeysList();
  for (int i = 0; i < keys.Count(); ++i) state.Categories.push_back(keys[i]);
  state.MatchAll = rbMatchAll->isChecked();
  // Position counts: Texts[0] belongs to edtNote1, and an edit left empty is still passed on as an
  // empty text.
  for (int i = 0; i < 4; ++i) state.Texts[i] = ToLatin1(edtNote[i]->text());
  state.CreatedBy = ToLatin1(edtCreatedBy->text());
  for (int i = 0; i < 4; ++i) state.Apps[i] = ckbApp[i]->isChecked();
  state.Alert = YesNoBothChoice(rbAlertYes, rbAlertNo);
  state.Secured = YesNoBothChoice(rbSecuredYes, rbSecuredNo);
  return state;
}

void TQVReportNotesFrame::GetSpecificControlsValues(TStringList& lines) {
  AddNotesLines(State(), lines);
}

std::string TQVReportNotesFrame::SourceAppsAre(const std::string& separator, const std::string& quote) const {
  // The leading :: picks the free function; without it the name would find this two-argument
  // member and the call would not compile.
  return ::SourceAppsAre(State(), separator, quote);
}

std::string TQVReportNotesFrame::GetSQL() const {
  return NotesSQL(State());
}

std::string TQVReportNotesFrame::EnglishSQL() const {
  return NotesEnglish(State());
}
