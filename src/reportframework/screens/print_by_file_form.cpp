/*
 * Takes a file name and the place of the parcel number in each line, shows sample lines for that
 * choice, and on OK has the key lists load the file. Edits to the settings lead to
 * RefreshSampleLines, while OKClick runs the load, during which the key lists call back into
 * LoadProgress. ShowParcelPrintByFileForm ties this together: it registers the progress callback,
 * fills the edits, runs the dialog and reads the settings back. The key lists hold the loaded keys
 * and sample lines; the form keeps only a pointer to them.
 */
#include "reportframework/screens/print_by_file_form.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/small_dialogs.h"
#include "ground/values/number_texts.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/parcel_key_lists.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Used when an edit holds no usable number; they match the texts the constructor puts in edtBeg
// and edtEnd.
constexpr int DefaultBeginning = 1;
constexpr int DefaultLength = 18;

// Parses into 64 bits first, so that a number too large for an int is turned down before the cast
// instead of being cut. An empty edit or 3000000000 gives the fallback. No step range is applied
// here: a typed 500 comes back as 500.
int NumberIn(const QLineEdit* edit, int fallback) {
  int64_t value = 0;
  return TryParseInteger(Trim(ToLatin1(edit->text())), value) && value >= INT32_MIN && value <= INT32_MAX
             ? static_cast<int>(value)
             : fallback;
}

}  // namespace

TVNSPrintByFileForm::TVNSPrintByFileForm(IParcelKeyLists* lists, QWidget* parent)
    : TVNSSecondaryForm(parent), FLists(lists) {
  FormCreate();
  setObjectName(QStringLiteral("VNSPrintByFileForm"));
  setWindowTitle(QStringLiteral("Print by File"));
  lblFileName = new QLabel(QStringLiteral("Control File Name:"), this);
  edtFileName = new QLineEdit(this);
  edtFileName->setObjectName(QStringLiteral("edtFileName"));
  edtFileName->setMinimumWidth(320);
  lblFileName->setBuddy(edtFileName);
  btnBrowse = new QPushButton(QStringLiteral("&Browse"), this);
  btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
  btnBrowse->setAutoDefault(false);
  lblPosition = new QLabel(QStringLiteral("Position of Parcel Numbers in File"), this);
  lblBegin = new QLabel(QStringLiteral("Beginning:"), this);
  edtBeg = new QLineEdit(QStringLiteral("1"), this);
  edtBeg->setObjectName(QStringLiteral("edtBeg"));
  lblBegin->setBuddy(edtBeg);
  lblLength = new QLabel(QStringLiteral("Length:"), this);
  edtEnd = new QLineEdit(QStringLiteral("18"), this);
  edtEnd->setObjectName(QStringLiteral("edtEnd"));
  lblLength->setBuddy(edtEnd);
  // The arrow keys of both edits pass through eventFilter, which tells the two apart by pointer.
  for (QLineEdit* edit : {edtBeg, edtEnd}) {
    edit->setMaximumWidth(60);
    edit->installEventFilter(this);
  }
  lbData = new QLabel(QStringLiteral("Ascii File Data:"), this);
  cbData = new TQORComboBox(this);
  cbData->setObjectName(QStringLiteral("cbData"));
  cbData->setMinimumWidth(320);
  lbData->setBuddy(cbData);
  lblRecord = new QLabel(QStringLiteral("Record:"), this);
  lblRecord->setObjectName(QStringLiteral("lblRecord"));
  prbRecord = new QProgressBar(this);
  prbRecord->setObjectName(QStringLiteral("prbRecord"));
  prbRecord->setVisible(false);
  TOKCancelRowOptions row;
  row.OkCaption = "&OK";
  row.CancelCaption = "&Cancel";
  // OK goes to OKClick and not straight to accept, because a load that adds no keys may leave the
  // dialog open.
  row.OnOk = [this] { OKClick(); };
  QHBoxLayout* buttons = NewOKCancelRow(*this, btnOK, btnCancel, row);
  btnCancel->setAutoDefault(false);

  auto* grid = new QGridLayout;
  grid->addWidget(lblFileName, 0, 0);
  grid->addWidget(edtFileName, 0, 1, 1, 3);
  grid->addWidget(btnBrowse, 0, 4);
  grid->addWidget(lblPosition, 1, 0, 1, 5);
  grid->addWidget(lblBegin, 2, 0);
  grid->addWidget(edtBeg, 2, 1);
  grid->addWidget(lblLength, 2, 2);
  grid->addWidget(edtEnd, 2, 3);
  grid->addWidget(lbData, 3, 0);
  grid->addWidget(cbData, 3, 1, 1, 4);
  grid->addWidget(lblRecord, 4, 0);
  grid->addWidget(prbRecord, 4, 1, 1, 4);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  // The file name waits for the end of editing, so a half-typed path is not looked up. The two
  // numbers refresh on each text change, which includes the setText done by the arrow keys.
  connect(edtFileName, &QLineEdit::editingFinished, this, [this] { RefreshSampleLines(); });
  connect(edtBeg, &QLineEdit::textChanged, this, [this] { RefreshSampleLines(); });
  connect(edtEnd, &QLineEdit::textChanged, this, [this] { RefreshSampleLines(); });
  // The combo only displays the sample, so a line picked from it is dropped again when the list
  // closes.
  connect(cbData, &TQorKeyValueComboBase::OnCloseUp, this, [this] { cbData->setCurrentIndex(-1); });
  connect(btnBrowse, &QPushButton::clicked, this, [this] { BrowseClick(); });
}

int TVNSPrintByFileForm::Beginning() const {
  return NumberIn(edtBeg, DefaultBeginning);
}

int TVNSPrintByFileForm::Length() const {
  return NumberIn(edtEnd, DefaultLength);
}

bool TVNSPrintByFileForm::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == edtBeg || watched == edtEnd) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      auto* edit = static_cast<QLineEdit*>(watched);
      const bool beginning = edit == edtBeg;
      const int low = beginning ? 1 : 12;
      const int high = beginning ? 200 : 30;
      // Steps from the parsed number and then clamps, which also pulls a typed value into range. A
      // beginning of 500 goes with Down to 499 and is clamped to 200; an empty length counts as
      // 18, so Up gives 19.
      const int value = std::clamp((beginning ? Beginning() : Length()) + (key == Qt::Key_Up ? 1 : -1), low, high);
      edit->setText(QString::number(value));
      // The key is used up here and does not reach the edit.
      return true;
    }
  }
  return TVNSSecondaryForm::eventFilter(watched, event);
}

void TVNSPrintByFileForm::RefreshSampleLines() {
  const std::string fileName = Trim(ToLatin1(edtFileName->text()));
  // With no name, no such file or no key lists, the earlier sample stays in the combo.
  if (fileName.empty() || !QFileInfo::exists(ToQString(fileName)) || FLists == nullptr) return;
  // The key lists must build the partial lines for the current settings before PartialLines is
  // read.
  FLists->LoadPartialLineList(Beginning(), Length(), fileName);
  const TStringList& lines = FLists->PartialLines();
  cbData->clear();
  for (int i = 0; i < lines.Count(); ++i) cbData->AddItem(lines[i]);
  cbData->setCurrentIndex(lines.Count() > 0 ? 0 : -1);
  // The combo takes the button colour when there is no sample line to show.
  cbData->setBackgroundRole(lines.Count() > 0 ? QPalette::Base : QPalette::Button);
}

void TVNSPrintByFileForm::BrowseClick() {
  const QString name = QFileDialog::getOpenFileName(
      this, QString(), edtFileName->text(),
      QStringLiteral("Text Files (*.txt);;Printer Files (*.prn);;Comma Separated Values (*.csv);;All Files (*)"));
  // A cancelled file dialog gives an empty name and changes nothing.
  if (name.isEmpty()) return;
  edtFileName->setText(name);
  // setText does not emit editingFinished, so the sample has to be refreshed by hand.
  RefreshSampleLines();
  edtFileName->setFocus();
}

void TVNSPrintByFileForm::LoadProgress(int64_t linesRead, int64_t linesInFile) {
  prbRecord->setVisible(true);
  // A line count of zero is not passed on, since a progress bar with both limits at 0 turns into a
  // busy indicator.
  if (linesInFile > 0) prbRecord->setMaximum(static_cast<int>(linesInFile));
  // QProgressBar ignores a value beyond its maximum, so the count is capped to let the bar reach
  // its end.
  prbRecord->setValue(std::min<int64_t>(linesRead, prbRecord->maximum()));
  lblRecord->setText(QStringLiteral("Record:  %1 of %2").arg(linesRead).arg(linesInFile));
  // The load runs inside OKClick without returning to the event loop, so the form must be painted
  // at once for the progress to show.
  repaint();
}

void TVNSPrintByFileForm::EnableSetUp(bool enabled) {
  for (QWidget* control : std::initializer_list<QWidget*>{edtFileName, btnBrowse, edtBeg, edtEnd, btnOK, btnCancel})
    control->setEnabled(enabled);
}

void TVNSPrintByFileForm::OKClick() {
  const int beginning = Beginning();
  const int length = Length();
  if (FLists == nullptr) {
    accept();
    return;
  }
  // The settings stay locked while the load runs; they are unlocked if it throws or if the clerk
  // chooses to change them.
  EnableSetUp(false);
  {
    // The inner block ends the hourglass before the question below can appear.
    const THourglassScope hourglass;
    try {
      FLists->LoadFromFile(beginning, length, Trim(ToLatin1(edtFileName->text())));
    } catch (...) {
      EnableSetUp(true);
      throw;
    }
  }
  // Yes puts the form back to its state before the load and keeps it open. No falls through to
  // accept, so the dialog can answer true with no keys added.
  if (FLists->KeysAddedCount() == 0 &&
      MsgDlg("No valid parcels were found in the file used for printing.  Do you wish to change the ascii file setup?",
             mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes) {
    EnableSetUp(true);
    lblRecord->setText(QString());
    prbRecord->setValue(0);
    prbRecord->setVisible(false);
    edtFileName->setFocus();
    return;
  }
  accept();
}

bool ShowParcelPrintByFileForm(IParcelKeyLists& lists, std::string& fileName, int& beginning, int& length) {
  TVNSPrintByFileForm form(&lists);
  lists.SetLoadProgress([&form](int64_t read, int64_t inFile) { form.LoadProgress(read, inFile); });
  // The callback holds a reference to the local form, so it must be removed on each way out,
  // exceptions included. Being declared after the form, this guard is destroyed before it.
  struct TProgressOff {
    IParcelKeyLists& Lists;
    ~TProgressOff() { Lists.SetLoadProgress(nullptr); }
  } progressOff{lists};
  form.edtFileName->setText(ToQString(fileName));
  form.edtBeg->setText(QString::number(beginning));
  form.edtEnd->setText(QString::number(length));
  const bool ok = form.exec() == QDialog::Accepted;
  fileName = ToLatin1(form.edtFileName->text());
  beginning = form.Beginning();
  length = form.Length();
  return ok;
}
