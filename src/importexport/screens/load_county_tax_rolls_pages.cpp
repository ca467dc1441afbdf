// The pages and the button bar of the tax-roll load wizard.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"
#include "importexport/screens/load_county_tax_rolls_form.h"
#include "importexport/screens/sys_event_frame.h"
#include "importexport/screens/zip_extract_frame.h"
#include "framework/screens/small_frames.h"

namespace {

// Builds the wizard's whole widget tree in code: four stacked pages and, under them, a button bar
// that stays in view whichever page shows. Small helpers create a control, give it its object name
// and apply shared settings, and CreateControls calls them page by page, stores the results in the
// form's public fields and lays them out in grids. Parents own their children, so nothing here is
// deleted by hand. No signals are connected and no lists are filled; the fields merely have to
// exist before other methods touch them.
TQORTestCustomComboBox* LoadCombo(QWidget* parent, const char* name, int maxLength) {
  auto* combo = new TQORTestCustomComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(true);
  if (maxLength > 0) combo->lineEdit()->setMaxLength(maxLength);
  combo->setMinimumWidth(maxLength > 0 ? 90 : 260);
  return combo;
}

// The start state is set before the caller gets the box, so a handler connected later isn't called
// for it. The caption is read as Latin-1, so characters outside that set would show wrongly.
QCheckBox* LoadCheckBox(QWidget* parent, const char* name, const char* caption, bool checked) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(checked);
  return box;
}

// Without a caption the label starts empty, which suits the ones whose text is only known at run
// time, such as lbBillCount or lbStep.
QLabel* NamedLabel(QWidget* parent, const char* name, const char* caption = "") {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// The header labels also fix the number of columns, so callers can set column widths only after
// this returns. Root decoration is off because the rows are meant as a flat list, without room for
// expand arrows.
QTreeWidget* LoadList(QWidget* parent, const char* name, const QStringList& columns) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setRootIsDecorated(false);
  list->setHeaderLabels(columns);
  list->setAlternatingRowColors(true);
  return list;
}

// A page's index in the stack is its order of creation, and the first page added becomes the
// current one.
QWidget* AddStepPage(QStackedWidget* pages, const char* name) {
  auto* page = new QWidget(pages);
  page->setObjectName(QString::fromLatin1(name));
  pages->addWidget(page);
  return page;
}

// An ampersand in the caption marks the shortcut letter: "&Print List" answers to Alt+P and shows
// no ampersand.
QPushButton* BarButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

// The widget pointers have no initial value in the class, so this must run before any method that
// reads them. Within it, pages come before their controls, because each control takes its page or
// a group box on it as parent. Controls are created roughly in reading order, which Qt also uses
// as the default Tab order.
void TQVLoadCountyTaxRollsForm::CreateControls() {
  pgcSteps = new QStackedWidget(this);
  pgcSteps->setObjectName(QStringLiteral("pgcSteps"));
  // The order of these four calls gives the indexes 0 to 3. The wizard counts eight steps over
  // four pages, so a step number can't be used as a page index.
  tsSetup = AddStepPage(pgcSteps, "tsSetup");
  tsFiles = AddStepPage(pgcSteps, "tsFiles");
  tsWarnings = AddStepPage(pgcSteps, "tsWarnings");
  tsPreview = AddStepPage(pgcSteps, "tsPreview");

  // "Import County Tax Rolls".
  QFont bold = font();
  // A copy of the form's own font, so the headings differ from the other text in weight only.
  bold.setBold(true);
  lbHeadingTaxPeriod = NamedLabel(tsSetup, "lbHeadingTaxPeriod", "Tax Period:");
  lbHeadingUnit = NamedLabel(tsSetup, "lbHeadingUnit", "Tax Unit:");
  lbHeadingTaxPeriod->setFont(bold);
  lbHeadingUnit->setFont(bold);
  // The limit of 3 applies to typed text and also picks the narrow 90 pixel minimum width; a limit
  // of 0 means no limit and 260 pixels.
  cbTaxPeriodToCreate = LoadCombo(tsSetup, "cbTaxPeriodToCreate", 3);
  edtTaxRollDate = new TQORCalendarEdit(tsSetup);
  edtTaxRollDate->setObjectName(QStringLiteral("edtTaxRollDate"));
  cbImportType = LoadCombo(tsSetup, "cbImportType", 0);
  // LoadCombo makes every combo editable; turning that off here removes the line edit, so a type
  // can only be picked from the list and lineEdit() returns null for this combo.
  cbImportType->setEditable(false);
  lbTaxunitVillage = NamedLabel(tsSetup, "lbTaxunitVillage", "Taxing Unit for File Name:");
  cbTaxunitVillage = LoadCombo(tsSetup, "cbTaxunitVillage", 0);
  cbPrefixParcelNumbers = LoadCheckBox(tsSetup, "cbPrefixParcelNumbers", "Prefix Parcel Numbers", false);
  lbTaxPeriodInfo = NamedLabel(tsSetup, "lbTaxPeriodInfo");
  lbTaxPeriodInfo->setFont(bold);
  // The clone controls are children of this box, so hiding or disabling it covers them all at
  // once. The field is a plain QWidget pointer, which is enough for that.
  pnlCloning = new QGroupBox(QStringLiteral("Cloning Options"), tsSetup);
  pnlCloning->setObjectName(QStringLiteral("pnlCloning"));
  cbCloneTaxPeriod = LoadCombo(pnlCloning, "cbCloneTaxPeriod", 3);
  cbCloneGeneralInfo = LoadCheckBox(pnlCloning, "cbCloneGeneralInfo", "Clone Tax Unit/Village General Info", false);
  cbCloneLevyDefs = LoadCheckBox(pnlCloning, "cbCloneLevyDefs", "Clone Tax Levy Definitions", false);
  auto* cloning = new QGridLayout(pnlCloning);
  cloning->addWidget(new QLabel(QStringLiteral("Tax Period to Clone:"), pnlCloning), 0, 0);
  cloning->addWidget(cbCloneTaxPeriod, 0, 1);
  cloning->addWidget(cbCloneGeneralInfo, 1, 0, 1, 3);
  cloning->addWidget(cbCloneLevyDefs, 2, 0, 1, 3);
  // Nothing sits in column 2 alone; it takes the spare width so that the combo stays next to its
  // label, while the check boxes span all three columns.
  cloning->setColumnStretch(2, 1);
  frameZipExtract = new TVNSZipExtractFrame(tsSetup);
  frameZipExtract->setObjectName(QStringLiteral("frameZipExtract"));
  auto* backup = new QGroupBox(tsSetup);
  backup->setObjectName(QStringLiteral("pnlBackup"));
  frameBackupPath = new TQORPathSelectFrame(backup);
  frameBackupPath->setObjectName(QStringLiteral("frameBackupPath"));
  auto* backupLayout = new QVBoxLayout(backup);
  backupLayout->addWidget(new QLabel(QStringLiteral("Database backup folder:"), backup));
  backupLayout->addWidget(frameBackupPath);

  // Four columns: label and field twice in row 1, while the wider fields below span columns 1 to
  // 3. A new row in the middle means renumbering those after it, including the stretched row 7,
  // which gives spare height to the zip frame.
  auto* setup = new QGridLayout(tsSetup);
  auto* heading = new QHBoxLayout;
  heading->addWidget(lbHeadingTaxPeriod);
  heading->addSpacing(24);
  heading->addWidget(lbHeadingUnit);
  heading->addStretch(1);
  setup->addLayout(heading, 0, 0, 1, 4);
  setup->addWidget(new QLabel(QStringLiteral("Tax Period:"), tsSetup), 1, 0);
  setup->addWidget(cbTaxPeriodToCreate, 1, 1);
  setup->addWidget(new QLabel(QStringLiteral("Tax Roll Date:"), tsSetup), 1, 2);
  setup->addWidget(edtTaxRollDate, 1, 3);
  setup->addWidget(new QLabel(QStringLiteral("Import Type:"), tsSetup), 2, 0);
  setup->addWidget(cbImportType, 2, 1, 1, 3);
  setup->addWidget(lbTaxunitVillage, 3, 0);
  setup->addWidget(cbTaxunitVillage, 3, 1, 1, 3);
  setup->addWidget(cbPrefixParcelNumbers, 4, 1, 1, 3);
  setup->addWidget(lbTaxPeriodInfo, 5, 0, 1, 4);
  setup->addWidget(pnlCloning, 6, 0, 1, 4);
  setup->addWidget(frameZipExtract, 7, 0, 1, 4);
  setup->addWidget(backup, 8, 0, 1, 4);
  setup->setRowStretch(7, 1);
  setup->setColumnStretch(3, 1);

  // "Files List and Options".
  lbImporterHeading = NamedLabel(tsFiles, "lbImporterHeading");
  lbImporterHeading->setFont(bold);
  lvFiles = LoadList(tsFiles, "lvFiles", {QStringLiteral("File Name"), QStringLiteral("Content"),
                                          QStringLiteral("File Date")});
  lvFiles->setColumnWidth(0, 140);
  lvFiles->setColumnWidth(1, 360);
  auto* data = new QGroupBox(QStringLiteral("Data to be Imported"), tsFiles);
  // All five import options start checked, unlike the setup page's boxes, so an untouched page
  // asks for everything.
  cbParcelMasterFile = LoadCheckBox(data, "cbParcelMasterFile", "Parcel Master File", true);
  cbParcelNamesFile = LoadCheckBox(data, "cbParcelNamesFile", "Parcel Names File", true);
  cbLegalDescriptionFile = LoadCheckBox(data, "cbLegalDescriptionFile", "Legal Description File", true);
  cbTaxBills = LoadCheckBox(data, "cbTaxBills", "Tax Bill Summary and Detail", true);
  cbAddNewParcels = LoadCheckBox(data, "cbAddNewParcels", "Add New Parcels", true);
  auto* dataLayout = new QGridLayout(data);
  dataLayout->addWidget(cbParcelMasterFile, 0, 0);
  dataLayout->addWidget(cbParcelNamesFile, 1, 0);
  dataLayout->addWidget(cbLegalDescriptionFile, 2, 0);
  dataLayout->addWidget(cbTaxBills, 3, 0);
  dataLayout->addWidget(cbAddNewParcels, 0, 1);
  edtImportDate = new QLineEdit(tsFiles);
  edtImportDate->setObjectName(QStringLiteral("edtImportDate"));
  // The user can't type here, but code can still set the text.
  edtImportDate->setReadOnly(true);
  lbFilesWarning = NamedLabel(tsFiles, "lbFilesWarning");
  lbFilesWarning->setStyleSheet(QStringLiteral("color: #b00000"));
  // Wrapping lets a long warning grow in height instead of forcing the window wider.
  lbFilesWarning->setWordWrap(true);
  lbFilesInstruction = NamedLabel(tsFiles, "lbFilesInstruction",
                                  "If this looks correct, select your Database Back Up options and then select "
                                  "\"Next\" to preview the import data");
  lbFilesInstruction->setWordWrap(true);
  auto* files = new QGridLayout(tsFiles);
  files->addWidget(lbImporterHeading, 0, 0, 1, 3);
  files->addWidget(lvFiles, 1, 0, 1, 3);
  // The group covers rows 2 and 3, so it can be taller than the import date line beside it; the
  // warning therefore starts at row 4.
  files->addWidget(data, 2, 0, 2, 1);
  files->addWidget(new QLabel(QStringLiteral("Import Date"), tsFiles), 2, 1);
  files->addWidget(edtImportDate, 2, 2);
  files->addWidget(lbFilesWarning, 4, 0, 1, 3);
  files->addWidget(lbFilesInstruction, 5, 0, 1, 3);
  files->setRowStretch(1, 1);
  files->setColumnStretch(2, 1);

  // "Import File Warnings".
  frameSysEvent = new TVNSSysEventFrame(tsWarnings);
  frameSysEvent->setObjectName(QStringLiteral("frameSysEvent"));
  btnPrintReceipts = BarButton(tsWarnings, "btnPrintReceipts", "Print &Receipts");
  btnPrintList = BarButton(tsWarnings, "btnPrintList", "&Print List");
  auto* warnings = new QVBoxLayout(tsWarnings);
  warnings->addWidget(frameSysEvent, 1);
  auto* prints = new QHBoxLayout;
  prints->addStretch(1);
  prints->addWidget(btnPrintReceipts);
  prints->addWidget(btnPrintList);
  warnings->addLayout(prints);

  // "Import File Preview".
  lvPreview = LoadList(tsPreview, "lvPreview", {QStringLiteral("Period"), QStringLiteral("ParcelNbr"),
                                                QStringLiteral("Owner"), QStringLiteral("Amount")});
  const int widths[] = {50, 120, 220, 90};
  // The bound 4 must match both the widths array and the header labels. A new column needs a
  // change in all three places, or it keeps a default width; a bound above the array's size would
  // read past its end.
  for (int column = 0; column < 4; ++column) lvPreview->setColumnWidth(column, widths[column]);
  lbBillCount = NamedLabel(tsPreview, "lbBillCount");
  lbBillTotal = NamedLabel(tsPreview, "lbBillTotal");
  // The doubled backslash shows as a single one. The quoted word "Next" refers to the caption of
  // btnNext, so the two should change together.
  auto* compare = new QLabel(QStringLiteral("Compare Bill Totals to the Sum of *ALL* Tax Rolls for this Tax Period \\ "
                                            "Tax Unit and select \"Next\" to apply"),
                             tsPreview);
  compare->setWordWrap(true);
  auto* preview = new QGridLayout(tsPreview);
  preview->addWidget(lvPreview, 0, 0, 1, 4);
  preview->addWidget(new QLabel(QStringLiteral("Total Bill Count:"), tsPreview), 1, 0);
  preview->addWidget(lbBillCount, 1, 1);
  preview->addWidget(new QLabel(QStringLiteral("Total of Tax Bills:"), tsPreview), 1, 2);
  preview->addWidget(lbBillTotal, 1, 3);
  preview->addWidget(compare, 2, 0, 1, 4);
  preview->setRowStretch(0, 1);
  preview->setColumnStretch(3, 1);

  // The button bar.
  btnBack = BarButton(this, "btnBack", "< &Back");
  btnNext = BarButton(this, "btnNext", "&Next >");
  // In a dialog, Enter presses the default button, so it moves the wizard forward.
  btnNext->setDefault(true);
  btnCancel = BarButton(this, "btnCancel", "&Cancel");
  auto* layout = new QVBoxLayout(this);
  // The stretch of 1 gives the pages all extra height and leaves the bar at its natural size.
  layout->addWidget(pgcSteps, 1);
  lbStep = NamedLabel(this, "lbStep");
  auto* bar = new QHBoxLayout;
  bar->addWidget(lbStep);
  // The stretch keeps the step label at the left edge and pushes the three buttons to the right.
  bar->addStretch(1);
  bar->addWidget(btnBack);
  bar->addWidget(btnNext);
  bar->addWidget(btnCancel);
  layout->addLayout(bar);
  // Only the opening size; the layouts adapt when the window is resized.
  resize(720, 640);
}
