/*
 * Shows a page of jurisdiction, parcel format and treasurer settings and copies them between its
 * edit boxes and the shared options object. LoadOptions fills the boxes, ValidateUpdates reports
 * what the rules refuse, and StoreOptions writes the boxes back. The parcel format is also
 * completed when its box is left. Text passes through ToQString on the way in and, for the Qt
 * boxes, through ToLatin1 on the way out.
 */
#include "admin/screens/software_config_panel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/rules/edit_mask_format_rules.h"
#include "admin/screens/mask_edit_form.h"
#include "admin/screens/panel_helpers.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/qor_memo.h"
#include "ground/values/string_list.h"
#include "ui/controls/combo_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/mask_edit.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

const TFormClassRegistration SoftwareConfigRegistration =
    PanelRegistration<TQVSoftwareConfigPanelForm>("TQVSoftwareConfigPanelForm");

// Used for both the format box and the mask button, so the two work to the same length.
constexpr int ParcelFormatLength = 35;
constexpr int TreasurerLines = 4;
constexpr int TreasurerLineLength = 40;

// A maxLength of 0 sets no limit of its own and leaves Qt's default in place. The parent owns the
// new edit.
QLineEdit* NewEdit(QWidget* parent, const char* name, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

// What the treasurer's address passes of its limits, named after its box; empty when it keeps them.
std::string TreasurerRefusal(const TQorMemo* memo) {
  // The prefix is added only to a real refusal, because callers take an empty string to mean that
  // the text is acceptable.
  const std::string refusal = memo->LimitRefusal();
  return refusal.empty() ? refusal : "Treasurer address: " + refusal;
}

// The memo's lines joined by line breaks; a text past the limits is refused, never cut.
std::string TreasurerText(const TQorMemo* memo) {
  // The limits are tested before the text is built. Breaks go between lines only, so "A" and "B"
  // become "A\r\nB" with none at the end; four full lines of 40 characters come to 166 characters
  // with their three breaks.
  const std::string refusal = TreasurerRefusal(memo);
  if (!refusal.empty()) throw EVNSBRException(refusal);
  TStringList lines;
  lines.SetText(ToLatin1(memo->toPlainText()));
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

}  // namespace

TQVSoftwareConfigPanelForm::TQVSoftwareConfigPanelForm() {
  setObjectName("TQVSoftwareConfigPanelForm");
  edtOrganization = NewEdit(this, "edtOrganization", 50);
  edtCountyNbr = NewCountEdit(this, "edtCountyNbr", 2);
  edtCountyNbr->setMaximumWidth(40);
  edtParcelNbrFormat = new TQorComboEdit(this);
  edtParcelNbrFormat->setObjectName("edtParcelNbrFormat");
  edtParcelNbrFormat->SetShowButton(false);
  edtParcelNbrFormat->SetMaxLength(ParcelFormatLength);
  btnEditMask = new QPushButton("...", this);
  btnEditMask->setObjectName("btnEditMask");
  btnEditMask->setMaximumWidth(30);
  edtParcelFormatLiteral = NewEdit(this, "edtParcelFormatLiteral", 5);
  edtParcelFormatLiteral->setMaximumWidth(60);
  edtCountyTreasurerName = NewEdit(this, "edtCountyTreasurerName", 0);
  txtTreasurer = new TQorMemo(this);
  txtTreasurer->setObjectName("txtTreasurer");
  txtTreasurer->MaxNbrofLines = TreasurerLines;
  txtTreasurer->MaxLineLength = TreasurerLineLength;
  // Without this, Tab would put a tab character into the address instead of moving to the next
  // box.
  txtTreasurer->setTabChangesFocus(true);
  // The height follows the line limit: with a line spacing of 15 pixels it is 15 * 4 + 16 = 76.
  txtTreasurer->setFixedHeight(txtTreasurer->fontMetrics().lineSpacing() * TreasurerLines + 16);
  edtCountyPhoneNbr = new TQORMaskEdit(this);
  edtCountyPhoneNbr->setObjectName("edtCountyPhoneNbr");
  // In Delphi mask notation the 9s are optional digits and the 0s required ones, so the area code
  // may be left out. The doubled backslashes are C++ escapes; the mask itself has one before each
  // parenthesis.
  edtCountyPhoneNbr->SetEditMask("!\\(999\\)000-0000;1; ");
  edtCountyEmail = NewEdit(this, "edtCountyEmail", 0);
  btnHidden = new QPushButton("Clear S&ys Message", this);
  btnHidden->setObjectName("btnHidden");
  // Click focus keeps the button out of the Tab order.
  btnHidden->setFocusPolicy(Qt::ClickFocus);

  auto* form = new QFormLayout;
  form->addRow("&Jurisdiction:", edtOrganization);
  form->addRow("County &Number:", edtCountyNbr);
  auto* format = new QHBoxLayout;
  format->addWidget(edtParcelNbrFormat);
  format->addWidget(btnEditMask);
  // The label is made by hand because this row holds a layout, and QFormLayout sets a buddy only
  // for a widget. Without the buddy, Alt+P would not reach the format box.
  auto* formatLabel = new QLabel("&Parcel # Format:", this);
  formatLabel->setBuddy(edtParcelNbrFormat);
  form->addRow(formatLabel, format);
  form->addRow("Format &Literal:", edtParcelFormatLiteral);
  form->addRow("&Treasurer:", edtCountyTreasurerName);
  form->addRow("&Address:", txtTreasurer);
  form->addRow("P&hone:", edtCountyPhoneNbr);
  form->addRow("&Email:", edtCountyEmail);
  auto* layout = new QVBoxLayout(ScrolledPageContent(this));
  layout->addWidget(NewPanelCaption(this, "Software Configuration"));
  layout->addLayout(form);
  layout->addWidget(btnHidden, 0, Qt::AlignLeft);
  layout->addStretch(1);

  connect(edtParcelNbrFormat, &TQorComboEdit::OnExit, this, [this] { CompleteFormat(); });
  ConnectMaskEditButton(
      btnEditMask, edtParcelNbrFormat, [this] { return Options().GetParcelNbrFormat(); }, ParcelFormatLength);
  // The click only sets a flag. The message is cleared in StoreOptions, so leaving the page
  // without storing keeps it.
  connect(btnHidden, &QPushButton::clicked, this, [this] { FClearSysAlert = true; });
}

void TQVSoftwareConfigPanelForm::LoadOptions() {
  TSysOption& options = Options();
  edtOrganization->setText(ToQString(options.GetCountyName()));
  // An empty county number is shown as "0". StoreOptions writes the box as it stands, so an
  // untouched empty number is stored as "0".
  const std::string county = options.GetCountyNumber();
  edtCountyNbr->setText(ToQString(county.empty() ? "0" : county));
  edtParcelNbrFormat->SetText(options.GetParcelNbrFormat());
  edtParcelFormatLiteral->setText(ToQString(options.GetParcelFormatLiteral()));
  edtCountyTreasurerName->setText(ToQString(options.GetDenialCountyTreasName()));
  txtTreasurer->setPlainText(ToQString(options.GetDenialTreasurer()));
  edtCountyPhoneNbr->setText(ToQString(options.GetDenialCountyPhoneNbr()));
  edtCountyEmail->setText(ToQString(options.GetDenialCountyEmail()));
}

// Runs when the box is left and again at the start of StoreOptions, which covers a store made
// while the box still has the focus.
void TQVSoftwareConfigPanelForm::CompleteFormat() {
  edtParcelNbrFormat->SetText(CompleteMaskFormat(edtParcelNbrFormat->Text()));
}

bool TQVSoftwareConfigPanelForm::ValidateUpdates() {
  bool valid = true;
  // All three checks are made before the first message appears. Each refusal then gets its own
  // message, and a single one is enough to make the answer false.
  for (const std::string& refusal : {CountyNumberRefusal(ToLatin1(edtCountyNbr->text())),
                                     ParcelFormatRefusal(edtParcelNbrFormat->Text()), TreasurerRefusal(txtTreasurer)}) {
    if (refusal.empty()) continue;
    MsgDlg(refusal, mtInformation, TMsgDlgButtons{mbOK}, 0);
    valid = false;
  }
  return valid;
}

void TQVSoftwareConfigPanelForm::StoreOptions() {
  CompleteFormat();
  // This call can throw, so it comes before the first setter: a refused address leaves the options
  // unchanged instead of half written.
  const std::string treasurer = TreasurerText(txtTreasurer);
  TSysOption& options = Options();
  options.SetCountyName(ToLatin1(edtOrganization->text()));
  options.SetParcelNbrFormat(edtParcelNbrFormat->Text());
  options.SetParcelFormatLiteral(ToLatin1(edtParcelFormatLiteral->text()));
  options.SetCountyNumber(ToLatin1(edtCountyNbr->text()));
  if (FClearSysAlert) options.SetVNSSysAlert("");
  options.SetDenialCountyTreasName(ToLatin1(edtCountyTreasurerName->text()));
  // A phone with no digit is stored empty, not as the mask's punctuation.
  options.SetDenialCountyPhoneNbr(edtCountyPhoneNbr->IsBlank() ? "" : ToLatin1(edtCountyPhoneNbr->MaskedText()));
  options.SetDenialCountyEmail(ToLatin1(edtCountyEmail->text()));
  options.SetDenialTreasurer(treasurer);
}
