// The two pages of the TIFA and district import wizard.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "importexport/screens/tifa_import_form.h"
#include "importexport/screens/zip_extract_frame.h"
#include "ui/controls/combo_typing_limit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"

namespace {

// Hands back the same pointer with its own type, so creating, naming and storing a control fit in
// one statement without a cast. The name must be Latin-1 text.
template <class TControl>
TControl* TifaNamed(TControl* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// With editable false the user can only pick from the list; with true free text is possible too,
// so code that reads such a box must expect text that matches no item.
TQORTestCustomComboBox* TifaCombo(QWidget* parent, const char* name, bool editable) {
  auto* combo = TifaNamed(new TQORTestCustomComboBox(parent), name);
  combo->setEditable(editable);
  return combo;
}

// A whole-number box, or with letters a workbook column box (upper case).
// A column letter of a delimited file.
QLineEdit* TifaLetterEdit(QWidget* parent, const char* name) {
  auto* edit = TifaNamed(new QLineEdit(parent), name);
  edit->setMaximumWidth(60);
  // Three letters are enough for the last column of an Excel sheet, XFD.
  edit->setMaxLength(3);
  // textEdited comes only from the user's typing, so the setText inside does not call this handler
  // again. Text set by code raises no such signal and is therefore not turned to upper case here.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    // Typing b after A gives "Ab", which is replaced by "AB". The comparison matters because
    // setText moves the cursor to the end: without it, each correction in the middle of a text
    // already in upper case would throw the cursor back.
    if (text != text.toUpper()) edit->setText(text.toUpper());
  });
  return edit;
}

// A position or a length in a fixed-width record: 0 to 99999.
TQORTestCurrencyEditv3* TifaPositionEdit(QWidget* parent, const char* name) {
  TQORTestCurrencyEditv3* edit = NewCountEdit(parent, name, 5);
  edit->setMaximumWidth(60);
  // Only the switch for the lower limit is set here; the limit itself is the one the control
  // already holds. The upper limit needs both its value and its switch.
  edit->SetHasMinValue(true);
  edit->SetMaxValue(99999);
  edit->SetHasMaxValue(true);
  return edit;
}

}  // namespace

// Creates and arranges the controls of the first page but connects no signals, and it adds no
// items to cbTemplate, cbCode or cbTaxUnit. The member pointers are valid only after this has run,
// together with the two builders it calls for the inner groups.
void TJXTIFAImportform::BuildSetupPage() {
  tsImportSetup = AddPage("tsImportSetup", QStringLiteral("Import Setup"));
  frameZipExtract = new TVNSZipExtractFrame(tsImportSetup);

  grpTemplate = TifaNamed(new QGroupBox(QStringLiteral("File Layout Template"), tsImportSetup), "grpTemplate");
  cbTemplate = TifaCombo(grpTemplate, "cbTemplate", true);
  btnSaveTemplate = TifaNamed(new QPushButton(QStringLiteral("&Save Template"), grpTemplate), "btnSaveTemplate");
  btnDeleteTemplate = TifaNamed(new QPushButton(QStringLiteral("&Delete Template"), grpTemplate), "btnDeleteTemplate");
  // A layout constructed with a widget is installed on it at once. The rows made without a parent,
  // such as codeTypeRow, belong to nobody until addLayout hands them to an outer layout.
  auto* templateRow = new QHBoxLayout(grpTemplate);
  templateRow->addWidget(cbTemplate, 1);
  templateRow->addWidget(btnSaveTemplate);
  templateRow->addWidget(btnDeleteTemplate);

  auto* codeTypeRow = new QHBoxLayout;
  // This box stands outside pnlLayout, so collecting the panel's contents does not reach it.
  // SaveTemplateLines writes its key as a line of its own, and ChooseTemplate restores it before
  // the panel.
  cbImportCodeType = TifaCombo(tsImportSetup, "cbImportCodeType", false);
  // The first text is what the user sees, the second the key that code works with. The keys end up
  // in saved templates, and ChooseTemplate falls back on PARCELTIFA, so changing one here would
  // leave stored templates pointing at nothing.
  cbImportCodeType->AddItemValuePair("Parcel Districts", "PARCELDISTRICT");
  cbImportCodeType->AddItemValuePair("Parcel TIFAs", "PARCELTIFA");
  auto* codeTypeLabel = new QLabel(QStringLiteral("Import Code T&ype"), tsImportSetup);
  codeTypeLabel->setBuddy(cbImportCodeType);
  codeTypeRow->addWidget(codeTypeLabel);
  codeTypeRow->addWidget(cbImportCodeType, 1);

  // What a template keeps: the file type, the positions, the code and the unit.
  pnlLayout = TifaNamed(new QWidget(tsImportSetup), "pnlLayout");
  auto* layoutColumn = new QVBoxLayout(pnlLayout);
  // Without this the nested panel would add its own margin, and its boxes would be indented
  // against the template box above.
  layoutColumn->setContentsMargins(0, 0, 0, 0);
  cbFileType = TifaCombo(pnlLayout, "cbFileType", true);
  cbFileType->AddItemValuePair("Comma Separated", "COMMA");
  cbFileType->AddItemValuePair("Excel", "EXCEL");
  cbFileType->AddItemValuePair("Fixed Length", "FIXED");
  cbFileType->AddItemValuePair("Tab Separated", "TAB");
  LimitComboTyping(cbFileType, 4);
  auto* fileTypeRow = new QHBoxLayout;
  auto* fileTypeLabel = new QLabel(QStringLiteral("Import F&ile Type:"), pnlLayout);
  fileTypeLabel->setBuddy(cbFileType);
  fileTypeRow->addWidget(fileTypeLabel);
  fileTypeRow->addWidget(cbFileType, 1);
  layoutColumn->addLayout(fileTypeRow);
  // Each builder must run before the line after it, because it is what creates the group box that
  // is then added to the column.
  BuildPositions(pnlLayout);
  layoutColumn->addWidget(grpPositions);
  BuildCodeSource(pnlLayout);
  layoutColumn->addWidget(grpCodeSource);
  auto* other = TifaNamed(new QGroupBox(QStringLiteral("Other"), pnlLayout), "grpOther");
  cbTaxUnit = TifaCombo(other, "cbTaxUnit", true);
  auto* otherRow = new QHBoxLayout(other);
  auto* unitLabel = new QLabel(QStringLiteral("Tax &Unit:"), other);
  unitLabel->setBuddy(cbTaxUnit);
  otherRow->addWidget(unitLabel);
  otherRow->addWidget(cbTaxUnit, 1);
  layoutColumn->addWidget(other);
  // Takes up the spare height, so the groups stay together at the top when the window grows.
  layoutColumn->addStretch(1);

  auto* right = new QVBoxLayout;
  right->addWidget(grpTemplate);
  right->addLayout(codeTypeRow);
  right->addWidget(pnlLayout, 1);
  auto* page = new QHBoxLayout(tsImportSetup);
  // Equal stretch factors share spare width evenly between the file list on the left and the
  // settings on the right.
  page->addWidget(frameZipExtract, 1);
  page->addLayout(right, 1);

  // Keyboard order: the files, the template, then the layout top to bottom.
  QWidget::setTabOrder(frameZipExtract->cbSelectAll, cbTemplate);
  // Each call puts its second widget directly after its first, so the pairs have to follow one
  // another like links. A control inserted into the page needs both neighbouring links changed.
  QWidget::setTabOrder(cbTemplate, btnSaveTemplate);
  QWidget::setTabOrder(btnSaveTemplate, btnDeleteTemplate);
  QWidget::setTabOrder(btnDeleteTemplate, cbImportCodeType);
  QWidget::setTabOrder(cbImportCodeType, cbFileType);
  // Joins this chain to the one BuildPositions has set up, which is possible only because that
  // builder has already created edtParcelStart.
  QWidget::setTabOrder(cbFileType, edtParcelStart);
}

// Builds a small table: headings in row 0, the parcel number in row 1 and the amount in row 2.
// Each data row gets a numeric start box, a letter box and a length box, and both kinds of start
// box are created whatever the file type, so changing the type later needs no rebuilding.
void TJXTIFAImportform::BuildPositions(QWidget* parent) {
  grpPositions = TifaNamed(new QGroupBox(QStringLiteral("Positions of Required Data"), parent), "grpPositions");
  lblStart = TifaNamed(new QLabel(QStringLiteral("Start"), grpPositions), "lblStart");
  lblLength = TifaNamed(new QLabel(QStringLiteral("Length"), grpPositions), "lblLength");
  edtParcelStart = TifaPositionEdit(grpPositions, "edtParcelStart");
  edtParcelLetter = TifaLetterEdit(grpPositions, "edtParcelLetter");
  edtParcelLength = TifaPositionEdit(grpPositions, "edtParcelLength");
  // Kept in a member, unlike the Parcel Number label below, so its text can still be reached after
  // the page is built.
  lblAmount = TifaNamed(new QLabel(QStringLiteral("TIFA Base Amount:"), grpPositions), "lblAmount");
  edtAmountStart = TifaPositionEdit(grpPositions, "edtAmountStart");
  edtAmountLetter = TifaLetterEdit(grpPositions, "edtAmountLetter");
  edtAmountLength = TifaPositionEdit(grpPositions, "edtAmountLength");
  auto* grid = new QGridLayout(grpPositions);
  grid->addWidget(lblStart, 0, 1);
  grid->addWidget(lblLength, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Parcel Number:"), grpPositions), 1, 0);
  // The letter boxes stand where the start boxes do; one of each is shown.
  grid->addWidget(edtParcelStart, 1, 1);
  grid->addWidget(edtParcelLetter, 1, 1);
  grid->addWidget(edtParcelLength, 1, 2);
  grid->addWidget(lblAmount, 2, 0);
  grid->addWidget(edtAmountStart, 2, 1);
  grid->addWidget(edtAmountLetter, 2, 1);
  grid->addWidget(edtAmountLength, 2, 2);
  // Column 3 holds no widget and absorbs the spare width, which keeps the narrow boxes close to
  // their labels.
  grid->setColumnStretch(3, 1);
  // The chain names the start box and the letter box one after the other. Qt passes over hidden
  // widgets when Tab is pressed, so the same chain serves whichever of the two is shown.
  QWidget::setTabOrder(edtParcelStart, edtParcelLetter);
  QWidget::setTabOrder(edtParcelLetter, edtParcelLength);
  QWidget::setTabOrder(edtParcelLength, edtAmountStart);
  QWidget::setTabOrder(edtAmountStart, edtAmountLetter);
  QWidget::setTabOrder(edtAmountLetter, edtAmountLength);
}

// Builds the choice between one code for the whole file and a code read from each record. The two
// radio buttons exclude each other because they share grpCodeSource as parent; moving one into
// another container would break that. Neither is checked here, so the starting choice has to be
// made elsewhere.
void TJXTIFAImportform::BuildCodeSource(QWidget* parent) {
  grpCodeSource = TifaNamed(new QGroupBox(QStringLiteral("How TIFA Code is Identified"), parent), "grpCodeSource");
  rbSetCodeForAll =
      TifaNamed(new QRadioButton(QStringLiteral("Set TIFA Code for all records"), grpCodeSource), "rbSetCodeForAll");
  cbCode = TifaCombo(grpCodeSource, "cbCode", true);
  LimitComboTyping(cbCode, 3);
  rbCodeFromRecord = TifaNamed(new QRadioButton(QStringLiteral("Get the TIFA Code from each record"), grpCodeSource),
                               "rbCodeFromRecord");
  lblCode = TifaNamed(new QLabel(QStringLiteral("TIFA Code:"), grpCodeSource), "lblCode");
  edtCodeStart = TifaPositionEdit(grpCodeSource, "edtCodeStart");
  edtCodeLetter = TifaLetterEdit(grpCodeSource, "edtCodeLetter");
  edtCodeLength = TifaPositionEdit(grpCodeSource, "edtCodeLength");
  ckDeleteMissing =
      TifaNamed(new QCheckBox(QStringLiteral("Delete TIFAs not in Ascii File"), grpCodeSource), "ckDeleteMissing");
  auto* grid = new QGridLayout(grpCodeSource);
  grid->addWidget(rbSetCodeForAll, 0, 0, 1, 4);
  // Starts in column 1, while the radio buttons start in column 0, so the code box appears
  // indented under the option it belongs to.
  grid->addWidget(cbCode, 1, 1, 1, 3);
  grid->addWidget(rbCodeFromRecord, 2, 0, 1, 4);
  grid->addWidget(lblCode, 3, 1);
  grid->addWidget(edtCodeStart, 3, 2);
  // Shares its cell with edtCodeStart, as in the positions grid, so the two must not be visible
  // together or they would overlap.
  grid->addWidget(edtCodeLetter, 3, 2);
  grid->addWidget(edtCodeLength, 3, 3);
  grid->addWidget(ckDeleteMissing, 4, 1, 1, 3);
  // Only the spanning radio buttons touch column 0, so this width of 16 pixels is what makes the
  // indent.
  grid->setColumnMinimumWidth(0, 16);
  grid->setColumnStretch(4, 1);
  QWidget::setTabOrder(rbSetCodeForAll, cbCode);
  QWidget::setTabOrder(cbCode, rbCodeFromRecord);
  QWidget::setTabOrder(rbCodeFromRecord, edtCodeStart);
  QWidget::setTabOrder(edtCodeStart, edtCodeLetter);
  QWidget::setTabOrder(edtCodeLetter, edtCodeLength);
  QWidget::setTabOrder(edtCodeLength, ckDeleteMissing);
}

// Builds the second page with an empty list. Only the columns are fixed here; the rows come later.
void TJXTIFAImportform::BuildPreviewPage() {
  tsPreview = AddPage("tsPreview", QStringLiteral("Preview"));
  lblFindings = TifaNamed(new QLabel(QStringLiteral("Trial Run Errors and Warnings"), tsPreview), "lblFindings");
  // Changes a copy of the label's own font, so family and size stay as they were and only the
  // weight differs.
  QFont bold = lblFindings->font();
  bold.setBold(true);
  lblFindings->setFont(bold);
  lvFindings = TifaNamed(new QTreeWidget(tsPreview), "lvFindings");
  // The findings are a flat list, so the space for expand arrows in front of the first column is
  // dropped.
  lvFindings->setRootIsDecorated(false);
  lvFindings->setAlternatingRowColors(true);
  // Also sets the number of columns to four. Code that fills rows must supply its texts in this
  // order.
  lvFindings->setHeaderLabels({QStringLiteral("Parcel Number"), QStringLiteral("TIFA Code"), QStringLiteral("Base$"),
                               QStringLiteral("Action")});
  btnPrintReport = TifaNamed(new QPushButton(QStringLiteral("Print &Report"), tsPreview), "btnPrintReport");
  auto* buttons = new QHBoxLayout;
  // The stretch in front pushes the button to the right edge.
  buttons->addStretch(1);
  buttons->addWidget(btnPrintReport);
  auto* layout = new QVBoxLayout(tsPreview);
  layout->addWidget(lblFindings);
  layout->addWidget(lvFindings, 1);
  layout->addLayout(buttons);
}
