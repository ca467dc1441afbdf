/*
 * Builds the read-only General page and fills it from one parcel. The constructor creates and lays
 * out the widgets once; DisplayData then overwrites them for each parcel, ending with the code
 * list and the notes list. It also keeps a pointer to the parcel, which Map Me reads later, so the
 * parcel must stay alive until another is displayed. Double-clicks on notes leave the page through
 * OnNoteDblClick with the record id stored in the row.
 */
#include "parcels/screens/master_file_general_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "data/dictionary/domain_renderers.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/permits.h"
#include "ground/values/date_texts.h"
#include "ground/values/qor_gis.h"
#include "ground/values/text_basics.h"
#include "data/models/views/view_parcel_districtswithjoin.h"
#include "data/models/views/view_parcel_notes.h"
#include "data/models/views/view_parcellevyxs_withjoin.h"
#include "parcels/rules/parcel_general_texts.h"
#include "platform/mail/map_query_link.h"
#include "framework/screens/list_view.h"
#include "ui/widgets/latin1_text.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/names/mailing_address.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

// The row count handed to the notes query. Secured notes are skipped after the query, so a user
// without the permit may see fewer: 50 rows read with 3 secured ones leave 47 in the list.
constexpr int NoteRows = 50;
// The item data role under which column 0 of a note row carries its record id. FillNotes writes it
// and the double-click handler reads it.
constexpr int NoteIdRole = Qt::UserRole + 1;

// Read-only rather than disabled, so the text can still be selected and copied.
QLineEdit* ReadOnlyBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setReadOnly(true);
  return box;
}

QPlainTextEdit* ReadOnlyMemo(QWidget* parent, const char* name) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(QString::fromLatin1(name));
  memo->setReadOnly(true);
  memo->setMaximumHeight(100);
  return memo;
}

// A date of 0 and NullDate both count as no date and give an empty text, so a box stays blank
// instead of showing a meaningless day.
std::string ShortDate(TDateTime date) { return date == 0 || date == NullDate ? std::string() : DateToString(date); }

}  // namespace

// The column count follows the captions, so each row added later should bring as many texts as
// there are captions. The rows are flat, hence no room is kept for expanders.
TQORListView* NewDetailList(QWidget* parent, const char* name, const QStringList& captions) {
  auto* list = new TQORListView(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setColumnCount(captions.size());
  list->setHeaderLabels(captions);
  list->setRootIsDecorated(false);
  return list;
}

TQVMasterFileGeneralPage::TQVMasterFileGeneralPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tsGeneral"));
  memOwnerNameAndAddress = ReadOnlyMemo(this, "memOwnerNameAndAddress");
  memPropertyAddress = ReadOnlyMemo(this, "memPropertyAddress");
  edtTaxUnit = ReadOnlyBox(this, "edtTaxUnit");
  edtVillage = ReadOnlyBox(this, "edtVillage");
  edtPropertyClassCode = ReadOnlyBox(this, "edtPropertyClassCode");
  edtPreviousClassCode = ReadOnlyBox(this, "edtPreviousClassCode");
  edtSchoolDistrict = ReadOnlyBox(this, "edtSchoolDistrict");
  edtDebtSchoolDistrict = ReadOnlyBox(this, "edtDebtSchoolDistrict");
  edtZone = ReadOnlyBox(this, "edtZone");
  edtSection = ReadOnlyBox(this, "edtSection");
  edtTown = ReadOnlyBox(this, "edtTown");
  edtRange = ReadOnlyBox(this, "edtRange");
  edtAcres = ReadOnlyBox(this, "edtAcres");
  edtAcres->setAlignment(Qt::AlignRight);
  lbPropertyTypeCode = new QLabel(this);
  lbPropertyTypeCode->setObjectName(QStringLiteral("lbPropertyTypeCode"));
  edtMapCode = ReadOnlyBox(this, "edtMapCode");
  edtCoordX = ReadOnlyBox(this, "edtCoordX");
  edtCoordY = ReadOnlyBox(this, "edtCoordY");
  edtParentParcel = ReadOnlyBox(this, "edtParentParcel");
  edtDateofSplit = ReadOnlyBox(this, "edtDateofSplit");
  edtLastEditDate = ReadOnlyBox(this, "edtLastEditDate");
  lbByValue = new QLabel(this);
  lbByValue->setObjectName(QStringLiteral("lbByValue"));
  edtSaleDate = ReadOnlyBox(this, "edtSaleDate");
  edtAppraisalDate = ReadOnlyBox(this, "edtAppraisalDate");
  lvAssessmentCodes = NewDetailList(this, "lvAssessmentCodes", {"CD", "Description", ""});
  lvParcelNotes = NewDetailList(this, "lvParcelNotes", {"Notes", "Category", "TaxYr", "!", "Report"});
  btnMapMe = new QPushButton(QStringLiteral("&Map Me"), this);
  btnMapMe->setObjectName(QStringLiteral("btnMapMe"));

  auto* fields = new QGridLayout;
  int row = 0;
  // Adds one captioned line to the grid and moves `row` on, which is captured by reference and
  // shared with the code below. A single widget spans columns 1 and 2; with a second widget each
  // takes one column, as for the two co-ordinates.
  const auto addRow = [&](const char* caption, QWidget* first, QWidget* second = nullptr) {
    auto* label = new QLabel(QString::fromLatin1(caption), this);
    label->setBuddy(first);
    fields->addWidget(label, row, 0);
    fields->addWidget(first, row, 1, 1, second ? 1 : 2);
    if (second) fields->addWidget(second, row, 2);
    ++row;
  };
  // The doubled ampersand shows as one "&"; a single one would be taken as the mnemonic of the
  // label's buddy.
  addRow("Owner Name && Address", memOwnerNameAndAddress);
  addRow("Property Address", memPropertyAddress);
  addRow("Tax Unit", edtTaxUnit);
  addRow("Village", edtVillage);
  addRow("Current Class", edtPropertyClassCode);
  addRow("Former Class", edtPreviousClassCode);
  addRow("School District", edtSchoolDistrict);
  addRow("Debt School", edtDebtSchoolDistrict);

  auto* location = new QGridLayout;
  int column = 0;
  // Each pair fills one column of a small grid of its own: the caption in row 0, the box below it
  // in row 1. The column moves on after the box is placed, so both land in the same one.
  for (const auto& [caption, box] : {std::pair<const char*, QLineEdit*>{"Zone", edtZone}, {"Sec", edtSection},
                                     {"Town", edtTown}, {"Range ", edtRange}, {"Acres", edtAcres}}) {
    location->addWidget(new QLabel(QString::fromLatin1(caption), this), 0, column);
    location->addWidget(box, 1, column++);
  }
  // The eight lines before took rows 0 to 7, so this grid lands in row 8 across all three columns.
  // `row` is raised by hand here because addRow is not used.
  fields->addLayout(location, row++, 0, 1, 3);
  addRow("Property Type", lbPropertyTypeCode);
  addRow("Map Code", edtMapCode);
  addRow("Co-ords", edtCoordX, edtCoordY);
  addRow("Parent Parcel", edtParentParcel);
  addRow("Date of Split", edtDateofSplit);
  addRow("Last Edit:", edtLastEditDate, lbByValue);
  addRow("Last Sale Date", edtSaleDate);
  addRow("Last Appraisal", edtAppraisalDate);
  fields->addWidget(btnMapMe, row++, 1, Qt::AlignLeft);
  // After the button in row 17, `row` is 18, an empty row. It takes the spare height, so the
  // fields stay together at the top when the page grows.
  fields->setRowStretch(row, 1);

  auto* lists = new QVBoxLayout;
  lists->addWidget(lvAssessmentCodes, 1);
  lists->addWidget(lvParcelNotes, 2);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(lists, 1);

  connect(btnMapMe, &QPushButton::clicked, this, [this] { btnMapMeClick(); });
  // The id is read from column 0 whichever column was clicked, since FillNotes stores it there.
  // Without a handler in OnNoteDblClick the click does nothing.
  connect(lvParcelNotes, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (item && OnNoteDblClick) OnNoteDblClick(item->data(0, NoteIdRole).toInt());
  });
}

// Every box is set on each call, also to an empty text, so that nothing of the parcel displayed
// before remains.
void TQVMasterFileGeneralPage::DisplayData(TParcel& parcel, const std::string& defaultClass) {
  FParcel = &parcel;
  const TParcelJoinedDescs descs = parcel.ParcelJoinedDescs();
  // Cleared first, because a parcel without an owner label skips the block below and would
  // otherwise keep the former owner's text.
  memOwnerNameAndAddress->clear();
  if (TVNSMailingAddress* owner = parcel.GetOwnerMailingLabel()) {
    QStringList lines;
    for (int line = 1; line <= 6; ++line) lines << ToQString(owner->GetLine(line));
    memOwnerNameAndAddress->setPlainText(lines.join('\n'));
  }
  memPropertyAddress->clear();
  if (TVNSMailingAddress* address = parcel.GetPropertyAddressMailingLabel()) {
    QStringList lines;
    for (int line = 2; line <= 4; ++line) lines << ToQString(address->GetLine(line));
    memPropertyAddress->setPlainText(lines.join('\n'));
  }
  edtTaxUnit->setText(ToQString(CodeThenName(parcel.GetTaxunit(), 6, descs.TaxUnitName)));
  edtVillage->setText(ToQString(CodeThenName(parcel.GetVillagecode(), 6, descs.VillageName)));
  edtPropertyClassCode->setText(ToQString(CodeThenName(parcel.GetPropertyclass(), 6, descs.ClassDesc)));
  edtPreviousClassCode->setText(ToQString(CodeThenName(parcel.GetPreviousclass(), 6, descs.PreviousClassDesc)));
  edtSchoolDistrict->setText(ToQString(CodeThenName(parcel.GetSchooldistrict(), 8, descs.SchoolName)));
  edtDebtSchoolDistrict->setText(ToQString(CodeThenName(parcel.GetDebtschooldistrict(), 8, descs.DebtSchoolName)));
  // The test for an empty default comes first: without it a parcel that has no class would match a
  // missing default and be marked.
  const bool defaultClassShown = !defaultClass.empty() && parcel.GetPropertyclass() == defaultClass;
  // The empty style sheet matters as much as the red one, since it takes the colour off again when
  // the next parcel has another class.
  edtPropertyClassCode->setStyleSheet(defaultClassShown ? QStringLiteral("color: red") : QString());
  edtZone->setText(ToQString(parcel.GetZone()));
  edtSection->setText(ToQString(parcel.GetSection()));
  edtTown->setText(ToQString(parcel.GetTownship()));
  edtRange->setText(ToQString(parcel.GetRange()));
  edtAcres->setText(ToQString(AcresText(parcel.GetDescribedacres())));
  lbPropertyTypeCode->setText(ToQString(parcel.ParcelType()));
  edtMapCode->setText(ToQString(parcel.GetMapcode()));
  double x = 0;
  double y = 0;
  // When the text yields no point both boxes stay blank, so the starting zeros are not shown as a
  // real position.
  const bool point = WKTToXY(parcel.GetCoordinates(), x, y, -1);
  // Fifteen significant digits keep the position exact enough: -85.6681234567 is shown in full,
  // while the default of six digits would cut it to -85.6681.
  edtCoordX->setText(point ? QString::number(x, 'g', 15) : QString());
  edtCoordY->setText(point ? QString::number(y, 'g', 15) : QString());
  edtParentParcel->setText(ToQString(parcel.GetParentparcel()));
  // Must follow the setText above, because ParentIsLink judges the text in the box, not the
  // parcel.
  ShowLink(edtParentParcel, ParentIsLink());
  edtDateofSplit->setText(ToQString(ShortDate(parcel.GetSplitdate())));
  edtLastEditDate->setText(ToQString(ShortDate(parcel.GetLasteditdate())));
  lbByValue->setText(ToQString(parcel.GetLastedituser()));
  edtSaleDate->setText(ToQString(ShortDate(parcel.GetPurchasedate())));
  edtAppraisalDate->setText(ToQString(ShortDate(parcel.GetAppraisaldate())));
  FillCodes(parcel);
  FillNotes(parcel.GetParcelnbr());
}

// Both sides are trimmed, so padding in the stored number or in the system option does not turn
// the blank parcel number into a link.
bool TQVMasterFileGeneralPage::ParentIsLink() const {
  const std::string parent = Trim(ToLatin1(edtParentParcel->text()));
  return !parent.empty() && parent != Trim(gGlobalSysOption.GetBlankParcelNbr());
}

// Sets the underline and the colour in both directions, so a box that was a link for one parcel
// returns to plain text for the next.
void TQVMasterFileGeneralPage::ShowLink(QLineEdit* box, bool link) {
  QFont font = box->font();
  font.setUnderline(link);
  box->setFont(font);
  box->setStyleSheet(link ? QStringLiteral("color: navy") : QString());
}

// Puts two sources into one list: first the parcel's districts, then its levy exemptions. The
// third column, which has no caption, holds the multiplier for a district and the years for an
// exemption. A null result set is treated like an empty one. The list owns the items created with
// it as parent.
void TQVMasterFileGeneralPage::FillCodes(TParcel& parcel) {
  lvAssessmentCodes->clear();
  const TViewParcelDistrictswithjoin* districts = parcel.GetParcelDistricts();
  for (int i = 0; districts && i < districts->Count(); ++i) {
    const auto* district = districts->GetItem(i);
    new QTreeWidgetItem(lvAssessmentCodes, {ToQString(district->GetDistrictcode()), ToQString(district->GetDescription()),
                                            ToQString(MultiplierText(district->GetFlatratemultiplier()))});
  }
  const TViewParcellevyxsWithjoin* levyxs = parcel.GetParcelLevyxs();
  for (int i = 0; levyxs && i < levyxs->Count(); ++i) {
    const auto* levyx = levyxs->GetItem(i);
    new QTreeWidgetItem(lvAssessmentCodes, {ToQString(levyx->GetLevyxcode()), ToQString(levyx->GetLevyxname()),
                                            ToQString(LevyExemptionYears(levyx->GetLevyxstart(), levyx->GetLevyxvar()))});
  }
  lvAssessmentCodes->WidenColumnsToContents();
}

void TQVMasterFileGeneralPage::FillNotes(const std::string& parcelNbr) {
  lvParcelNotes->clear();
  TStorage& storage = *Storage();
  // The parcel number goes into the condition through its domain's SQL renderer, which makes it a
  // literal. Sorting by alert in descending order comes before the category, so it also decides
  // which notes fall within the row limit.
  const TViewParcelNotes* notes = storage.TViewParcelNotes_ByCreateFirstPage(
      NoteRows, "parcelnbr=" + TSysparcelnbrDomain_AsSqlString(parcelNbr), "alert desc,notecategory");
  // The permit and the current date are fetched once before the loop, so all rows of one fill are
  // judged alike.
  const bool secureShown = Permits_ViewSecuredNotes();
  const TDateTime today = storage.CurrentDate();
  for (int i = 0; notes && i < notes->Count(); ++i) {
    const auto* note = notes->GetItem(i);
    if (note->GetIssecureyn() == "Y" && !secureShown) continue;
    // The order of the texts follows the captions given in the constructor; the note's auto-expire
    // date stands in the column captioned "Report".
    auto* item = new QTreeWidgetItem(lvParcelNotes, {ToQString(NoteListText(note->GetText())),
                                                     ToQString(note->GetNotecategory()),
                                                     ToQString(NoteTaxYearText(note->GetTaxyear())),
                                                     ToQString(note->GetAlert()),
                                                     ToQString(ShortDate(note->GetAutoexpiredate()))});
    item->setData(0, NoteIdRole, note->GetRecordID());
    // NoteShownAsAlert decides from the alert mark, the expiry date and today. The colour is set
    // per column, as an item has no foreground for the whole row.
    if (NoteShownAsAlert(note->GetAlert(), note->GetAutoexpiredate(), today))
      for (int column = 0; column < item->columnCount(); ++column) item->setForeground(column, Qt::red);
  }
  lvParcelNotes->WidenColumnsToContents();
}

// Works from the parcel's names rather than the text in the address box. Before the first
// DisplayData FParcel is null, and the test stops there with the same message as for an incomplete
// address; `parts` is used once it has been filled.
void TQVMasterFileGeneralPage::btnMapMeClick() {
  std::vector<std::string> parts;
  if (!FParcel || !PropertyAddressMapParts(FParcel->GetParcelNames(), parts)) {
    MsgDlg(IncompleteAddressMessage, mtError, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  BrowseToGoogleMap(parts);
}
