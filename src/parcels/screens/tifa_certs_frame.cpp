/*
 * Edits two lists of one parcel, its exemption certificates and its TIFA districts, one list at a
 * time. FEditing names the list being edited and decides which buttons, grid and panel are
 * available; DisplayData reads the parcel again, refills both grids and ends editing. Certificates
 * are saved by changing the parcel's row objects and applying the storage's cached updates, TIFAs
 * by storage procedures within one unit of work. The hidden first column ties a grid row to its
 * stored row and is empty for a new one.
 */
#include "parcels/screens/tifa_certs_frame.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <array>
#include <tuple>

#include "ui/controls/edit_mode_setter.h"
#include "data/dictionary/domain_renderers.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/permits.h"
#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "ground/values/number_texts.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "data/models/views/view_classes.h"
#include "framework/screens/code_banded_grid.h"
#include "framework/screens/exception_handlers.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/parcels/tbl_parcel_children.h"
#include "taxrules/rules/reference/classe.h"

namespace {

constexpr int DropDownWidth = 230;

QPushButton* FrameButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

std::vector<std::string> Lines(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

// A year cell: 0 shows empty.
std::string YearText(int32_t year) { return year != 0 ? std::to_string(year) : std::string(); }

// A year a cell refuses: from 1 to 999.
bool YearTooSmall(const std::string& text) {
  int64_t year = 0;
  // Blank text and 0 pass, so a year can be left out or cleared again. "98" is refused and "1998"
  // is accepted.
  return TryParseInteger(Trim(text), year) && year >= 1 && year <= 999;
}

// The code of a TIFA cell: the text before its first "-", trimmed.
std::string TIFACodeOfText(const std::string& text) { return Trim(text.substr(0, text.find('-'))); }

// A cell's money cut to whole dollars; a text that is no number is refused.
int32_t WholeDollars(const std::string& text) {
  int32_t dollars = 0;
  // Throws instead of returning a default, so a caller goes on only with a number it can store.
  if (!TryTypedWholeDollars(text, dollars)) throw EVNSBRException(WholeDollarsRefusal(text));
  return dollars;
}

bool RowBlank(const TQVCodeBandedGrid& grid, int row, std::initializer_list<int> columns) {
  for (int column : columns)
    if (!Trim(grid.Cell(row, column)).empty()) return false;
  return true;
}

// Whether the property class requires certificates; its tax-roll code.
bool CertificatesRequired(const std::string& propertyClass, std::string& taxRollCode) {
  // A class without a row in storage is answered by a newly constructed TClasse, for the flag as
  // well as for the code.
  TClasse classe;
  if (const TCustomViewClasse* row = Storage()->TViewClasses_ByPK(propertyClass)) classe.Assign(*row);
  taxRollCode = classe.GetTaxrollcode();
  return classe.GetCertificateReq();
}

// Only tells the user and returns; undoing the refused entry is up to the caller.
void Refuse(const std::string& message) { MsgDlg(message, mtError, TMsgDlgButtons{mbOK}, 0); }

}  // namespace

void TVNSComboExemptionCertType::Configure(TQVCodeBandedGrid& grid, int column, const std::string& taxRollType) {
  ResetRecordCount();
  TStringList codes;
  // Loaded again on each call, because the types offered depend on the tax roll code of the parcel
  // shown.
  LoadExemptionCertificateTypes(&codes, taxRollType);
  grid.SetComboItems(column, Lines(codes), DropDownWidth);
}

void TVNSComboConfigureTifas::Configure(TQVCodeBandedGrid& grid, int column) {
  ResetRecordCount();
  TStringList descriptions;
  LoadTIFACodes(&descriptions, nullptr);
  grid.SetComboItems(column, Lines(descriptions), DropDownWidth);
}

TVNSComboExemptionCertType& VNSComboExemptionCertType() {
  // Created at the first call and shared from then on by all users of the function.
  static TVNSComboExemptionCertType configure;
  return configure;
}

TVNSComboConfigureTifas& VNSComboConfigureTifas() {
  static TVNSComboConfigureTifas configure;
  return configure;
}

TVNSTIFAXCertsFrame::TVNSTIFAXCertsFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("VNSTIFAXCertsFrame"));
  using C = TCodeGridColumn;
  pnlIFTCFT = new QGroupBox(QStringLiteral("Exemption Certifications"), this);
  pnlIFTCFT->setObjectName(QStringLiteral("pnlIFTCFT"));
  btnNewCert = FrameButton(pnlIFTCFT, "btnNewCert", "Ne&w IFT/CFT");
  btnEditCert = FrameButton(pnlIFTCFT, "btnEditCert", "Edit IFT/&CFT");
  btnDeleteCert = FrameButton(pnlIFTCFT, "btnDeleteCert", "Delete IFT&/CFT");
  // The order of these columns must agree with the cert... indexes used with Cell and SetCell. The
  // record id has to stay first, as DropUnsavedRow looks at column 0 of either grid. The tifa...
  // indexes depend on the second grid's order in the same way.
  cxgCertificates = new TQVCodeBandedGrid(pnlIFTCFT, "cxgvCertificates",
                                          {{"cxgvCertificates_Data", "", 0, 0, false, C::ckHidden},
                                           {"cxgvCertificates_CertNbr", "Certificate Nbr", 100, 10, true},
                                           {"cxgvCertificates_Type", "Type", 60, 5, true, C::ckCombo},
                                           {"cxgvCertificates_FirstYr", "First Yr", 60, 4, false, C::ckInteger},
                                           {"cxgvCertificates_Investment", "Investment", 100, 0, false, C::ckDollars},
                                           {"cxgvCertificates_FinalYr", "Final Yr", 60, 4, false, C::ckInteger},
                                           {"cxgvCertificates_LastEdit", "Last Edit", 80, 0, false, C::ckReadOnly},
                                           {"cxgvCertificates_EditUser", "Edit User", 80, 0, false, C::ckReadOnly},
                                           {"cxgvCertificates_Comments", "Comments", 200, 256}});
  pnlTIFA = new QGroupBox(QStringLiteral("TIFA Districts"), this);
  pnlTIFA->setObjectName(QStringLiteral("pnlTIFA"));
  btnNewTIFA = FrameButton(pnlTIFA, "btnNewTIFA", "&New TIFA");
  btnTIFAEdit = FrameButton(pnlTIFA, "btnTIFAEdit", "Edit T&IFA");
  btnTIFADelete = FrameButton(pnlTIFA, "btnTIFADelete", "Delete TIF&A");
  // The code cell holds "code - description"; the code alone is stored.
  cxgTIFAs = new TQVCodeBandedGrid(pnlTIFA, "cxgvTIFAs",
                                   {{"cxgTIFAs_Data", "", 0, 0, false, C::ckHidden},
                                    {"cxgTIFAs_TIFACode", "TIFA Code", 220, 0, false, C::ckCombo},
                                    {"cxgTIFAs_BaseValue", "Base Value", 120, 0, false, C::ckDollars}});
  btnSave = FrameButton(this, "btnSave", "&Save");
  btnCancel = FrameButton(this, "btnCancel", "&Cancel");

  // Gives both panels the same layout and behaviour: a row of buttons above a grid that takes the
  // remaining height.
  for (auto [panel, grid, buttons] :
       {std::tuple{pnlIFTCFT, cxgCertificates, std::array{btnNewCert, btnEditCert, btnDeleteCert}},
        std::tuple{pnlTIFA, cxgTIFAs, std::array{btnNewTIFA, btnTIFAEdit, btnTIFADelete}}}) {
    auto* top = new QHBoxLayout;
    for (QPushButton* button : buttons) top->addWidget(button);
    top->addStretch();
    auto* layout = new QVBoxLayout(panel);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    // The page's own buttons delete; the navigator's Delete drops a new row.
    grid->btnDelete->hide();
    // The handler runs long after the loop and therefore captures the grid pointer by value.
    grid->OnDelete = [this, grid] { DropUnsavedRow(*grid); };
    grid->Utils().FocusButton = btnSave;
    grid->EnterAppendsRow = true;
  }
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(btnSave);
  bottom->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pnlIFTCFT, 1);
  layout->addWidget(pnlTIFA, 1);
  layout->addLayout(bottom);
  setTabOrder(btnNewCert, btnEditCert);
  setTabOrder(btnEditCert, btnDeleteCert);
  setTabOrder(btnDeleteCert, cxgCertificates->View());
  setTabOrder(cxgCertificates->View(), btnNewTIFA);
  setTabOrder(btnNewTIFA, btnTIFAEdit);
  setTabOrder(btnTIFAEdit, btnTIFADelete);
  setTabOrder(btnTIFADelete, cxgTIFAs->View());
  setTabOrder(cxgTIFAs->View(), btnSave);
  setTabOrder(btnSave, btnCancel);

  // Wraps a handler so that its exceptions end in RunHandlingErrors. The save and delete handlers
  // report failures by throwing, and an exception must not escape from a slot into Qt's event
  // loop.
  auto run = [this](void (TVNSTIFAXCertsFrame::*handler)()) {
    return [this, handler] { RunHandlingErrors([this, handler] { (this->*handler)(); }); };
  };
  connect(btnNewCert, &QPushButton::clicked, this, run(&TVNSTIFAXCertsFrame::btnNewCertClick));
  connect(btnEditCert, &QPushButton::clicked, this, run(&TVNSTIFAXCertsFrame::btnEditCertClick));
  connect(btnDeleteCert, &QPushButton::clicked, this, run(&TVNSTIFAXCertsFrame::btnDeleteCertClick));
  connect(btnNewTIFA, &QPushButton::clicked, this, run(&TVNSTIFAXCertsFrame::btnNewTIFAClick));
  connect(btnTIFAEdit, &QPushButton::clicked, this, run(&TVNSTIFAXCertsFrame::btnTIFAEditClick));
  connect(btnTIFADelete, &QPushButton::clicked, this, run(&TVNSTIFAXCertsFrame::btnTIFADeleteClick));
  connect(btnSave, &QPushButton::clicked, this, run(&TVNSTIFAXCertsFrame::btnSaveClick));
  connect(btnCancel, &QPushButton::clicked, this, run(&TVNSTIFAXCertsFrame::btnCancelClick));
  // The signal also comes from changes made by code, so CertificateCellChanged and TIFACellChanged
  // test FChecking and FEditing before they judge a cell.
  connect(cxgCertificates->View()->model(), &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& index) { CertificateCellChanged(index.row(), index.column()); });
  connect(cxgTIFAs->View()->model(), &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& index) { TIFACellChanged(index.row(), index.column()); });
  // A certificate row added while editing is dated and signed at once.
  connect(cxgCertificates->View()->model(), &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) {
            // Outside certificate editing the rows come from storage with their own date and user.
            // When a reload happens during editing, ShowCertificates writes the stored values over
            // these two cells afterwards.
            if (FEditing != edCertificates) return;
            for (int row = first; row <= last; ++row) {
              cxgCertificates->SetCell(row, certLastEdit, DateToString(Storage()->CurrentDate()));
              cxgCertificates->SetCell(row, certEditUser, Storage()->CurrentUser());
            }
          });
  RestoreColumnLayouts();
  // Sets the first button state: without a parcel the action buttons are disabled, and as nothing
  // was being edited the host is not notified.
  EndEditing();
}

TVNSTIFAXCertsFrame::~TVNSTIFAXCertsFrame() {
  // Done while the grids still exist; child widgets are destroyed after this body has run.
  SaveColumnLayouts();
  ReleaseParcel();
}

void TVNSTIFAXCertsFrame::SaveColumnLayouts() const {
  // Without an options file the layouts are neither saved nor restored.
  if (!UserOptionsFile) return;
  cxgCertificates->Utils().SaveColumnsToIni(*UserOptionsFile, ClassName);
  cxgTIFAs->Utils().SaveColumnsToIni(*UserOptionsFile, ClassName);
}

void TVNSTIFAXCertsFrame::RestoreColumnLayouts() {
  if (!UserOptionsFile) return;
  cxgCertificates->Utils().RestoreColumnsFromIni(*UserOptionsFile, ClassName);
  cxgTIFAs->Utils().RestoreColumnsFromIni(*UserOptionsFile, ClassName);
}

void TVNSTIFAXCertsFrame::LoadComboBoxes() {
  VNSComboConfigureTifas().Configure(*cxgTIFAs, tifaCode);
  // The certificate types follow from the parcel's property class, so they can be loaded only once
  // a parcel is there.
  if (Parcel()) SetCertificateControls();
}

void TVNSTIFAXCertsFrame::DisplayData(const std::string& parcelNbr) {
  // Comes first, since the steps below work from the parcel read here. EndEditing follows the
  // filling because the buttons depend on the row counts, and the focus is set last because
  // EndEditing decides whether the certificate grid is enabled and visible.
  ReadParcel(parcelNbr);
  VNSComboConfigureTifas().Configure(*cxgTIFAs, tifaCode);
  ShowCertificates();
  ShowTIFAs();
  EndEditing();
  SetFocusToListView();
}

void TVNSTIFAXCertsFrame::ShowCertificates() {
  // Silences the cell checks while stored values are written, so old data raises no messages.
  FChecking = true;
  cxgCertificates->Clear();
  TTblParcelIFTCFTs& certificates = *Parcel()->GetIFTCFTs();
  for (int index = 0; index < certificates.Count(); ++index) {
    const TTblParcelIFTCFT& certificate = *certificates.GetItem(index);
    const int row = cxgCertificates->AppendRow();
    // SaveCertificates and the delete button find the stored certificate again by this id.
    cxgCertificates->SetCell(row, certData, std::to_string(certificate.GetRecordID()));
    cxgCertificates->SetCell(row, certNbr, certificate.GetCertificatenbr());
    cxgCertificates->SetCell(row, certType, certificate.GetCertificatetype());
    cxgCertificates->SetCell(row, certFirstYr, YearText(certificate.GetBaseyear()));
    cxgCertificates->SetCell(row, certInvestment, certificate.GetBaseValueStr());
    cxgCertificates->SetCell(row, certFinalYr, YearText(certificate.GetExpirationyear()));
    cxgCertificates->SetCell(row, certLastEdit, certificate.GetLastEditDateStr());
    cxgCertificates->SetCell(row, certEditUser, certificate.GetLastedituser());
    cxgCertificates->SetCell(row, certComments, certificate.GetComments());
  }
  FChecking = false;
}

void TVNSTIFAXCertsFrame::ShowTIFAs() {
  FChecking = true;
  cxgTIFAs->Clear();
  TViewParceltifas* rows = Storage()->TViewParceltifas_ByCreateSQL(
      "from view_parceltifas where ParcelNbr = " + TSysparcelnbrDomain_AsSqlString(ParcelNbr()));
  // A null result is treated like an empty one and leaves the grid without rows.
  for (int index = 0; rows != nullptr && index < rows->Count(); ++index) {
    TParcelTIFA tifa;
    tifa.Assign(*rows->GetItem(index));
    const int row = cxgTIFAs->AppendRow();
    // The code is kept twice: this hidden cell holds it as stored, the next one can be edited.
    // After a change from "12" to "14", SaveTIFAs still knows from here that "12" has to go.
    cxgTIFAs->SetCell(row, tifaData, tifa.GetTifacode());
    cxgTIFAs->SetCell(row, tifaCode, tifa.GetTifacode());
    cxgTIFAs->SetCell(row, tifaBaseValue, tifa.GetBaseValueStr());
  }
  FChecking = false;
}

void TVNSTIFAXCertsFrame::SetCertificateControls() {
  std::string taxRollCode;
  // Remembered for UpdateButtons and StartCertificates, so this method must run before the buttons
  // are updated.
  FCertificatesAllowed = CertificatesRequired(Parcel()->GetPropertyclass(), taxRollCode);
  if (FCertificatesAllowed) VNSComboExemptionCertType().Configure(*cxgCertificates, certType, taxRollCode);
  cxgCertificates->setEnabled(FCertificatesAllowed);
}

void TVNSTIFAXCertsFrame::SetFocusToListView() {
  // isVisible is also false while a parent is hidden; the focus request then goes to the TIFA
  // grid.
  if (cxgCertificates->isEnabled() && cxgCertificates->isVisible())
    cxgCertificates->View()->setFocus();
  else
    cxgTIFAs->View()->setFocus();
}

void TVNSTIFAXCertsFrame::UpdateButtons() {
  const bool shown = Parcel() != nullptr;
  // Either of two permits is enough for certificates, while TIFAs need the parcel edit permit.
  // Certificates also need a property class that requires them.
  const bool certRight = shown && FCertificatesAllowed && (Permits_ParcelsIFTEdit() || Permits_ParcelEdits());
  const bool tifaRight = shown && Permits_ParcelEdits();
  const bool idle = FEditing == edNone;
  btnNewCert->setEnabled(idle && certRight);
  // Editing and deleting need a row to work on; New does not.
  btnEditCert->setEnabled(idle && certRight && cxgCertificates->RowCount() > 0);
  btnDeleteCert->setEnabled(idle && certRight && cxgCertificates->RowCount() > 0);
  btnNewTIFA->setEnabled(idle && tifaRight);
  btnTIFAEdit->setEnabled(idle && tifaRight && cxgTIFAs->RowCount() > 0);
  btnTIFADelete->setEnabled(idle && tifaRight && cxgTIFAs->RowCount() > 0);
  btnSave->setEnabled(!idle);
  btnCancel->setEnabled(!idle);
  cxgCertificates->SetEditMode(FEditing == edCertificates);
  cxgTIFAs->SetEditMode(FEditing == edTIFAs);
  // The list being edited takes the other's place.
  pnlIFTCFT->setVisible(FEditing != edTIFAs);
  pnlTIFA->setVisible(FEditing != edCertificates);
  // Places the panels at once instead of waiting for the event loop, so the cell focused next
  // already has its final position.
  layout()->activate();
}

void TVNSTIFAXCertsFrame::StartEditing(TEditing list) {
  // Set first because UpdateButtons reads it, and the host's callbacks then find the frame already
  // in edit mode.
  FEditing = list;
  UpdateButtons();
  if (OnEditStarting) OnEditStarting();
  if (OnEditingChanged) OnEditingChanged(true);
}

void TVNSTIFAXCertsFrame::EndEditing() {
  // Kept before the reset, so the host hears of an end only when editing was really under way.
  // DisplayData calls this method after every load.
  const bool wasEditing = Editing();
  FEditing = edNone;
  // Sets FCertificatesAllowed from the current parcel, which UpdateButtons reads next.
  if (Parcel()) SetCertificateControls();
  UpdateButtons();
  if (wasEditing && OnEditingChanged) OnEditingChanged(false);
}

bool TVNSTIFAXCertsFrame::StartCertificates(const QPushButton& button) {
  if (Editing() || !Parcel()) return false;
  // Tested before the button's state: a class without certificates disables the button too, and
  // the user would otherwise get no explanation. The later test covers a missing permit or an
  // empty list.
  if (!FCertificatesAllowed) {
    MsgDlg(CertificatesNotAllowed, mtConfirmation, TMsgDlgButtons{mbOK}, 0);
    return false;
  }
  if (!button.isEnabled()) return false;
  StartEditing(edCertificates);
  return true;
}

void TVNSTIFAXCertsFrame::btnNewCertClick() {
  // The row is appended after editing has started, so the rowsInserted handler finds
  // edCertificates and fills in date and user.
  if (StartCertificates(*btnNewCert)) cxgCertificates->FocusCell(cxgCertificates->AppendRow(), certNbr);
}

void TVNSTIFAXCertsFrame::btnEditCertClick() {
  // Editing opens at the first row, whichever row had the focus before; the grid has one, as the
  // button is disabled without rows.
  if (StartCertificates(*btnEditCert)) cxgCertificates->FocusCell(0, certNbr);
}

void TVNSTIFAXCertsFrame::btnNewTIFAClick() {
  if (Editing() || !btnNewTIFA->isEnabled()) return;
  StartEditing(edTIFAs);
  cxgTIFAs->FocusCell(cxgTIFAs->AppendRow(), tifaCode);
}

void TVNSTIFAXCertsFrame::btnTIFAEditClick() {
  if (Editing() || !btnTIFAEdit->isEnabled()) return;
  StartEditing(edTIFAs);
  cxgTIFAs->FocusCell(0, tifaCode);
}

void TVNSTIFAXCertsFrame::CertificateCellChanged(int row, int column) {
  // Only the two year columns are checked, and only for entries made while certificates are being
  // edited.
  if (FChecking || FEditing != edCertificates || (column != certFirstYr && column != certFinalYr)) return;
  if (!YearTooSmall(cxgCertificates->Cell(row, column))) return;
  // Emptying the cell may bring this method back through dataChanged; an empty text is not too
  // small, so it stops there. It is done before the message, so the refused year is gone while the
  // dialog is open.
  cxgCertificates->SetCell(row, column, "");
  Refuse(column == certFirstYr ? "First year must be greater than or equal to 1000."
                               : "Final year must be greater than or equal to 1000.");
}

void TVNSTIFAXCertsFrame::TIFACellChanged(int row, int column) {
  if (FChecking || FEditing != edTIFAs || column != tifaCode) return;
  // Codes are compared instead of whole texts, so "12" and "12 - North" count as the same TIFA. A
  // text without a dash is taken whole as the code.
  const std::string code = TIFACodeOfText(cxgTIFAs->Cell(row, column));
  if (code.empty()) return;
  for (int other = 0; other < cxgTIFAs->RowCount(); ++other) {
    if (other == row || TIFACodeOfText(cxgTIFAs->Cell(other, tifaCode)) != code) continue;
    // The cell just changed gives way and the earlier row keeps its code. The change signal this
    // may cause ends at the test for an empty code above.
    cxgTIFAs->SetCell(row, column, "");
    Refuse("You have already used this TIFA Code for this parcel.  Please enter a different TIFA Code.");
    return;
  }
}

void TVNSTIFAXCertsFrame::DropUnsavedRow(TQVCodeBandedGrid& grid) {
  const int row = grid.FocusedRow();
  // A filled first cell marks a stored row, which only the page's own delete buttons remove. An
  // empty one means the row exists in the grid alone, so it can be dropped without storage.
  if (!grid.Editable() || row < 0 || !grid.Cell(row, 0).empty()) return;
  grid.View()->model()->removeRow(row);
}

void TVNSTIFAXCertsFrame::ApplyUpdates() {
  // The save path follows from the list being edited; with none, nothing happens.
  if (FEditing == edCertificates)
    SaveCertificates();
  else if (FEditing == edTIFAs)
    SaveTIFAs();
}

void TVNSTIFAXCertsFrame::SaveCertificates() {
  TQVCodeBandedGrid& grid = *cxgCertificates;
  // Posts the open cell before reading, so the entry still being typed takes part in the checks
  // and the save.
  grid.PostEdit();
  const auto blank = [&grid](int row) {
    // Last Edit and Edit User are left out because every row added during editing gets them at
    // once and would otherwise never count as blank.
    return RowBlank(grid, row, {certNbr, certType, certFirstYr, certInvestment, certFinalYr, certComments});
  };
  TStringList messages;
  for (int row = 0; row < grid.RowCount(); ++row) {
    // All rows are checked before a certificate is changed. A new blank row is ignored, but a
    // stored row that was emptied is still checked, so blanking it is refused and does not delete
    // it. A row lacking both number and type adds two messages.
    if (!grid.Cell(row, certData).empty() || !blank(row)) {
      if (Trim(grid.Cell(row, certNbr)).empty()) messages.Add("You must enter a certificate number.");
      if (Trim(grid.Cell(row, certType)).empty()) messages.Add("You must enter a certificate type.");
    }
  }
  if (!messages.IsEmpty()) throw EValidationException(messages.Text());
  // Taken once, so all rows of one save carry the same time and user. Each row written is stamped,
  // even if its other cells are unchanged.
  const TDateTime now = Storage()->CurrentDate();
  const std::string user = Storage()->CurrentUser();
  try {
    TTblParcelIFTCFTs& certificates = *Parcel()->GetIFTCFTs();
    // Rows added to the list join the storage's working cache.
    certificates.SyncCache = true;
    for (int row = 0; row < grid.RowCount(); ++row) {
      const std::string recordID = grid.Cell(row, certData);
      // Must follow the same rule as the check above, or a blank row would be stored without
      // number and type.
      if (recordID.empty() && blank(row)) continue;
      TTblParcelIFTCFT* certificate = nullptr;
      // Looks for the certificate by its id as text. The empty id of a new row equals no number's
      // text, so the search ends with null and a certificate is added.
      for (int index = 0; index < certificates.Count() && certificate == nullptr; ++index)
        if (std::to_string(certificates.GetItem(index)->GetRecordID()) == recordID)
          certificate = certificates.GetItem(index);
      if (certificate == nullptr) certificate = static_cast<TTblParcelIFTCFT*>(certificates.Add());
      certificate->SetCertificatenbr(Trim(grid.Cell(row, certNbr)));
      certificate->SetCertificatetype(Trim(grid.Cell(row, certType)));
      certificate->SetBaseYearStr(grid.Cell(row, certFirstYr));
      certificate->SetExpireYearStr(grid.Cell(row, certFinalYr));
      certificate->SetBaseValueStr(grid.Cell(row, certInvestment));
      certificate->SetLasteditdate(now);
      certificate->SetLastedituser(user);
      certificate->SetComments(grid.Cell(row, certComments));
      grid.SetCell(row, certLastEdit, DateToString(now));
      grid.SetCell(row, certEditUser, user);
    }
    // Applied once after the loop, when every row has been copied into its object.
    Storage()->ApplyUpdates();
  } catch (...) {
    // Nothing of a failed save waits for a later apply; the typed rows stay.
    Storage()->CancelUpdates();
    // The parcel's certificates already carry the typed values at this point. Reading the parcel
    // again drops them, so another save starts from stored data, and the error then goes on to the
    // caller.
    ReadParcel(ParcelNbr());
    throw;
  }
}

void TVNSTIFAXCertsFrame::SaveTIFAs() {
  TQVCodeBandedGrid& grid = *cxgTIFAs;
  grid.PostEdit();
  TStringList messages;
  for (int row = 0; row < grid.RowCount(); ++row) {
    // A code is judged by the part before the dash, so a cell holding just "- North" has none.
    const bool code = !TIFACodeOfText(grid.Cell(row, tifaCode)).empty();
    // A stored row left without a code is removed; a new one without anything is skipped.
    if (!code && (!grid.Cell(row, tifaData).empty() || RowBlank(grid, row, {tifaBaseValue}))) continue;
    if (!code) messages.Add("You must enter a Tifa Code.");
    // A text that is no number throws here at once, ahead of the messages collected so far. An
    // amount of 0 is a number but is refused through the list. Nothing has been stored yet in
    // either case.
    if (WholeDollars(grid.Cell(row, tifaBaseValue)) == 0) messages.Add("You must enter a Base Value.");
  }
  if (!messages.IsEmpty()) throw EValidationException(messages.Text());
  // One procedure work: a failure stores none of the rows.
  TProcedureWork work(*Storage());
  for (int row = 0; row < grid.RowCount(); ++row) {
    const std::string stored = grid.Cell(row, tifaData);
    const std::string code = TIFACodeOfText(grid.Cell(row, tifaCode));
    // A stored "12" changed to "14 - North" is deleted as "12" and then written as "14"; an
    // emptied code is deleted and not written again. With the code unchanged the delete is skipped
    // and the row is just written with its base value.
    if (!stored.empty() && stored != code) Storage()->ParceltifasD(ParcelNbr(), stored);
    if (!code.empty()) Storage()->ParceltifasIu(ParcelNbr(), code, WholeDollars(grid.Cell(row, tifaBaseValue)));
  }
  work.Apply();
}

void TVNSTIFAXCertsFrame::CancelUpdates() {
  // Certificate changes can be waiting in the storage's cache. TIFA entries stay in the grid until
  // SaveTIFAs runs, so there is nothing to take back for them.
  if (FEditing == edCertificates) Storage()->CancelUpdates();
}

void TVNSTIFAXCertsFrame::btnSaveClick() {
  if (!Editing()) return;
  SaveThroughHost();
  // Reached only if the save did not throw. After a failure the frame therefore stays in edit mode
  // with the typed rows, and after a success this call ends editing.
  DisplayData(ParcelNbr());
}

void TVNSTIFAXCertsFrame::btnCancelClick() {
  if (!Editing()) return;
  CancelThroughHost();
  // Reading again replaces the typed rows with the stored ones and leaves edit mode.
  DisplayData(ParcelNbr());
}

void TVNSTIFAXCertsFrame::btnDeleteCertClick() {
  if (Editing() || !btnDeleteCert->isEnabled()) return;
  if (!ConfirmDelete()) return;
  const int row = cxgCertificates->FocusedRow();
  // Without a focused stored row nothing is deleted, and the host is not told of a change.
  if (row < 0 || cxgCertificates->Cell(row, certData).empty()) return;
  const std::string recordID = cxgCertificates->Cell(row, certData);
  if (OnChanging) OnChanging();
  try {
    TTblParcelIFTCFTs& certificates = *Parcel()->GetIFTCFTs();
    certificates.SyncCache = true;
    for (int index = 0; index < certificates.Count(); ++index)
      if (std::to_string(certificates.GetItem(index)->GetRecordID()) == recordID) {
        certificates.Delete(index);
        // Deleting shifts the items behind it, so the loop stops right after the match.
        break;
      }
    Storage()->ApplyUpdates();
  } catch (...) {
    Storage()->CancelUpdates();
    // There are no typed rows to keep here, so a failed delete shows the stored state again in
    // full before the error goes on.
    DisplayData(ParcelNbr());
    throw;
  }
  DisplayData(ParcelNbr());
  // Called after a successful delete and reload only; a failure leaves the earlier OnChanging
  // without this counterpart.
  if (OnChanged) OnChanged();
}

void TVNSTIFAXCertsFrame::btnTIFADeleteClick() {
  if (Editing() || !btnTIFADelete->isEnabled()) return;
  if (!ConfirmDelete()) return;
  const int row = cxgTIFAs->FocusedRow();
  if (row < 0 || cxgTIFAs->Cell(row, tifaData).empty()) return;
  if (OnChanging) OnChanging();
  {
    // The block ends the unit of work before DisplayData reads the rows again.
    TProcedureWork work(*Storage());
    // Uses the hidden stored code, not the text of the visible cell.
    Storage()->ParceltifasD(ParcelNbr(), cxgTIFAs->Cell(row, tifaData));
    work.Apply();
  }
  DisplayData(ParcelNbr());
  if (OnChanged) OnChanged();
}
