#include "taxperiods/denial_wizard_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "controls/edit_mode_setter.h"
#include "controls/key_value_combo.h"
#include "framework/ui_publisher.h"
#include "foundation/values/string_list.h"
#include "platform/ui/framework/ui_frame.h"
#include "storage/storage.h"
#include "storage/storage_access.h"
#include "taxperiods/denial_tax_bills_select_frame.h"
#include "parcels/contact_select_frame.h"
#include "taxperiods/denial_wizard_general_frame.h"
#include "taxperiods/rules/wg_denial_bill.h"
#include "taxperiods/rules/wg_denial_bill_business_rules.h"
#include "taxrules/lookups/lookup_loaders.h"

namespace {

template <class TControl>
TControl* Named(QWidget* page, QFormLayout* form, const char* caption, const char* name) {
  auto* control = new TControl(page);
  control->setObjectName(QString::fromLatin1(name));
  form->addRow(QString::fromLatin1(caption), control);
  return control;
}

QCheckBox* Reason(QWidget* page, QFormLayout* form, const char* caption, const char* name) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), page);
  box->setObjectName(QString::fromLatin1(name));
  form->addRow(QString(), box);
  return box;
}

TDenialEditReceiptsView gEditReceiptsView = nullptr;

// A page's bound frame: the binder maps the active page only, a frame binds itself.
template <class TFrame = TQORUIFrame>
TFrame* PageFrame(QWidget* page, const char* name) {
  auto* frame = new TFrame(page);
  frame->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame);
  return frame;
}

}  // namespace

TVNSManagePANewDenialForm::TVNSManagePANewDenialForm(TWGDenialBillBusinessRules& rules, bool editing,
                                                     QWidget* parent)
    : TQORBREditWizardForm(parent), FRules(rules) {
  setObjectName(QStringLiteral("VNSManagePANewDenialForm"));
  setWindowTitle(editing ? QStringLiteral("Edit Denial Bill") : QStringLiteral("New Denial Bill"));

  tsGeneral = AddPage("tsGeneral", QStringLiteral("General Information"));
  frameGeneral = PageFrame<TDenialWizardGeneralFrame>(tsGeneral, "frameGeneral");
  QWidget* pageGeneral = frameGeneral;
  auto* general = new QFormLayout(pageGeneral);
  edtParcelnbr = Named<QLineEdit>(pageGeneral, general, "&Parcel Number:", "edtParcelnbr");
  general->addRow(QStringLiteral("Owner Name and Address:"), frameGeneral->ContactSelectFrame);
  edtDenialdate = Named<QLineEdit>(pageGeneral, general, "Denial &Date:", "edtDenialdate");
  lblDenialYear = Named<QLabel>(pageGeneral, general, "Denial Year:", "lblDenialYear");
  cbDeniedby = Named<TQORTestCustomComboBox>(pageGeneral, general, "Denied &By:", "cbDeniedby");
  auto* deniers = static_cast<TQORTestCustomComboBox*>(cbDeniedby);
  deniers->AddItemValuePair("", "");
  deniers->AddItemValuePair("County", "C");
  deniers->AddItemValuePair("State", "S");
  deniers->AddItemValuePair("Township", "T");
  chkIsReasonNotPrincipalRes = Reason(pageGeneral, general, "Not a principal residence", "chkIsReasonNotPrincipalRes");
  chkIsReasonOwnerNotMIres = Reason(pageGeneral, general, "Owner not a Michigan resident", "chkIsReasonOwnerNotMIres");
  chkIsReasonPersonNotOwner =
      Reason(pageGeneral, general, "Person claiming is not the owner", "chkIsReasonPersonNotOwner");
  edtReasonotherdescription = Named<QLineEdit>(pageGeneral, general, "&Other Reason:", "edtReasonotherdescription");
  edtAuthoritycode = Named<QLineEdit>(pageGeneral, general, "&Authority Code:", "edtAuthoritycode");
  edtCoowner = Named<QLineEdit>(pageGeneral, general, "&Co-Owner:", "edtCoowner");
  chkIsAmnesty = Named<QCheckBox>(pageGeneral, general, "Amnesty:", "chkIsAmnesty");
  // Shown only: the bill decides amnesty.
  chkIsAmnesty->setFocusPolicy(Qt::NoFocus);
  chkIsAmnesty->setAttribute(Qt::WA_TransparentForMouseEvents);
  general->addRow(frameGeneral->pnlDeniedBase);
  // A new bill has no denied base until its general page passed its check.
  frameGeneral->pnlDeniedBase->setVisible(editing);

  tsDetails = AddPage("tsDetails", QStringLiteral("Tax Period Detail"));
  frameDetails = PageFrame<TVNSManagePADenialTaxBillsSelectFrame>(tsDetails, "frameDetails");
  QWidget* pageDetails = frameDetails;
  auto* details = new QVBoxLayout(pageDetails);
  auto* top = new QFormLayout();
  edtGroupPC = Named<QLineEdit>(pageDetails, top, "&New PRE/QAG %:", "edtGroupPC");
  edtPaymentDate = Named<QLineEdit>(pageDetails, top, "&Interest As Of:", "edtPaymentDate");
  details->addLayout(top);
  cxgPeriods = new TQorBandedTableView(pageDetails);
  cxgPeriods->setObjectName(QStringLiteral("cxgPeriods"));
  cxgPeriods->setProperty(
      "columnNames",
      QStringList{"cxgcPeriods_IsGroupedPC", "cxgcPeriods_TaxPeriod", "cxgcPeriods_OwnerFullName",
                  "cxgcPeriods_OriginalHomesteadPC", "cxgcPeriods_NewHomesteadPC", "cxgcPeriods_WaiveInterest",
                  "cxgcPeriods_WaivePenalty", "cxgcPeriods_DenialBillAmount", "cxgcPeriods_InterestAmount",
                  "cxgcPeriods_PenaltyAmount"});
  cxgPeriods->setProperty("columnCaptions", QStringList{" ", "Period", "Owner", "Org %", "New %", "WI", "WP",
                                                        "Denial Billed", "Interest", "Penalty"});
  cxgPeriods->SetEditing(true);
  cxgPeriods->verticalHeader()->hide();
  cxgPeriods->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  details->addWidget(cxgPeriods, 1);
  details->addWidget(new QLabel(QStringLiteral("  Deniable Levy Items by Tax Bill"), pageDetails));
  details->addWidget(frameDetails->cxgDeniableItems, 1);

  tsSummary = AddPage("tsSummary", QStringLiteral("Bill Summary"));
  QWidget* pageSummary = PageFrame(tsSummary, "frameSummary");
  auto* summary = new QFormLayout(pageSummary);
  lblDenialBilledTotalWGStr = Named<QLabel>(pageSummary, summary, "Total Denied Amount:", "lblDenialBilledTotalWGStr");
  lblTotalPenaltyWGStr = Named<QLabel>(pageSummary, summary, "Penalty:", "lblTotalPenaltyWGStr");
  lblTotalInterestWGStr = Named<QLabel>(pageSummary, summary, "Interest:", "lblTotalInterestWGStr");
  lblAdminFeeWGStr = Named<QLabel>(pageSummary, summary, "Administration Fee:", "lblAdminFeeWGStr");
  lblDenialBillTotalDueWGStr = Named<QLabel>(pageSummary, summary, "Denial Bill Total Due:", "lblDenialBillTotalDueWGStr");
  cbVoidReason = Named<TQORTestCustomComboBox>(pageSummary, summary, "&Void Reason:", "cbVoidReason");
  TStringList display, codes;
  LoadTaxReceiptVoidReasons(&display, &codes);
  auto* reasons = static_cast<TQORTestCustomComboBox*>(cbVoidReason);
  reasons->AddItemValuePair("", "");
  for (int i = 0; i < display.Count() && i < codes.Count(); ++i) reasons->AddItemValuePair(display[i], codes[i]);
  // The void reason is asked on an edit only.
  cbVoidReason->setVisible(editing);
  summary->labelForField(cbVoidReason)->setVisible(editing);
  resize(760, 520);
}

void TVNSManagePANewDenialForm::ValidatePage(QWidget* sheet) {
  FRules.GetValidateErrors().Clear();
  if (sheet == tsGeneral) {
    FRules.ValidateGeneral();
    if (FRules.GetValidateErrors().Count() == 0) frameGeneral->pnlDeniedBase->setVisible(true);
  }
  if (sheet != tsDetails) return;
  FRules.ValidateDetails(true);
  // The summary shows the amounts as they stand now.
  FRules.GetPublisher().NotifyPubProps({"denialbilledtotalwgstr", "totalpenaltywgstr", "totalinterestwgstr",
                                        "adminfeewgstr", "denialbilltotalduewgstr"});
}

void TVNSManagePANewDenialForm::FormUpdateUI() {
  TQORBREditWizardForm::FormUpdateUI();
  QWidget* page = PageControl->currentWidget();
  if (page == tsGeneral) NextButton->setText(QStringLiteral("&Details >>"));
  if (page == tsDetails) NextButton->setText(QStringLiteral("&Summary >>"));
}

void TVNSManagePANewDenialForm::StartUpdates() {
  Storage()->StartUpdates();
}

void TVNSManagePANewDenialForm::ApplyUpdates() {
  Storage()->ApplyUpdates();
}

void TVNSManagePANewDenialForm::CancelUpdates() {
  Storage()->CancelUpdates();
}

void SetDenialEditReceiptsView(TDenialEditReceiptsView view) {
  gEditReceiptsView = view;
}

bool NewDenialBillForm(QWidget* parent) {
  auto rules = TWGDenialBillNewBusinessRules::CreateEmpty();
  auto form = TQORBREditForm::CreateForBR<TVNSManagePANewDenialForm>(rules.get(), *rules, false, parent);
  return form != nullptr && form->exec() == QDialog::Accepted;
}

bool EditDenialBillForm(TWGDenialBill& bill, QWidget* parent) {
  auto rules = TWGDenialBillEDitBusinessRules::Create(&bill);
  auto form = TQORBREditForm::CreateForBR<TVNSManagePANewDenialForm>(rules.get(), *rules, true, parent);
  if (form == nullptr || form->exec() != QDialog::Accepted) return false;
  if (gEditReceiptsView != nullptr && rules->GetEditReceiptCount() > 0) gEditReceiptsView(*rules, parent);
  return true;
}
