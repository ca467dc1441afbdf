/*
 * Builds the three-page denial wizard and runs it for a new bill or an edit. BuildForm lays the
 * controls out on one frame per page before rules are bound; after that the rules hold the data,
 * while ValidatePage and FormUpdateUI have it checked and adjust the screen. Saving goes through
 * three update hooks to the shared storage. NewDenialBillForm uses a form that owns its rules,
 * whereas EditDenialBillForm makes rules around the caller's bill.
 */
#include "taxperiods/screens/denial_wizard_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/storage/model_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "framework/rules/ui_publisher.h"
#include "framework/screens/ui_frame.h"
#include "ground/values/assertion_failed.h"
#include "parcels/screens/contact_select_frame.h"
#include "taxperiods/rules/wg_denial_bill.h"
#include "taxperiods/rules/wg_denial_bill_business_rules.h"
#include "taxperiods/screens/denial_tax_bills_select_frame.h"
#include "taxperiods/screens/denial_wizard_general_frame.h"
#include "taxperiods/screens/denial_wizard_header_frame.h"
#include "taxperiods/screens/denial_wizard_summary_frame.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/widgets/forms/form_classes.h"

namespace {

// Makes a control and its form row in one step. QFormLayout ties the caption's label to the
// control, so an ampersand gives a shortcut: "Denial Da&te:" answers to Alt+T. The object name
// matters too, as the general frame looks up txtDenialDate by it.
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

// Null until SetDenialEditReceiptsView installs a view; EditDenialBillForm tests it before the
// call.
TDenialEditReceiptsView gEditReceiptsView = nullptr;

// A form made by name gets no arguments, so it takes the constructor that owns its rules and
// starts a new bill.
const TFormClassRegistration gNewDenialFormClass("TVNSManagePANewDenialForm",
                                                 [] { return std::make_unique<TVNSManagePANewDenialForm>(); });

// A page's bound frame: the binder maps the active page only, a frame binds itself.
template <class TFrame = TQORUIFrame>
TFrame* PageFrame(QWidget* page, const char* name) {
  // The layout goes on the page, not on the frame, because a widget holds only one: the general
  // and details frames get theirs in BuildForm, the summary frame sets its own in its constructor.
  auto* frame = new TFrame(page);
  frame->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame);
  return frame;
}

}  // namespace

// The order of the bases matters: the rules base comes first, so its pointer is filled before
// FRules takes a reference to *OwnedRules.
TVNSManagePANewDenialForm::TVNSManagePANewDenialForm(QWidget* parent)
    : TDenialWizardOwnedRules{TWGDenialBillNewBusinessRules::CreateEmpty()},
      TQORBREditWizardForm(parent),
      FRules(*OwnedRules) {
  BuildForm(false);
  // Empty new-bill rules carry no construction messages to refuse.
  if (!SetBusinessRules(OwnedRules.get())) throw EAssertionFailed("New denial bill rules refused");
}

// OwnedRules stays null here and FRules refers to the caller's object, which must outlive the
// form. The constructor binds nothing itself.
TVNSManagePANewDenialForm::TVNSManagePANewDenialForm(TWGDenialBillBusinessRules& rules, bool editing,
                                                     QWidget* parent)
    : TQORBREditWizardForm(parent), FRules(rules) {
  BuildForm(editing);
}

TVNSManagePANewDenialForm::~TVNSManagePANewDenialForm() = default;

// Runs once per form, from either constructor. The editing flag picks the title and whether the
// denied base panel starts out visible; the rest is the same for both uses.
void TVNSManagePANewDenialForm::BuildForm(bool editing) {
  setObjectName(QStringLiteral("VNSManagePANewDenialForm"));
  setWindowTitle(editing ? QStringLiteral("Edit Denial Bill") : QStringLiteral("New Denial Bill"));

  auto* header = new QVBoxLayout(HeaderPanel);
  header->setContentsMargins(0, 0, 0, 0);
  frameHeader = new TVNSManagePAHeaderFrame(HeaderPanel);
  header->addWidget(frameHeader);

  tsGeneral = AddPage("tsGeneral", QStringLiteral("General Information"));
  frameGeneral = PageFrame<TDenialWizardGeneralFrame>(tsGeneral, "frameGeneral");
  auto* general = new QGridLayout(frameGeneral);
  general->addWidget(new QLabel(QStringLiteral("Denial Tax Bill Summary"), frameGeneral), 0, 0, 1, 2);
  auto* billing = new QGroupBox(QStringLiteral("Billing Information"), frameGeneral);
  auto* billingForm = new QFormLayout(billing);
  txtDenialDate = Named<TQORCalendarEdit>(billing, billingForm, "Denial Da&te:", "txtDenialDate");
  txtDenialyear = Named<QLabel>(billing, billingForm, "Denial Year:", "txtDenialyear");
  lblEndofGrace = Named<QLabel>(billing, billingForm, "End of Grace:", "lblEndofGrace");
  // A drop-down list of the enumeration's members, which the binder lists.
  auto* deniers = Named<TQORTestCustomComboBox>(billing, billingForm, "Denied &By:", "cbDeniedByEnum");
  deniers->SetStyle(csDropDownList);
  cbDeniedByEnum = deniers;
  chkIsAmnesty = Named<QCheckBox>(billing, billingForm, "Amnesty:", "chkIsAmnesty");
  // Shown only: the bill decides amnesty.
  chkIsAmnesty->setFocusPolicy(Qt::NoFocus);
  chkIsAmnesty->setAttribute(Qt::WA_TransparentForMouseEvents);
  general->addWidget(billing, 1, 0);

  auto* owner = new QGroupBox(QStringLiteral("Owner Name and Address"), frameGeneral);
  auto* ownerForm = new QFormLayout(owner);
  // The frame created the selector as its own child; the owner box takes it over here, and the
  // frame keeps its pointer to go on filling it.
  frameGeneral->ContactSelectFrame->setParent(owner);
  ownerForm->addRow(frameGeneral->ContactSelectFrame);
  txtCoowner = Named<QLineEdit>(owner, ownerForm, "Co-O&wners", "txtCoowner");
  general->addWidget(owner, 1, 1);

  auto* reasons = new QGroupBox(QStringLiteral("Reason(s) for Denial"), frameGeneral);
  auto* reasonsForm = new QFormLayout(reasons);
  chkIsReasonOwnerNotMIRes = Reason(reasons, reasonsForm, "Owner not a Michigan Resident", "chkIsReasonOwnerNotMIRes");
  chkIsReasonnotprincipalres =
      Reason(reasons, reasonsForm, "Property is not Owner's Principal Residence", "chkIsReasonnotprincipalres");
  ckbIsReasonPersonNotOwner =
      Reason(reasons, reasonsForm, "Person Claiming is not the Owner", "ckbIsReasonPersonNotOwner");
  memReasonOtherDescription = new QPlainTextEdit(reasons);
  memReasonOtherDescription->setObjectName(QStringLiteral("memReasonOtherDescription"));
  memReasonOtherDescription->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Tab leaves the memo as it leaves any box.
  memReasonOtherDescription->setTabChangesFocus(true);
  // Room for three text lines plus 10 pixels: at a line spacing of 16 the box is 3 * 16 + 10 = 58
  // pixels high.
  memReasonOtherDescription->setFixedHeight(memReasonOtherDescription->fontMetrics().lineSpacing() * 3 + 10);
  auto* otherCaption = new QLabel(QStringLiteral("&Other Reason"), reasons);
  otherCaption->setBuddy(memReasonOtherDescription);
  reasonsForm->addRow(otherCaption, memReasonOtherDescription);
  general->addWidget(reasons, 2, 0);
  frameGeneral->pnlDeniedBase->setParent(frameGeneral);
  general->addWidget(frameGeneral->pnlDeniedBase, 2, 1, Qt::AlignTop);
  // The two panel columns share the width.
  general->setColumnStretch(0, 1);
  general->setColumnStretch(1, 1);
  // Row 3 is empty and takes the spare height, which keeps the rows above it packed at the top.
  general->setRowStretch(3, 1);
  // A new bill has no denied base until its general page passed its check.
  frameGeneral->pnlDeniedBase->setVisible(editing);

  tsDetails = AddPage("tsDetails", QStringLiteral("Tax Period Detail"));
  frameDetails = PageFrame<TVNSManagePADenialTaxBillsSelectFrame>(tsDetails, "frameDetails");
  QWidget* pageDetails = frameDetails;
  auto* details = new QVBoxLayout(pageDetails);
  auto* top = new QFormLayout();
  edtGroupPC = NewRateEdit(pageDetails, "edtGroupPC", 2, true);
  top->addRow(QStringLiteral("&New %: "), edtGroupPC);
  details->addWidget(new QLabel(QStringLiteral("  Tax Bills with Deniable Items"), pageDetails));
  details->addLayout(top);
  cxgPeriods = new TQorBandedTableView(pageDetails);
  cxgPeriods->setObjectName(QStringLiteral("cxgPeriods"));
  // The four column lists match by position and have ten entries each, so a column added or moved
  // must change in all of them. Index 7, for example, is cxgcPeriods_NewHomesteadPC with caption
  // "New %", format "0.0000" and edit format "0.00".
  cxgPeriods->setProperty(
      "columnNames",
      QStringList{"cxgcPeriods_IsGroupedPC", "cxgcPeriods_TaxPeriod", "cxgcPeriods_TaxableOriginal",
                  "cxgcPeriods_OwnerFullName", "cxgcPeriods_OriginalBaseDue", "cxgcPeriods_OriginalYetDue",
                  "cxgcPeriods_OriginalHomesteadPC", "cxgcPeriods_NewHomesteadPC", "cxgcPeriods_WaiveInterest",
                  "cxgcPeriods_WaivePenalty"});
  cxgPeriods->setProperty("columnCaptions", QStringList{" ", "Period", "Taxable Value", "Owner", "Org Tax",
                                                        "Org Due", "Org %", "New %", "WI", "WP"});
  cxgPeriods->setProperty("columnFormats",
                          QStringList{"check", "", "", "", "", "", "0.0000", "0.0000", "check", "check"});
  cxgPeriods->setProperty("columnEditFormats", QStringList{"", "", "", "", "", "", "", "0.00", "", ""});
  cxgPeriods->SetEditing(true);
  cxgPeriods->verticalHeader()->hide();
  cxgPeriods->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  details->addWidget(cxgPeriods, 1);
  details->addWidget(new QLabel(QStringLiteral("  Deniable Levy Items by Tax Bill"), pageDetails));
  details->addWidget(frameDetails->cxgDeniableItems, 1);
  auto* total = new QFormLayout();
  lblDenialBilledTotal = Named<QLineEdit>(pageDetails, total, "Total Levy Exemption Denied:", "lblDenialBilledTotal");
  lblDenialBilledTotal->setReadOnly(true);
  lblDenialBilledTotal->setFocusPolicy(Qt::NoFocus);
  lblDenialBilledTotal->setAlignment(Qt::AlignRight);
  details->addLayout(total);

  tsSummary = AddPage("tsSummary", QStringLiteral("Bill Summary"));
  frameSummary = PageFrame<TDenialWizardSummaryFrame>(tsSummary, "frameSummary");
  resize(760, 520);
}

// Clears the error list first, so that the count tested below speaks for this page alone and not
// for one checked earlier. The denied base panel appears once the general page yields no errors,
// and a later failure does not hide it again. The summary page gets no check here.
void TVNSManagePANewDenialForm::ValidatePage(QWidget* sheet) {
  FRules.GetValidateErrors().Clear();
  if (sheet == tsGeneral) {
    FRules.ValidateGeneral();
    if (FRules.GetValidateErrors().Count() == 0) frameGeneral->pnlDeniedBase->setVisible(true);
  }
  if (sheet != tsDetails) return;
  FRules.ValidateDetails(true);
  // The summary shows the periods and amounts as they stand now.
  FRules.GetPublisher().NotifyPubProps({"deniedperiods", "denialbilledtotal", "denialpaidtotalwgstr",
                                        "denialbaseduewgstr", "adminfeeduewgstr", "denialbillbasewithadminwgstr",
                                        "totalinterestwgstr", "totalpenaltywgstr", "denialbilltotalduewgstr"});
}

// The base runs first, because the code below reads the enabled states it leaves and then sets its
// own captions. A hidden button comes back once it is enabled, since isEnabled does not depend on
// visibility.
void TVNSManagePANewDenialForm::FormUpdateUI() {
  TQORBREditWizardForm::FormUpdateUI();
  QWidget* page = PageControl->currentWidget();
  if (page == tsGeneral) NextButton->setText(QStringLiteral("&Details >>"));
  if (page == tsDetails) NextButton->setText(QStringLiteral("&Summary >>"));
  // Only the moves open now are offered; the parcel is chosen on the general page.
  for (QPushButton* button : {BackButton, NextButton, SaveButton}) button->setVisible(button->isEnabled());
  frameHeader->edtParcelNbr->setEnabled(page == tsGeneral);
}

// The three update hooks hand the form's unit of work to the shared storage; nothing in this class
// calls them.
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

// The form lives on the stack and owns its rules, so both are gone on return. Any result but
// Accepted answers false. The receipts view is not used for a new bill.
bool NewDenialBillForm(QWidget* parent) {
  TVNSManagePANewDenialForm form(parent);
  return form.exec() == QDialog::Accepted;
}

// Relies on locals being destroyed in reverse order: first the form, which refers to the rules,
// then the rules, which work on the caller's bill, and the model frame last. Keep the three
// declarations in this order.
bool EditDenialBillForm(TWGDenialBill& bill, QWidget* parent) {
  // The save clears the models of the current heap; the caller's bill lives
  // on the outer one, so the rules let go of it before it can be freed.
  const TModelFrame frame(*Storage());
  auto rules = TWGDenialBillEDitBusinessRules::Create(&bill);
  auto form = TQORBREditForm::CreateForBR<TVNSManagePANewDenialForm>(rules.get(), *rules, true, parent);
  if (form == nullptr || form->exec() != QDialog::Accepted) return false;
  // Reached only after an accepted edit, with the rules still alive for the view. With a view
  // installed, 2 receipts call it and 0 skip it; the answer is true either way.
  if (gEditReceiptsView != nullptr && rules->GetEditReceiptCount() > 0) gEditReceiptsView(*rules, parent);
  return true;
}
