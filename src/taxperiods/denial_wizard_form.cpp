/*
 * Runs the wizard that enters a new denial bill or edits an existing one, on three pages: general
 * data, tax periods and summary. The form builds its widgets in code and leaves the checks to the
 * bill's business rules, which it either owns (new bill) or borrows from the caller (edit).
 * Leaving a page goes through ValidatePage, and the start, apply and cancel of updates go to the
 * shared storage. The two functions at the end show the form modally and answer whether it was
 * accepted.
 */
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
#include "foundation/values/assertion_failed.h"
#include "platform/ui/forms/form_classes.h"
#include "platform/ui/framework/ui_frame.h"
#include "storage/storage.h"
#include "storage/storage_access.h"
#include "taxperiods/denial_tax_bills_select_frame.h"
#include "parcels/contact_select_frame.h"
#include "taxperiods/denial_wizard_general_frame.h"
#include "taxperiods/denial_wizard_summary_frame.h"
#include "taxperiods/rules/wg_denial_bill.h"
#include "taxperiods/rules/wg_denial_bill_business_rules.h"

namespace {

// Makes a control, names it and adds it to the form as a captioned row. An ampersand in the
// caption sets the shortcut: QFormLayout makes the field the label's buddy, so "Denial &Date:"
// takes Alt+D to the date field.
template <class TControl>
TControl* Named(QWidget* page, QFormLayout* form, const char* caption, const char* name) {
  auto* control = new TControl(page);
  control->setObjectName(QString::fromLatin1(name));
  form->addRow(QString::fromLatin1(caption), control);
  return control;
}

// The caption belongs to the check box itself, so the label column of its row stays blank and the
// boxes line up with the fields.
QCheckBox* Reason(QWidget* page, QFormLayout* form, const char* caption, const char* name) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), page);
  box->setObjectName(QString::fromLatin1(name));
  form->addRow(QString(), box);
  return box;
}

TDenialEditReceiptsView gEditReceiptsView = nullptr;

// Registered during static initialisation under the class name. The factory uses the default
// constructor, so a form made by name is the new-bill wizard with its own rules.
const TFormClassRegistration gNewDenialFormClass("TVNSManagePANewDenialForm",
                                                 [] { return std::make_unique<TVNSManagePANewDenialForm>(); });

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

// The owned rules sit in a base class because bases are constructed before members: they must
// exist by the time FRules is initialised from them. The widgets are built before the rules are
// attached.
TVNSManagePANewDenialForm::TVNSManagePANewDenialForm(QWidget* parent)
    : TDenialWizardOwnedRules{TWGDenialBillNewBusinessRules::CreateEmpty()},
      TQORBREditWizardForm(parent),
      FRules(*OwnedRules) {
  BuildForm(false);
  // Empty new-bill rules carry no construction messages to refuse.
  if (!SetBusinessRules(OwnedRules.get())) throw EAssertionFailed("New denial bill rules refused");
}

// The rules stay the caller's and must outlive the form. This constructor does not call
// SetBusinessRules; EditDenialBillForm gives the rules to CreateForBR as well as to this
// constructor.
TVNSManagePANewDenialForm::TVNSManagePANewDenialForm(TWGDenialBillBusinessRules& rules, bool editing,
                                                     QWidget* parent)
    : TQORBREditWizardForm(parent), FRules(rules) {
  BuildForm(editing);
}

TVNSManagePANewDenialForm::~TVNSManagePANewDenialForm() = default;

void TVNSManagePANewDenialForm::BuildForm(bool editing) {
  setObjectName(QStringLiteral("VNSManagePANewDenialForm"));
  setWindowTitle(editing ? QStringLiteral("Edit Denial Bill") : QStringLiteral("New Denial Bill"));

  tsGeneral = AddPage("tsGeneral", QStringLiteral("General Information"));
  frameGeneral = PageFrame<TDenialWizardGeneralFrame>(tsGeneral, "frameGeneral");
  // The fields are children of the frame and not of the tab page, whose own layout already holds
  // the frame.
  QWidget* pageGeneral = frameGeneral;
  auto* general = new QFormLayout(pageGeneral);
  edtParcelnbr = Named<QLineEdit>(pageGeneral, general, "&Parcel Number:", "edtParcelnbr");
  general->addRow(QStringLiteral("Owner Name and Address:"), frameGeneral->ContactSelectFrame);
  edtDenialdate = Named<QLineEdit>(pageGeneral, general, "Denial &Date:", "edtDenialdate");
  lblDenialYear = Named<QLabel>(pageGeneral, general, "Denial Year:", "lblDenialYear");
  lblEndofGrace = Named<QLabel>(pageGeneral, general, "End of Grace:", "lblEndofGrace");
  cbDeniedby = Named<TQORTestCustomComboBox>(pageGeneral, general, "Denied &By:", "cbDeniedby");
  // The cast is valid because Named has just created exactly this class. Each pair is the text
  // shown and the value behind it, so choosing "County" yields "C".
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
  // Together with the focus policy this blocks both mouse and keyboard while the box keeps its
  // enabled look, which disabling it would grey out.
  chkIsAmnesty->setAttribute(Qt::WA_TransparentForMouseEvents);
  general->addRow(frameGeneral->pnlDeniedBase);
  // A new bill has no denied base until its general page passed its check.
  frameGeneral->pnlDeniedBase->setVisible(editing);

  tsDetails = AddPage("tsDetails", QStringLiteral("Tax Period Detail"));
  frameDetails = PageFrame<TVNSManagePADenialTaxBillsSelectFrame>(tsDetails, "frameDetails");
  QWidget* pageDetails = frameDetails;
  auto* details = new QVBoxLayout(pageDetails);
  auto* top = new QFormLayout();
  edtGroupPC = Named<QLineEdit>(pageDetails, top, "&New %: ", "edtGroupPC");
  details->addWidget(new QLabel(QStringLiteral("  Tax Bills with Deniable Items"), pageDetails));
  details->addLayout(top);
  cxgPeriods = new TQorBandedTableView(pageDetails);
  cxgPeriods->setObjectName(QStringLiteral("cxgPeriods"));
  // Names, captions and formats are three parallel lists of ten entries matched by position, so a
  // column must be added, moved or removed in all of them. The seventh, for example, is
  // cxgcPeriods_OriginalHomesteadPC with caption "Org %" and format "0.0000".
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
  cxgPeriods->SetEditing(true);
  cxgPeriods->verticalHeader()->hide();
  cxgPeriods->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  details->addWidget(cxgPeriods, 1);
  details->addWidget(new QLabel(QStringLiteral("  Deniable Levy Items by Tax Bill"), pageDetails));
  // The frame has created this grid already; here it is only put into the page's layout.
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

// The error list is emptied first, so what it holds afterwards comes from this page alone. Nothing
// is returned: the outcome is read from that list. The summary page adds no check of its own.
void TVNSManagePANewDenialForm::ValidatePage(QWidget* sheet) {
  FRules.GetValidateErrors().Clear();
  if (sheet == tsGeneral) {
    FRules.ValidateGeneral();
    // Once shown, the panel is not hidden again here, even if a later check of the page finds
    // errors.
    if (FRules.GetValidateErrors().Count() == 0) frameGeneral->pnlDeniedBase->setVisible(true);
  }
  if (sheet != tsDetails) return;
  // The notice below follows whether or not this check found errors, so the bound summary fields
  // are refreshed in both cases.
  FRules.ValidateDetails(true);
  // The summary shows the periods and amounts as they stand now.
  FRules.GetPublisher().NotifyPubProps({"deniedperiods", "denialbilledtotal", "denialpaidtotalwgstr",
                                        "denialbaseduewgstr", "adminfeeduewgstr", "denialbillbasewithadminwgstr",
                                        "totalinterestwgstr", "totalpenaltywgstr", "denialbilltotalduewgstr"});
}

// The base class runs first so that the captions set here have the last word. On the summary page
// the button keeps what the base gave it.
void TVNSManagePANewDenialForm::FormUpdateUI() {
  TQORBREditWizardForm::FormUpdateUI();
  QWidget* page = PageControl->currentWidget();
  if (page == tsGeneral) NextButton->setText(QStringLiteral("&Details >>"));
  if (page == tsDetails) NextButton->setText(QStringLiteral("&Summary >>"));
}

// This and the next two methods need a live storage: Storage() is null until StartStorageUnit has
// run.
void TVNSManagePANewDenialForm::StartUpdates() {
  Storage()->StartUpdates();
}

void TVNSManagePANewDenialForm::ApplyUpdates() {
  Storage()->ApplyUpdates();
}

void TVNSManagePANewDenialForm::CancelUpdates() {
  Storage()->CancelUpdates();
}

// Installs the function that shows the receipts to edit; passing null switches that step off.
void SetDenialEditReceiptsView(TDenialEditReceiptsView view) {
  gEditReceiptsView = view;
}

bool NewDenialBillForm(QWidget* parent) {
  TVNSManagePANewDenialForm form(parent);
  return form.exec() == QDialog::Accepted;
}

// The rules are declared before the form, so the form, which refers to them, is destroyed first. A
// null form gives false just as a cancelled one does. The bill must live through the whole call,
// as the rules work on it.
bool EditDenialBillForm(TWGDenialBill& bill, QWidget* parent) {
  auto rules = TWGDenialBillEDitBusinessRules::Create(&bill);
  auto form = TQORBREditForm::CreateForBR<TVNSManagePANewDenialForm>(rules.get(), *rules, true, parent);
  if (form == nullptr || form->exec() != QDialog::Accepted) return false;
  // Runs after the dialog was accepted, while the rules are still alive, and only if a view is
  // installed and there are receipts to edit.
  if (gEditReceiptsView != nullptr && rules->GetEditReceiptCount() > 0) gEditReceiptsView(*rules, parent);
  return true;
}
