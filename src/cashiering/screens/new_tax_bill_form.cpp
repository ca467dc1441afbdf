/*
 * Raises a tax bill by hand in three steps: general information, values and levies. The controls
 * write to one bill and its new-bill info, the bill reports changes as bits through OnUIChange,
 * and HandleUIUpdates redraws the parts those bits name. FFilling is set while code fills
 * controls, so that their signals don't write back. SwitchPage checks a step before moving
 * forward. On the last step ForwardClick commits if the form owns its rules, and otherwise accepts
 * and leaves the commit to the caller. Field errors are queued and shown once the focus has
 * settled.
 */
#include "cashiering/screens/new_tax_bill_form.h"

#include "cashiering/screens/tax_bill_change_notices.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "cashiering/screens/ift_cert_type_frame.h"
#include "cashiering/screens/new_tax_bill.h"
#include "cashiering/screens/pay_list_host.h"
#include "cashiering/screens/tax_bill_new_levy_dialog.h"
#include "cashiering/screens/tax_bill_wizard_support.h"
#include "data/models/rows/taxesexemptions.h"
#include "data/storage/storage.h"
#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/confirm_validation.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/model/custom_models.h"
#include "foundation/services/security/permits.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/money_texts.h"
#include "ground/values/qor_strings_money_dates.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "parcels/screens/contact_select_frame.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "taxrules/rules/levies/cached_taxes_exemptions.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/parcels/tbl_parcel_levyx.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_business_rules.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/rules/taxbills/qv_tax_bill_exceptions.h"
#include "taxrules/rules/taxbills/tax_bill_new_info.h"
#include "taxrules/rules/taxperiods/tax_period.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"
#include "ui/controls/edit_grid_list_view.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/controls/upper_case_input.h"
#include "ui/widgets/focus_control.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/screen_lock.h"
#include "ui/widgets/text_entry_guard.h"

namespace {

// A form made by this factory comes from the constructor that is given no rules, so it owns them
// and commits by itself.
const TFormClassRegistration newTaxBillFormRegistration(
    "TQVTaxBillNewForm", [] { return std::make_unique<TQVTaxBillNewForm>(); }, &TQVTaxBillNewForm::Permits);

const char* const NewStepTitles[] = {"General Information", "Property Values Information", "Tax Bill Levy Detail"};

QLineEdit* NewLocationEdit(QWidget* parent, const char* name) {
  QLineEdit* edit = NewUpperCaseEdit(parent, name);
  edit->setMaxLength(3);
  edit->setMaximumWidth(60);
  return edit;
}

QPlainTextEdit* NewLimitedMemo(QWidget* parent, int height) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setMaximumHeight(height);
  // Tab leaves the memo instead of typing a tab character, which keeps the page's tab chain
  // unbroken.
  memo->setTabChangesFocus(true);
  SetMemoMaxLength(memo, 256);
  return memo;
}

}  // namespace

// Creates the rules and begins the new bill inside the initializer list, because FBill and FInfo
// are references into them and must be bound before the body runs. Members are initialized in the
// order of their declaration, so FOwnedRules has to stay declared before FRules, FBill and FInfo.
// DisplayData is called here, as no caller is expected to do it.
TQVTaxBillNewForm::TQVTaxBillNewForm(QWidget* owner)
    : TQVTaxBillWizardForm(owner, "New Tax Bill - ", NewStepTitles, false),
      FOwnedRules([] {
        auto rules = TQVTaxBillBusinessRules::CreateEmpty();
        AskTaxBillQuestionsOfTheClerk(*rules);
        rules->BeginNew();
        return rules;
      }()),
      FRules(FOwnedRules.get()),
      FBill(*FRules->GetQVTaxBill()),
      FInfo(FBill.GetNewInfo()) {
  BuildForm();
  DisplayData();
}

// Borrows the caller's rules: FOwnedRules stays null, which ForwardClick and CancelClick take to
// mean that the caller commits or cancels. BeginNew must have been called on the rules, and they
// must outlive the form. The caller also has to call DisplayData before showing the form, since
// that call fills the controls and hooks up OnUIChange.
TQVTaxBillNewForm::TQVTaxBillNewForm(TQVTaxBillBusinessRules& rules, QWidget* owner)
    : TQVTaxBillWizardForm(owner, "New Tax Bill - ", NewStepTitles, false),
      FRules(&rules),
      FBill(*rules.GetQVTaxBill()),
      FInfo(FBill.GetNewInfo()) {
  BuildForm();
}

TQVTaxBillNewForm::~TQVTaxBillNewForm() {
  // The handler captures this form. Borrowed rules, and the bill in them, live on after it and
  // would otherwise call into a destroyed object.
  FBill.OnUIChange = nullptr;
}

bool TQVTaxBillNewForm::Permits() {
  return Permits_EditTaxBill();
}

void TQVTaxBillNewForm::BuildForm() {
  FormCreate();
  setObjectName(QStringLiteral("QVTaxBillNewForm"));
  setWindowTitle(QString("New Tax Bill - ") + NewStepTitles[0]);
  auto* layout = new QVBoxLayout(this);
  AddTaxBillWizardHeader(this, layout, lblParcelNbr, lblTaxPeriod, 180);

  AddStepPages(layout);

  AddStepButtons(layout);
  // Both calls use controls of the pages, so they have to come after the pages are built.
  ConnectGeneralPage();
  LoadCombos();
  resize(780, 600);
}

void TQVTaxBillNewForm::BuildGeneralPage(QWidget* page) {
  auto* grid = new QGridLayout(page);
  auto* left = new QFormLayout;
  auto* right = new QFormLayout;
  grid->addLayout(left, 0, 0);
  grid->addLayout(right, 0, 1);
  edtParcelNbr = NewPartialParcelNbrEdit(page, "edtParcelNbr");
  left->addRow("Parcel Number:", edtParcelNbr);
  auto* map = new QHBoxLayout;
  edtTown = NewLocationEdit(page, "edtTown");
  edtRange = NewLocationEdit(page, "edtRange");
  edtSection = NewLocationEdit(page, "edtSection");
  map->addWidget(new QLabel("Town", page));
  map->addWidget(edtTown);
  map->addWidget(new QLabel("Range ", page));
  map->addWidget(edtRange);
  map->addWidget(new QLabel("Section", page));
  map->addWidget(edtSection);
  map->addStretch();
  left->addRow("Map:", map);
  cbTaxPeriod = new TQORTestCustomComboBox(page);
  left->addRow("Tax Period:", cbTaxPeriod);
  AddCodeCombos(page, left);
  frameIFTCertType = new TVNSIFTCertTypeFrame(page);
  // Added as a whole row because the frame brings its own caption.
  left->addRow(frameIFTCertType);
  chkDeferInterest = new QCheckBox(page);
  left->addRow("Defer Interest:", chkDeferInterest);
  lblReason = new QLabel("Reason:", page);
  cbReason = new TQORTestCustomComboBox(page);
  left->addRow(lblReason, cbReason);

  frameContact = new TVNSContactSelectFrame(page);
  // The selector's lines are captioned beside it, one caption per line.
  auto* captionBox = new QWidget(page);
  auto* captions = new QVBoxLayout(captionBox);
  // The captions take over the selector's top margin, its spacing and the height of its name box,
  // so that each sits level with its line. The empty third caption keeps the place of a line that
  // has none.
  const QMargins margins = frameContact->layout()->contentsMargins();
  captions->setContentsMargins(0, margins.top(), 0, 0);
  captions->setSpacing(frameContact->layout()->spacing());
  for (const char* caption : {"Name #1:", "Name #2:", "", "Address:"}) {
    auto* label = new QLabel(caption, captionBox);
    label->setFixedHeight(frameContact->edtFullName->sizeHint().height());
    captions->addWidget(label);
  }
  captions->addStretch();
  right->addRow(captionBox, frameContact);
  memComments = NewLimitedMemo(page, 60);
  right->addRow("Tax Bill Comments:", memComments);
  memReceiptComment = NewLimitedMemo(page, 60);
  right->addRow("Receipt Comment:", memReceiptComment);
  grid->setRowStretch(1, 1);
  // Qt's default is the order of creation, which would visit the defer-interest box and the reason
  // before the contact and the memos on the right. This chain finishes the main entries first and
  // puts those two last.
  setTabOrder(edtParcelNbr, edtTown);
  setTabOrder(edtTown, edtRange);
  setTabOrder(edtRange, edtSection);
  setTabOrder(edtSection, cbTaxPeriod);
  setTabOrder(cbTaxPeriod, cbTaxUnit);
  setTabOrder(cbTaxUnit, cbVillage);
  setTabOrder(cbVillage, cbSchool);
  setTabOrder(cbSchool, cbDebtSchool);
  setTabOrder(cbDebtSchool, cbPropertyClass);
  // The selector moves whole (its name box is its focus proxy): its lines
  // and address stay in the chain after the name, and Tab goes on to the
  // step's buttons.
  setTabOrder(cbPropertyClass, frameContact);
  setTabOrder(frameContact, memComments);
  setTabOrder(memComments, memReceiptComment);
  setTabOrder(memReceiptComment, chkDeferInterest);
  setTabOrder(chkDeferInterest, cbReason);
}

void TQVTaxBillNewForm::BuildValuesPage(QWidget* page) {
  auto* outer = new QHBoxLayout(page);
  auto* form = new QFormLayout;
  outer->addLayout(form);
  outer->addStretch();
  auto* percentRow = new QHBoxLayout;
  edtPercent = new QLineEdit(page);
  edtPercent->setObjectName(QStringLiteral("edtPercent"));
  edtPercent->setMaxLength(8);
  edtPercent->setMaximumWidth(100);
  percentRow->addWidget(edtPercent);
  percentRow->addWidget(new QLabel("%", page));
  cbExemptionType = new TQORTestCustomComboBox(page);
  cbExemptionType->setMinimumWidth(160);
  percentRow->addWidget(cbExemptionType);
  percentRow->addStretch();
  form->addRow("Tax Exemption:", percentRow);
  edtAssessed = new QLineEdit(page);
  edtAssessed->setObjectName(QStringLiteral("edtAssessed"));
  edtAssessed->setMaxLength(12);
  form->addRow("Assessed $:", edtAssessed);
  edtEqFactor = new QLineEdit(page);
  edtEqFactor->setObjectName(QStringLiteral("edtEqFactor"));
  edtEqFactor->setMaxLength(9);
  form->addRow("Equalization Factor:", edtEqFactor);
  edtEqualized = TaxBillReadOnlyBox(page);
  edtEqualized->setObjectName(QStringLiteral("edtEqualized"));
  form->addRow("State Equalized $:", edtEqualized);
  lblTaxable = new QLabel("Taxable $:", page);
  edtTaxable = new QLineEdit(page);
  edtTaxable->setObjectName(QStringLiteral("edtTaxable"));
  edtTaxable->setMaxLength(12);
  form->addRow(lblTaxable, edtTaxable);
  edtHomestead = TaxBillReadOnlyBox(page);
  edtHomestead->setObjectName(QStringLiteral("edtHomestead"));
  form->addRow("PRE\\QAg Exmpt. $:", edtHomestead);
  edtLevyX = TaxBillReadOnlyBox(page);
  edtLevyX->setObjectName(QStringLiteral("edtLevyX"));
  form->addRow("Levy Exemption Code:", edtLevyX);
  for (QLineEdit* edit : {edtAssessed, edtEqFactor, edtEqualized, edtTaxable, edtHomestead, edtLevyX})
    edit->setMinimumWidth(160);
  // The other three boxes are read-only and show figures of the bill, so there is no typing in
  // them to watch.
  WatchTaxBillValueEdits(this, {edtPercent, edtAssessed, edtEqFactor, edtTaxable},
                         [this](QLineEdit* edit) { ValueEdited(edit); });
  connect(cbExemptionType, &TQORTestCustomComboBox::OnBeforeExit, this, [this] { ExemptionTypeLeft(); });
}

void TQVTaxBillNewForm::BuildDetailPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("Tax Detail Amounts", page));
  layout->addWidget(BuildLevyGrid(page), 1);
  auto* levyButtons = new QHBoxLayout;
  btnAddLevy = new QPushButton("&Add New Levy", page);
  btnRemoveLevy = new QPushButton("&Remove Levy", page);
  // Push buttons in a dialog are auto-default, so Enter pressed elsewhere on the page could set
  // off adding or removing a levy; this prevents it.
  for (QPushButton* button : {btnAddLevy, btnRemoveLevy}) {
    button->setAutoDefault(false);
    levyButtons->addWidget(button);
  }
  levyButtons->addStretch();
  layout->addLayout(levyButtons);
  // No row is selected yet; UpdateLevyButtons enables the button when one is.
  btnRemoveLevy->setEnabled(false);

  auto* totals = new QGridLayout;
  const auto amount = [page] {
    auto* text = new QLabel(page);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text->setMinimumWidth(100);
    return text;
  };
  lblTotalTax = amount();
  edtAdminFee = new QLineEdit(page);
  edtAdminFee->setObjectName(QStringLiteral("edtAdminFee"));
  edtAdminFee->setAlignment(Qt::AlignRight);
  edtAdminFee->setMaximumWidth(120);
  lblTotalBill = amount();
  chkAdminFeeApplies = new QCheckBox("Apply Admin Fee", page);
  totals->addWidget(new QLabel("Total Tax:", page), 0, 0);
  totals->addWidget(lblTotalTax, 0, 1);
  totals->addWidget(new QLabel("Admin Fee:", page), 1, 0);
  totals->addWidget(edtAdminFee, 1, 1);
  totals->addWidget(chkAdminFeeApplies, 1, 2);
  totals->addWidget(new QLabel("Total Tax Bill:", page), 2, 0);
  totals->addWidget(lblTotalBill, 2, 1);
  totals->setColumnStretch(3, 1);
  layout->addLayout(totals);

  connect(btnAddLevy, &QPushButton::clicked, this, [this] { AddNewLevyClick(); });
  connect(btnRemoveLevy, &QPushButton::clicked, this, [this] { RemoveLevyClick(); });
  connect(lvTaxDetail, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateLevyButtons(); });
  // The first callback refreshes whether the fee can be edited, the second the totals, so the
  // shared admin-fee wiring needs no knowledge of this form.
  ConnectTaxBillAdminFee(
      this, chkAdminFeeApplies, edtAdminFee, FBill, FFilling, [this] { UpdateAdminFeeEdit(); },
      [this] { ShowTotals(); });
}

// Wires the first page so that entries are checked as the clerk leaves them. Writes the rules may
// refuse go through ApplyField, which puts the stored value back and queues the message. Tax unit
// and village are only checked here, and the tax period has no handler at all: LeaveGeneralStep
// writes these three to the bill. The receipt comment and the reason aren't part of the bill and
// are read at the commit.
void TQVTaxBillNewForm::ConnectGeneralPage() {
  // The options' change handler unmarks an edit emptied by hand; its number
  // is gone all the same.
  connect(edtParcelNbr, &QLineEdit::editingFinished, this, [this] {
    // Leaving the box for Cancel must not start a parcel lookup or raise an error about the
    // number.
    if (FFilling || CancelActive()) return;
    if (edtParcelNbr->isModified() || TypedParcelNbr(*edtParcelNbr) != FInfo.GetParcelNbr()) ParcelNbrExit();
  });
  // One handler serves the three map boxes: the member pointers name the setter that checks the
  // text and the field whose stored text is shown again after a refusal.
  const auto onLocation = [this](QLineEdit* edit, void (TQVTaxBillNewInfo::*set)(const std::string&),
                                 std::string TQVTaxBillNewInfo::*stored) {
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, set, stored] {
      if (FFilling || !edit->isModified()) return;
      // editingFinished can come twice for one entry, on Enter and again when the focus leaves;
      // clearing the mark first keeps the second from applying the same text.
      edit->setModified(false);
      ApplyField(
          edit, [this, edit, set] { (FInfo.*set)(ToLatin1(edit->text())); },
          [this, edit, stored] { edit->setText(ToQString(FInfo.*stored)); });
    });
  };
  onLocation(edtTown, &TQVTaxBillNewInfo::SetTownship, &TQVTaxBillNewInfo::Township);
  onLocation(edtRange, &TQVTaxBillNewInfo::SetRange, &TQVTaxBillNewInfo::Range);
  onLocation(edtSection, &TQVTaxBillNewInfo::SetSection, &TQVTaxBillNewInfo::Section);

  // There is nothing to restore after a refusal, because the bill hasn't taken the unit yet. The
  // school lists are reloaded either way, for the unit the combo now shows.
  connect(cbTaxUnit, &TQORTestCustomComboBox::OnBeforeExit, this, [this] {
    if (FFilling) return;
    ApplyField(
        cbTaxUnit, [this] { IsComboBoxValid(cbTaxUnit, "A valid tax unit is required"); }, [] {});
    ReloadSchools(TaxBillComboKey(cbTaxUnit));
  });
  connect(cbVillage, &TQORTestCustomComboBox::OnBeforeExit, this, [this] {
    if (FFilling) return;
    ApplyField(
        cbVillage, [this] { IsComboBoxValid(cbVillage, "A valid village code is required"); },
        [this] { cbVillage->SetKeyValue(FBill.GetVillagecode()); });
  });
  connect(cbSchool, &TQORTestCustomComboBox::OnBeforeExit, this, [this] {
    if (FFilling) return;
    ApplyField(
        cbSchool,
        [this] {
          IsComboBoxValid(cbSchool, "A valid school code is required");
          const std::string key = TaxBillComboKey(cbSchool);
          // An empty key or the district the bill already has isn't passed on, so merely tabbing
          // through the combo doesn't run the rule again.
          if (!key.empty() && key != FBill.GetSchooldistrict()) FBill.BO_SetSchooldistrict(key);
        },
        [this] { cbSchool->SetKeyValue(FBill.GetSchooldistrict()); });
  });
  connect(cbDebtSchool, &TQORTestCustomComboBox::OnBeforeExit, this, [this] {
    if (FFilling) return;
    ApplyField(
        cbDebtSchool,
        [this] {
          IsComboBoxValid(cbDebtSchool, "A valid school code is required");
          // Unlike the school above, the key is written here even when it is empty or unchanged.
          FBill.SetDebtschooldistrict(TaxBillComboKey(cbDebtSchool));
        },
        [this] { cbDebtSchool->SetKeyValue(FBill.GetDebtschooldistrict()); });
  });
  connect(cbPropertyClass, &TQORTestCustomComboBox::OnBeforeExit, this, [this] {
    if (FFilling) return;
    ApplyField(
        cbPropertyClass,
        [this] {
          IsComboBoxValid(cbPropertyClass, "A valid property class is required");
          const std::string key = TaxBillComboKey(cbPropertyClass);
          if (!key.empty() && key != FBill.GetPropertyclass()) FBill.BO_SetPropertyclass(key);
          // The property class decides whether the certificate frame is visible, so the frame is
          // refreshed with it.
          ShowIFT();
        },
        [this] { cbPropertyClass->SetKeyValue(FBill.GetPropertyclass()); });
  });
  connect(memComments, &QPlainTextEdit::textChanged, this, [this] {
    if (!FFilling) FBill.SetComments(ToLatin1(memComments->toPlainText()));
  });
  connect(chkDeferInterest, &QCheckBox::toggled, this, [this](bool on) {
    if (!FFilling) FBill.SetDeferInterest(on);
  });
  connect(frameIFTCertType->rbNew, &QRadioButton::toggled, this, [this](bool on) {
    if (!FFilling) FBill.SetIFTCertTypeNew(on);
  });
  // These are the controls that ApplyField and ParcelNbrExit can report an error on. The filter
  // lets eventFilter withdraw a waiting message when the focus returns to the control it is about.
  for (QWidget* control :
       {static_cast<QWidget*>(edtParcelNbr), static_cast<QWidget*>(edtTown), static_cast<QWidget*>(edtRange),
        static_cast<QWidget*>(edtSection), static_cast<QWidget*>(cbTaxUnit), static_cast<QWidget*>(cbVillage),
        static_cast<QWidget*>(cbSchool), static_cast<QWidget*>(cbDebtSchool), static_cast<QWidget*>(cbPropertyClass)})
    control->installEventFilter(this);
}

// Fills the lists of choices once, while the form is built; the values of the bill follow in
// DisplayData, except where a reload selects them again. The tax period list isn't filled here but
// in DisplayData.
void TQVTaxBillNewForm::LoadCombos() {
  FFilling = true;
  LoadUnitAndVillageCombos();
  ReloadSchools(FBill.GetTaxunit());
  LoadPropertyClasses(false);
  // The class stays locked until a parcel number has been entered. ParcelNbrExit then opens it
  // when no parcel is found and keeps it locked when one is.
  cbPropertyClass->setEnabled(false);
  cbPropertyClass->SetReadOnly(true);
  FillTaxBillExemptionCombo(cbExemptionType);
  FRules->LoadReasonEditCombo(*cbReason);
  if (cbReason->count() > 0) cbReason->setCurrentIndex(0);
  // Without any reasons the row disappears, and GetReceipttype answers an empty text.
  lblReason->setVisible(cbReason->count() > 0);
  cbReason->setVisible(cbReason->count() > 0);
  FFilling = false;
}

void TQVTaxBillNewForm::LoadPropertyClasses(bool all) {
  TStringList display, codes;
  LoadPropertyClass(&display, &codes, !all, !all);
  // The flag is put back to what it was, not simply cleared: LoadCombos calls this in the middle
  // of its own filling, and a cleared flag would let the signals of the combos it fills afterwards
  // through.
  const bool filling = FFilling;
  FFilling = true;
  FillTaxBillCombo(cbPropertyClass, display, codes);
  cbPropertyClass->SetKeyValue(FBill.GetPropertyclass());
  FFilling = filling;
}

void TQVTaxBillNewForm::ReloadSchools(const std::string& taxUnit) {
  // The choices on screen outlive the reload; the bill's own codes are used only where nothing is
  // selected. Both keys must be read before the refill below replaces the items they come from.
  const std::string school = cbSchool->currentIndex() >= 0 ? TaxBillComboKey(cbSchool) : FBill.GetSchooldistrict();
  const std::string debt =
      cbDebtSchool->currentIndex() >= 0 ? TaxBillComboKey(cbDebtSchool) : FBill.GetDebtschooldistrict();
  TStringList display, codes;
  LoadSchoolDistrictsForUnit(taxUnit, &display, &codes);
  const bool filling = FFilling;
  FFilling = true;
  FillTaxBillCombo(cbSchool, display, codes);
  FillTaxBillCombo(cbDebtSchool, display, codes);
  cbSchool->SetKeyValue(school);
  cbDebtSchool->SetKeyValue(debt);
  FFilling = filling;
}

// Shows the whole bill and then hooks up the change handler. It has to run once before the form is
// used, and it can run again, as it rebuilds the period list and reselects the values from the
// bill.
void TQVTaxBillNewForm::DisplayData() {
  FFilling = true;
  lblParcelNbr->setText(ToQString(FInfo.GetParcelNbr()));
  lblTaxPeriod->setText(ToQString(TTaxPeriod::PeriodNameWithDenialFlag(FInfo.GetParcelNbr(), FBill.GetTaxperiod())));
  ShowParcelNbr(*edtParcelNbr, FInfo.GetParcelNbr());
  edtParcelNbr->setModified(false);
  TStringList periods;
  TQVTaxBillNewInfo::ValidTaxPeriods(periods);
  cbTaxPeriod->Clear();
  for (int i = 0; i < periods.Count(); ++i) cbTaxPeriod->AddItemValuePair(periods[i], periods[i]);
  cbTaxPeriod->SetKeyValue(FBill.GetTaxperiod());
  cbTaxUnit->SetKeyValue(FBill.GetTaxunit());
  cbVillage->SetKeyValue(FBill.GetVillagecode());
  cbPropertyClass->SetKeyValue(FBill.GetPropertyclass());
  frameIFTCertType->setEnabled(false);
  memComments->setPlainText(ToQString(FBill.GetComments()));
  chkAdminFeeApplies->setChecked(FBill.GetAdminFeeApplies());
  FFilling = false;
  ReloadSchools(FBill.GetTaxunit());
  // ReloadSchools keeps what the combos were showing, so the bill's own codes are selected once
  // more after it.
  cbSchool->SetKeyValue(FBill.GetSchooldistrict());
  cbDebtSchool->SetKeyValue(FBill.GetDebtschooldistrict());
  // Stands in for a first notification from the bill. The bits tbuiBillOrCycleError and
  // tbuiAdminFeeOn are left out because they move the focus.
  HandleUIUpdates(UIChangeBit(tbuiValues) | UIChangeBit(tbuiLevyLines) | UIChangeBit(tbuiTotals) |
                  UIChangeBit(tbuiNewParcel));
  // Hooked up last, so that no notification redraws the page while it is still being filled.
  FBill.OnUIChange = [this](TQVTaxBill&, TQVTaxBillUIChanges changes) { HandleUIUpdates(changes); };
}

std::string TQVTaxBillNewForm::GetReceipttype() const {
  return cbReason->count() > 0 ? TaxBillComboKey(cbReason) : std::string();
}

std::string TQVTaxBillNewForm::GetAuditComments() const {
  return ToLatin1(memReceiptComment->toPlainText());
}

void TQVTaxBillNewForm::SetAuditComments(const std::string& text) {
  memReceiptComment->setPlainText(ToQString(text));
}

// Redraws what depends on the parcel: location, owner, schools, class, levy exemption code and
// interest deferral. It runs for tbuiNewParcel and at the end of ParcelNbrExit, whether or not the
// number was accepted.
void TQVTaxBillNewForm::ShowNewInfo() {
  const bool filling = FFilling;
  FFilling = true;
  TCachedSysOption options;
  edtLevyX->setText(ToQString(FBill.LevyXCodeNewBilled));
  edtSection->setText(ToQString(FInfo.Section));
  // An option default is shown but not stored: FInfo.Range stays empty. The boxes are marked
  // unmodified below, so merely leaving one doesn't store the default either; LeaveGeneralStep
  // does that when the clerk goes on.
  edtRange->setText(ToQString(FInfo.Range.empty() ? options.ReadOption("JX.DEFAULT.RANGE", "") : FInfo.Range));
  edtTown->setText(ToQString(FInfo.Township.empty() ? options.ReadOption("JX.DEFAULT.TOWN", "") : FInfo.Township));
  for (QLineEdit* edit : {edtSection, edtRange, edtTown}) edit->setModified(false);
  frameContact->SetContact(FInfo.GetOwnerContact());
  frameContact->SetEditMode(FInfo.GetOwnerSelectable());
  cbSchool->SetKeyValue(FBill.GetSchooldistrict());
  cbDebtSchool->SetKeyValue(FBill.GetDebtschooldistrict());
  cbPropertyClass->SetKeyValue(FBill.GetPropertyclass());
  chkDeferInterest->setChecked(FBill.GetDeferInterest());
  FFilling = filling;
  ShowIFT();
}

void TQVTaxBillNewForm::ShowIFT() {
  // Setting the buttons from the bill toggles rbNew, whose handler would write straight back to
  // the bill without this flag.
  const bool filling = FFilling;
  FFilling = true;
  frameIFTCertType->rbNew->setChecked(FBill.GetIFTCertTypeNew());
  frameIFTCertType->rbRehab->setChecked(FBill.GetIFTCertTypeRehab());
  frameIFTCertType->setVisible(FBill.GetIsIFTCFTClass());
  frameIFTCertType->setEnabled(false);
  FFilling = filling;
}

void TQVTaxBillNewForm::ShowValues() {
  const bool filling = FFilling;
  FFilling = true;
  ShowValueTexts();
  cbExemptionType->setEnabled(FBill.GetCanEditTaxExemptionID());
  // An IFT/CFT bill is billed on its taxable value alone.
  const bool ift = FBill.GetIsIFTCFTClass();
  // Read-only alone would still let Tab stop in these boxes, so the focus policy is changed too.
  // Each setting has its opposite here, because a change of class can turn the bill into an
  // IFT/CFT one or back.
  for (QLineEdit* edit : {edtAssessed, edtEqFactor}) {
    edit->setReadOnly(ift);
    edit->setFocusPolicy(ift ? Qt::NoFocus : Qt::StrongFocus);
    edit->setBackgroundRole(ift ? QPalette::Button : QPalette::Base);
    edit->setAutoFillBackground(ift);
  }
  lblTaxable->setText(ift ? "IFT\\CFT Taxable $:" : "Taxable $:");
  FFilling = filling;
}

void TQVTaxBillNewForm::ShowTotals() {
  const bool filling = FFilling;
  FFilling = true;
  ShowTotalTexts(lblTotalTax, lblTotalBill);
  FFilling = filling;
  // Called after the flag is restored, since it only enables or disables controls and fills
  // nothing.
  UpdateAdminFeeEdit();
}

void TQVTaxBillNewForm::UpdateAdminFeeEdit() {
  // On the earlier steps the edit is disabled even when the fee applies. HandleUIUpdates tests
  // isEnabled before it moves the focus there, so the focus isn't sent to a page that isn't
  // showing.
  edtAdminFee->setEnabled(FStep == LastStep && FBill.GetAdminFeeApplies());
  chkAdminFeeApplies->setEnabled(FStep == LastStep);
}

// Redraws the parts named by the change bits, several of which can be set at once. The totals come
// before the focus moves at the end, because ShowTotals also refreshes whether edtAdminFee is
// enabled, and the last test depends on that.
void TQVTaxBillNewForm::HandleUIUpdates(TQVTaxBillUIChanges changes) {
  if (changes & UIChangeBit(tbuiValues)) ShowValues();
  if (changes & UIChangeBit(tbuiTotals)) ShowTotals();
  ShowLevyLineChanges(changes);
  if (changes & UIChangeBit(tbuiNewParcel)) ShowNewInfo();
  if (changes & UIChangeBit(tbuiBillOrCycleError)) {
    // The focus stays put when it is already on one of these four controls; otherwise it goes to
    // the tax unit.
    QWidget* focused = focusWidget();
    if (focused != cbTaxUnit && focused != cbTaxPeriod && focused != edtParcelNbr && focused != cbReason)
      cbTaxUnit->setFocus();
  }
  if ((changes & UIChangeBit(tbuiAdminFeeOn)) && edtAdminFee->isEnabled()) edtAdminFee->setFocus();
}

void TQVTaxBillNewForm::UpdateLevyButtons() {
  btnRemoveLevy->setEnabled(lvTaxDetail->ItemIndex() >= 0);
}

// Grid amount refusals go to the main window's error handler.
void TQVTaxBillNewForm::ReportLevyRefusal(const std::exception& error) {
  HandleApplicationException(error);
}

void TQVTaxBillNewForm::RemoveLevyClick() {
  const long long taxID = lvTaxDetail->RowKey(lvTaxDetail->ItemIndex());
  // A negative key means that no levy row is selected.
  if (taxID < 0) return;
  // Editing is off while the levy is deleted and the rows are rebuilt, so no cell editor stays
  // open on a row that is going away.
  SetGridEditable(false);
  FBill.DeleteLevy(static_cast<int32_t>(taxID));
  // A flagged reload is done at once, because the row count tested next must match the levies left
  // on the bill. When none is left the grid stays closed to editing and the focus moves to the add
  // button.
  if (FReloadGrid) ReloadDetailGrid();
  if (lvTaxDetail->RowCount() > 0)
    SetGridEditable(true);
  else
    btnAddLevy->setFocus();
}

void TQVTaxBillNewForm::AddNewLevyClick() {
  PromptForTaxBillLevy(this, FBill, lvTaxDetail, [this](int32_t taxID) { OnAddLevy(taxID); });
}

void TQVTaxBillNewForm::OnAddLevy(int32_t taxID) {
  AddTaxBillLevy(FBill, taxID);
}

// Answers true when there is nothing to enter, that is while code fills the box or when it is
// locked for an IFT/CFT bill; otherwise the answer is that of EnterValueEdit.
bool TQVTaxBillNewForm::ValueEdited(QLineEdit* edit) {
  if (FFilling || edit->isReadOnly()) return true;
  return EnterValueEdit(edit);
}

// Takes the typed number into the bill. If a parcel has that number, its location, village, tax
// unit and schools are copied and the property class is locked; for an empty number or one without
// a parcel those stay as they are and the class is opened. The number itself is set after all
// this, and a refusal is queued for the parcel box. ShowNewInfo then redraws the page from the
// bill in either case.
void TQVTaxBillNewForm::ParcelNbrExit() {
  edtParcelNbr->setModified(false);
  LoadPropertyClasses(true);
  cbPropertyClass->SetReadOnly(false);
  // The options' exit handler is joined to the edit itself.
  const std::string number = TypedParcelNbr(*edtParcelNbr);
  try {
    TTblParcel* parcel = number.empty() ? nullptr : TTblParcel_ByPK(number);
    cbPropertyClass->setEnabled(parcel == nullptr);
    cbPropertyClass->SetReadOnly(parcel != nullptr);
    if (parcel != nullptr) {
      try {
        FInfo.SetTownship(parcel->GetTownship());
        FInfo.SetRange(parcel->GetRange());
      } catch (const std::exception&) {
        // A location the rules refuse is kept out of the bill but shown.
        FInfo.Township.clear();
        FInfo.Range.clear();
        edtTown->setText(ToQString(parcel->GetTownship()));
        edtRange->setText(ToQString(parcel->GetRange()));
      }
      FInfo.SetSection(parcel->GetSection());
      FBill.SetVillagecode(parcel->GetVillagecode());
      try {
        // A refused unit doesn't stop the rest: the combo below shows whichever unit the bill then
        // holds, and the schools are loaded for that one.
        FBill.BO_SetTaxUnit(parcel->GetTaxunit());
      } catch (const std::exception&) {
      }
      FFilling = true;
      cbTaxUnit->SetKeyValue(FBill.GetTaxunit());
      cbVillage->SetKeyValue(FBill.GetVillagecode());
      FFilling = false;
      // The combos need the districts of the new unit before ShowNewInfo can select the parcel's
      // schools in them.
      ReloadSchools(FBill.GetTaxunit());
      FBill.BO_SetSchooldistrict(parcel->GetSchooldistrict());
      FBill.SetDebtschooldistrict(parcel->GetDebtschooldistrict());
    }
    FInfo.SetParcelnbr(number);
    lblParcelNbr->setText(ToQString(FInfo.GetParcelNbr()));
    frameIFTCertType->setEnabled(false);
  } catch (const EAbort&) {
  } catch (const std::exception& error) {
    // A bill error with FocusField off is reported without a control, so that its message doesn't
    // pull the focus back to the number.
    const auto* billError = dynamic_cast<const EQVTaxBillException*>(&error);
    if (!HandledAsConnectionLoss(error))
      ReportFieldError(billError != nullptr && !billError->FocusField ? nullptr : edtParcelNbr, error.what());
  }
  ShowNewInfo();
}

// Runs one control's write to the bill and turns a refusal into a queued message. Only an
// exception counts as a refusal, since `apply` returns nothing. `restore` then puts the stored
// value back with FFilling set, so that showing it doesn't count as a new entry. EAbort ends the
// attempt silently and without restoring.
void TQVTaxBillNewForm::ApplyField(QWidget* control, const std::function<void()>& apply,
                                   const std::function<void()>& restore) {
  try {
    apply();
  } catch (const EAbort&) {
  } catch (const std::exception& error) {
    const bool filling = FFilling;
    FFilling = true;
    restore();
    FFilling = filling;
    // A lost connection is reported in its own way and isn't the fault of the field, so no field
    // message follows.
    if (HandledAsConnectionLoss(error)) return;
    const auto* billError = dynamic_cast<const EQVTaxBillException*>(&error);
    ReportFieldError(billError != nullptr && !billError->FocusField ? nullptr : control, error.what());
  }
}

// Queues the message instead of showing it, because this is called while the focus is on its way
// from one control to the next, and a modal box opened there would disturb that move. One error
// waits at a time: a later one is dropped while the first is pending.
void TQVTaxBillNewForm::ReportFieldError(QWidget* control, const std::string& text) {
  if (FFieldError.Pending) return;
  FFieldError = {true, control, text};
  QMetaObject::invokeMethod(
      this, [this] { ShowPendingFieldError(); }, Qt::QueuedConnection);
}

void TQVTaxBillNewForm::ShowPendingFieldError() {
  // The message may have been withdrawn since it was queued, by eventFilter or by CancelClick.
  if (!FFieldError.Pending) return;
  // A clerk who is cancelling isn't held up by an error in a bill about to be dropped.
  if (CancelActive()) {
    FFieldError = {};
    return;
  }
  MsgDlg(FFieldError.Text, mtError, TMsgDlgButtons{mbOK}, 0);
  // Copied before the reset below clears it, and held in a QPointer that turns null if the control
  // is destroyed. The error stays pending while the box is open, so anything its focus changes
  // report meanwhile is dropped.
  QPointer<QWidget> control = FFieldError.Control;
  FFieldError = {};
  if (control && control->isVisible() && control->isEnabled()) control->setFocus();
}

bool TQVTaxBillNewForm::BlocksValidation(QWidget* activeControl) const {
  return activeControl == btnCancel;
}

// Covers both ways to Cancel: the button held down by the mouse, and the focus arriving by
// keyboard.
bool TQVTaxBillNewForm::CancelActive() const {
  return btnCancel->isDown() || btnCancel->hasFocus();
}

bool TQVTaxBillNewForm::eventFilter(QObject* watched, QEvent* event) {
  // The clerk has gone back to the control before the message appeared, so it is withdrawn. An
  // error reported without a control can't match here and is still shown.
  if (event->type() == QEvent::FocusIn && FFieldError.Pending && watched == FFieldError.Control.data())
    FFieldError = {};
  if (event->type() == QEvent::FocusOut) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // For a watched object that isn't a line edit the cast gives null, which equals none of the
    // four boxes.
    const bool valueEdit = edit == edtPercent || edit == edtAssessed || edit == edtEqFactor || edit == edtTaxable;
    // Cancel leaves without checking what was typed.
    if (valueEdit && !FFilling && !BeingPressed(btnCancel) && !CancelActive() && isVisible()) ValueEdited(edit);
  }
  return TVNSSecondaryForm::eventFilter(watched, event);
}

// Answers false in every case, so that LeaveGeneralStep can return the call itself to mean "stay
// on this step".
bool TQVTaxBillNewForm::WarnAndFocus(const char* text, QWidget* control) {
  MsgDlg(text, mtWarning, TMsgDlgButtons{mbOK}, 0);
  control->setFocus();
  return false;
}

// Writes the rest of the first page to the bill and answers whether the wizard may go on. A
// missing entry or a declined question answers false after its message. A refusal by the rules
// leaves as an exception instead, passes through SwitchPage and is shown by ForwardClick. What was
// written before that stays in the bill and is written again on the next try.
bool TQVTaxBillNewForm::LeaveGeneralStep() {
  // The year is needed for the exemption test right below, so the period goes in unchecked first;
  // BO_SetTaxperiod sets it through the rules further down.
  FBill.SetTaxPeriodWithoutValidate(TaxBillComboKey(cbTaxPeriod));
  const int year = TaxPeriodToYear(FBill.GetTaxperiod());
  int startYear = 0;
  // The start year itself is left out: with an active exemption that started in 2020, a bill for
  // 2022 gets it at 100 percent, while a bill for 2020 keeps what it has.
  if (TTblParcelLevyXBusinessRules::ParcelIsActiveNPHP(FInfo.GetParcelNbr(), year, startYear) && year != startYear) {
    FBill.BO_SetTaxexemptionidcurrent(XNPHPTaxExemptionID);
    FBill.BO_SetHomesteadPercentCurrent(Currency::FromUnits(100));
    cbExemptionType->SetKeyValue(std::to_string(FBill.GetTaxexemptionidCurrent()));
    cbExemptionType->setEnabled(FBill.GetCanEditTaxExemptionID());
  }
  // An empty combo leaves the bill as it is. On a refusal the focus goes to the combo and the
  // exception travels on, so the steps after it don't run.
  const auto setFrom = [this](TQORTestCustomComboBox* combo, const std::function<void(const std::string&)>& set) {
    const std::string key = TaxBillComboKey(combo);
    if (key.empty()) return;
    try {
      set(key);
    } catch (...) {
      combo->setFocus();
      throw;
    }
  };
  setFrom(cbVillage, [this](const std::string& key) { FBill.SetVillagecode(key); });
  setFrom(cbTaxUnit, [this](const std::string& key) {
    if (key != FBill.GetTaxunit()) FBill.BO_SetTaxUnit(key);
  });
  setFrom(cbTaxPeriod, [this](const std::string& key) { FBill.BO_SetTaxperiod(key); });
  lblTaxPeriod->setText(ToQString(FBill.GetTaxperiod()));

  // A default town or range shown for a parcel without one is what it gets.
  if (FInfo.Township.empty() && !edtTown->text().trimmed().isEmpty()) FInfo.SetTownship(ToLatin1(edtTown->text()));
  if (FInfo.Range.empty() && !edtRange->text().trimmed().isEmpty()) FInfo.SetRange(ToLatin1(edtRange->text()));
  FInfo.SetOwnerContact(frameContact->Contact());
  // Checks parcel and period together, so it has to wait until the chosen period is in the bill.
  FInfo.ValidateParcelPeriod();
  if (TaxBillComboKey(cbTaxUnit).empty())
    return WarnAndFocus("A tax unit must be selected before proceeding", cbTaxUnit);
  if (TaxBillComboKey(cbSchool).empty())
    return WarnAndFocus("A School District must be selected before proceeding", cbSchool);
  if (frameContact->Contact() == nullptr)
    return WarnAndFocus("An Owner (or Unknown) must be specified", frameContact->edtFullName);
  if (TaxBillComboKey(cbPropertyClass).empty())
    return WarnAndFocus("A property class must be selected before proceeding", cbPropertyClass);
  // Catches a class that is selected but hasn't been written by the combo's own exit handler.
  if (TaxBillComboKey(cbPropertyClass) != FBill.GetPropertyclass())
    FBill.BO_SetPropertyclass(TaxBillComboKey(cbPropertyClass));
  // Asked last, since the control record goes with the unit and period set above and the clerk
  // should only decide about a page that is otherwise complete. Without a record there is no
  // question; any answer but Yes returns to the tax period.
  const TTaxUnitControlBO* control = FBill.GetTaxUnitControl();
  if (control != nullptr && control->GetBillingCycle(0) == TBillingCycle::bcPostSettlement &&
      MsgDlg("This tax period is in the Settlement Cycle. Do you still want to record a change?", mtConfirmation,
             TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes) {
    cbTaxPeriod->setFocus();
    return false;
  }
  return true;
}

// Moves by `move` steps, held between 0 and LastStep: from step 1, a move of -3 ends at 0. The
// checks run only on the way forward, so going back isn't blocked by unfinished entries. A move of
// 0 shows the current step again and places the focus, which is how NewTaxBill opens the form.
void TQVTaxBillNewForm::SwitchPage(int move) {
  TScreenLockScope lock;
  const int target = std::clamp(FStep + move, 0, LastStep);
  if (target > FStep && FStep == 0 && !LeaveGeneralStep()) return;
  if (target > FStep && FStep == 1) {
    // Leaving the values forward needs the clerk's confirmation of them; without it the step
    // stays.
    if (!TaxBillValuesConfirmed(FBill, edtTaxable)) return;
  }
  TurnToStep(target);
  const auto canFocus = [](const QWidget* control) {
    // isVisible would be false for every control while the dialog isn't shown yet, as in
    // NewTaxBill's call before exec; isVisibleTo asks whether the control will show along with its
    // window.
    return control->isVisibleTo(control->window()) && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
  };
  if (FStep == 0) {
    // The first control in this order that can take the focus gets it.
    for (QWidget* control : {static_cast<QWidget*>(edtParcelNbr), static_cast<QWidget*>(cbTaxUnit),
                             static_cast<QWidget*>(cbReason), static_cast<QWidget*>(edtTown)})
      if (canFocus(control)) {
        control->setFocus();
        break;
      }
  } else if (FStep == 1) {
    (canFocus(edtPercent) && !edtPercent->isReadOnly() ? edtPercent : edtTaxable)->setFocus();
  } else {
    edtAdminFee->setFocus();
  }
}

// Goes one step forward, or finishes on the last step. With borrowed rules finishing only accepts
// the dialog, and NewTaxBill commits afterwards. With its own rules the form commits here, closes,
// shows the receipts and tells the main window which bill to show. An exception from any of this
// ends in a message, except for EAbort, which is silent.
void TQVTaxBillNewForm::ForwardClick() {
  try {
    if (FStep < LastStep) {
      SwitchPage(1);
      return;
    }
    // An amount still being typed in the grid is entered first, so that Validate and the commit
    // see it; if it is refused, the form stays open.
    if (!EnterTypedLevyAmount()) return;
    FRules->Validate();
    if (FOwnedRules == nullptr) {
      accept();
      return;
    }
    FBill.OnUIChange = nullptr;
    FRules->CommitNew(GetAuditComments(), GetReceipttype());
    // The lines below still use the rules the form owns, so the form object has to outlive this
    // call.
    done(Accepted);
    // Only the first result is looked at: a receipt id above 0 opens the receipts, and its bill id
    // goes to the pay-list host, if there is one. A commit without results does neither.
    const TQVTaxBillEditResultReceipt* first = FRules->GetEditReceiptCount() > 0 ? &FRules->GetEditResult(0) : nullptr;
    if (first != nullptr && first->TaxReceiptID > 0) ShowTaxBillBRReceipts(*FRules);
    if (first != nullptr)
      if (IQVPayListHost* host = PayListHost()) host->PostMainWindowMessage(ShowTaxBillMessage, first->TaxBillID);
  } catch (const EAbort&) {
  } catch (const std::exception& error) {
    // If the commit failed after the handler was taken off and the bill is still a new one, the
    // handler goes back on, so that the clerk can correct the bill on a page that follows its
    // changes and try again.
    if (FOwnedRules != nullptr && FBill.GetMode() == TQVTaxBillMode::tbmNew && !FBill.OnUIChange)
      FBill.OnUIChange = [this](TQVTaxBill&, TQVTaxBillUIChanges changes) { HandleUIUpdates(changes); };
    if (!HandledAsConnectionLoss(error)) MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
  }
}

void TQVTaxBillNewForm::CancelClick() {
  // Dropped first, so that a message still in the queue doesn't appear after the form has closed.
  FFieldError = {};
  // Only owned rules that are still in an edit are cancelled here; with borrowed ones reject makes
  // NewTaxBill call CancelEdit.
  if (FOwnedRules != nullptr && FRules->GetMode() != TQVTaxBillMode::tbmView) FRules->CancelEdit();
  reject();
}
