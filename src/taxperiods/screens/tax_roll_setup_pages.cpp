/*
 * Builds the tab pages that show one control row, and moves values between the row and the
 * widgets. The constructor adds the tabs in the order of TPage, because saving casts the current
 * tab index to that enum. AddMessage records each message in FMessages, and clearing, loading,
 * saving and enabling all walk that list. LoadRow fills the unit control frame before the
 * Delinquent page, which copies its rates from the frame. Clicks on the copy buttons leave through
 * OnCopyMessage and OnCopyAccounts, so the copying itself is the owner's work.
 */
#include "taxperiods/screens/tax_roll_setup_pages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "ui/controls/calendar_edit.h"
#include "ui/controls/mask_edit.h"
#include "ground/values/null_values.h"
#include "ground/values/date_texts.h"
#include "ground/values/qor_strings_flags.h"
#include "ground/values/string_list.h"
#include "ui/widgets/latin1_text.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxperiods/rules/tax_period_unit.h"
#include "taxperiods/rules/tax_roll_setup_saves.h"
#include "taxperiods/screens/tax_period_unit_header_frame.h"
#include "taxperiods/screens/tax_unit_control_frame.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"

namespace {

// Pairs a message's type, the key it is stored and looked up by, with the label shown above or
// beside its edit.
struct TMessageCaption {
  const char* Type;
  const char* Caption;
};

const TMessageCaption MessageCaptions[] = {
    {"FISCALYEAR", "Fiscal Year Message"},   {"SHORT", "Optional Short Message"},
    {"MESSAGE1", "Special Message #1"},      {"MESSAGE2", "Special Message #2"},
    {"HEADING1", "Heading #1:"},             {"HEADING2", "Heading #2:"},
    {"HEADING3", "Heading #3:"},             {"HEADING4", "Heading #4:"},
    {"WGPriorYR", "Tax Bill Message for Prior Year WG"},
};

// The position in this list is the account's index everywhere: in AccountEdits, in LoadRow's array
// and in Accounts(). "Cash:" stands at index 5, which CashAccount relies on, so a reordering has
// to be made in all of these places.
const char* const AccountCaptions[] = {"Admin Fee Tax:", "Admin Fee Penalty:", "Admin Fee Interest:", "Over/Under:",
                                       "Refunds:",       "Cash:",              "Other Payment:"};

// A type without an entry is shown as its own key. In that case the caller's pointer comes back,
// so it must outlive the use of the result.
const char* CaptionOf(const char* type) {
  for (const TMessageCaption& caption : MessageCaptions)
    if (std::string(caption.Type) == type) return caption.Caption;
  return type;
}

// The name only forms the object name: "MESSAGE1" gives "btnCopyMESSAGE1". The caller connects the
// click.
QPushButton* CopyButton(QWidget* parent, const std::string& name) {
  auto* button = new QPushButton(QStringLiteral("Copy To All"), parent);
  button->setObjectName(QString::fromLatin1(("btnCopy" + name).c_str()));
  return button;
}

// Neither edit class derives from the other, so at most one cast succeeds, and a widget of another
// kind is left alone.
void SetEditText(QWidget* edit, const std::string& text) {
  if (auto* memo = qobject_cast<QPlainTextEdit*>(edit)) memo->setPlainText(ToQString(text));
  if (auto* line = qobject_cast<QLineEdit*>(edit)) line->setText(ToQString(text));
}

// Both a zero date and the null date give an empty text, so an unset date shows as a blank field.
std::string DateText(TDateTime date) {
  return date == 0 || IsNullDate(date) ? std::string() : DateToString(date);
}

}  // namespace

TQVTaxRollSetUpPages::TQVTaxRollSetUpPages(QWidget* parent) : QTabWidget(parent) {
  setObjectName(QStringLiteral("pgcTaxUnitControl"));
  auto* general = new QWidget(this);
  frameHeader = new TVNSTaxPeriodUnitHeaderFrame(general);
  edtDescription = new QLineEdit(general);
  edtDescription->setObjectName(QStringLiteral("edtDescription"));
  edtDescription->setMaxLength(40);
  frameUnitControl = new TQVTaxUnitControlFrame(general);
  frameUnitControl->SetHeadings("Administration Fee", "Treasurer's Name and Address");
  // The Delinquent page edits the transfer options and the settlement date.
  frameUnitControl->cbXferPenaltyOwnRate->setEnabled(false);
  frameUnitControl->cbXferInterestOwnRate->setEnabled(false);
  auto* generalLayout = new QGridLayout(general);
  generalLayout->addWidget(frameHeader, 0, 0, 1, 2);
  generalLayout->addWidget(new QLabel(QStringLiteral("Description:"), general), 1, 0);
  generalLayout->addWidget(edtDescription, 1, 1);
  generalLayout->addWidget(frameUnitControl, 2, 0, 1, 2);
  addTab(general, QStringLiteral("&General"));

  // Each call appends a tab, so the calls below must keep the order of TPage. The grid layout
  // attaches itself to the widget, which is why later code can fetch it with layout() and cast it.
  const auto page = [this](const char* caption) {
    auto* widget = new QWidget(this);
    new QGridLayout(widget);
    addTab(widget, QString::fromLatin1(caption));
    return widget;
  };
  // Alt+C is Cancel's.
  QWidget* notices = page("No&tices");
  AddMessage(notices, "FISCALYEAR", PageNotices, true, false);
  AddMessage(notices, "SHORT", PageNotices, true, true);
  QWidget* messages = page("&Messages");
  AddMessage(messages, "MESSAGE1", PageMessages, true, true);
  AddMessage(messages, "MESSAGE2", PageMessages, true, true);
  // rowCount() is one past the last row in use, so the spare height goes to an empty row and the
  // memos stay at the top.
  for (QWidget* memos : {notices, messages})
    static_cast<QGridLayout*>(memos->layout())->setRowStretch(static_cast<QGridLayout*>(memos->layout())->rowCount(), 1);
  QWidget* headings = page("He&adings");
  for (const char* type : {"HEADING1", "HEADING2", "HEADING3", "HEADING4"})
    AddMessage(headings, type, PageHeadings, false, false);
  static_cast<QGridLayout*>(headings->layout())->setRowStretch(8, 1);

  QWidget* delinquent = page("Delinquent");
  // Listed under PageDelinquent, this message is saved with that page and not with the Notices or
  // Messages.
  AddMessage(delinquent, "WGPriorYR", PageDelinquent, true, false);
  auto* grid = static_cast<QGridLayout*>(delinquent->layout());
  cbXferPenalty = new QCheckBox(QStringLiteral("Penalty Charges:"), delinquent);
  cbXferPenalty->setObjectName(QStringLiteral("cbXferPenalty"));
  cbXferInterest = new QCheckBox(QStringLiteral("Interest Charges:"), delinquent);
  cbXferInterest->setObjectName(QStringLiteral("cbXferInterest"));
  lblPenaltyRate = new QLabel(delinquent);
  lblInterestRate = new QLabel(delinquent);
  edtSettlementDate = new TQORCalendarEdit(delinquent);
  edtSettlementDate->setObjectName(QStringLiteral("edtDelinquentSettlementDate"));
  lblSettlementStatus = new QLabel(delinquent);
  lblSettlementStatus->setObjectName(QStringLiteral("lblSettlementStatus"));
  edtTransferDate = new QLineEdit(delinquent);
  edtTransferDate->setObjectName(QStringLiteral("edtTransferDate"));
  grid->addWidget(new QLabel(QStringLiteral("Add this to WG Base when Transfered:"), delinquent), 2, 0, 1, 2);
  grid->addWidget(cbXferPenalty, 3, 0);
  grid->addWidget(lblPenaltyRate, 3, 1);
  grid->addWidget(cbXferInterest, 4, 0);
  grid->addWidget(lblInterestRate, 4, 1);
  grid->addWidget(new QLabel(QStringLiteral("Settlement Date:"), delinquent), 5, 0);
  grid->addWidget(edtSettlementDate, 5, 1);
  grid->addWidget(lblSettlementStatus, 5, 2);
  grid->addWidget(new QLabel(QStringLiteral("WG Transfer Date:"), delinquent), 6, 0);
  grid->addWidget(edtTransferDate, 6, 1);
  grid->setRowStretch(7, 1);

  QWidget* accounts = page("GL Accounts");
  grid = static_cast<QGridLayout*>(accounts->layout());
  // Read once for all the account edits. An empty option leaves them without a mask.
  const std::string mask = TCachedSysOption().ReadOption("JX.GL.ExportAcctNbrFormat", "");
  // The cash account, where an edit starts, heads the page and its tab order.
  for (const char* caption : AccountCaptions) {
    auto* edit = new TQORMaskEdit(accounts);
    const int index = static_cast<int>(AccountEdits.size());
    edit->setObjectName(QStringLiteral("edtAccount%1").arg(index));
    if (!mask.empty()) edit->SetEditMask(mask);
    // Cash, index 5, takes row 0; indexes 0 to 4 move down to rows 1 to 5, and index 6 stays in
    // row 6. No two accounts share a row.
    const int row = index == CashAccount ? 0 : index < CashAccount ? index + 1 : index;
    grid->addWidget(new QLabel(QString::fromLatin1(caption), accounts), row, 0);
    grid->addWidget(edit, row, 1);
    AccountEdits.push_back(edit);
  }
  // The chain starts at cash and skips it in the loop, giving the tab order 5, 0, 1, 2, 3, 4, 6,
  // the same as the rows on the page.
  QWidget* previous = AccountEdits[CashAccount];
  for (std::size_t i = 0; i < AccountEdits.size(); ++i) {
    if (static_cast<int>(i) == CashAccount) continue;
    setTabOrder(previous, AccountEdits[i]);
    previous = AccountEdits[i];
  }
  btnCopyGLAccounts = CopyButton(accounts, "GLAccounts");
  grid->addWidget(btnCopyGLAccounts, 0, 2);
  grid->setRowStretch(static_cast<int>(AccountEdits.size()), 1);
  grid->setColumnStretch(3, 1);
  // The callback is tested at the click, so the owner may set it after construction, and an unset
  // one makes the click do nothing.
  connect(btnCopyGLAccounts, &QPushButton::clicked, this, [this] {
    if (OnCopyAccounts) OnCopyAccounts();
  });
}

// Appends one message below the rows already in the page's grid and records it in FMessages. A
// memo uses two rows, its label above an edit three columns wide; a single-line edit sits beside
// its label in one row.
QWidget* TQVTaxRollSetUpPages::AddMessage(QWidget* page, const char* type, TPage index, bool memo, bool summer) {
  auto* grid = static_cast<QGridLayout*>(page->layout());
  const int row = grid->rowCount();
  QWidget* edit = nullptr;
  if (memo) {
    auto* text = new QPlainTextEdit(page);
    text->setMaximumHeight(80);
    // Tab moves on to the next control instead of putting a tab character into the message.
    text->setTabChangesFocus(true);
    edit = text;
  } else {
    auto* line = new QLineEdit(page);
    line->setMaxLength(60);
    edit = line;
  }
  edit->setObjectName(QString::fromLatin1((std::string("edt") + type).c_str()));
  QPushButton* copy = CopyButton(page, type);
  // Stays null for a message without the summer option, so users of FMessages must test Summer
  // before using it.
  QCheckBox* box = nullptr;
  if (summer) {
    box = new QCheckBox(QStringLiteral("Read from Summer Msg for Twp"), page);
    box->setObjectName(QString::fromLatin1((std::string("cbSummer") + type).c_str()));
  }
  grid->addWidget(new QLabel(QString::fromLatin1(CaptionOf(type)), page), row, 0, 1, memo ? 2 : 1);
  if (box) grid->addWidget(box, row, 2);
  grid->addWidget(edit, memo ? row + 1 : row, memo ? 0 : 1, 1, memo ? 3 : 1);
  grid->addWidget(copy, memo ? row + 1 : row, 3, Qt::AlignTop);
  FMessages.push_back({type, index, edit, copy, box});
  // A copy, because later calls push more entries and may move the vector's elements; a reference
  // captured by the lambdas would then dangle.
  const TMessageControl message = FMessages.back();
  connect(copy, &QPushButton::clicked, this, [this, message] {
    if (OnCopyMessage) OnCopyMessage(message.Type);
  });
  // The clicked signal is not emitted by setChecked, so Clear and LoadRow can set the box without
  // SummerToggled overwriting the text.
  if (box) connect(box, &QCheckBox::clicked, this, [this, message](bool checked) { SummerToggled(message, checked); });
  return edit;
}

// Checking the box replaces the text with the marker and locks the edit and its copy button. The
// former text is not kept: clearing the box leaves the edit empty.
void TQVTaxRollSetUpPages::SummerToggled(const TMessageControl& message, bool checked) {
  SetEditText(message.Edit, checked ? SummerMessageMarker : "");
  message.Edit->setEnabled(!checked);
  message.CopyToAll->setEnabled(!checked);
}

// AddMessage creates only these two kinds of edit, so whatever is not a memo can be cast to a line
// edit unchecked.
std::string TQVTaxRollSetUpPages::MessageText(const TMessageControl& message) const {
  if (auto* memo = qobject_cast<QPlainTextEdit*>(message.Edit)) return ToLatin1(memo->toPlainText());
  return ToLatin1(static_cast<QLineEdit*>(message.Edit)->text());
}

// Empties the header and the pages but not the unit control frame, which LoadRow and LoadNewRow
// fill right afterwards. Enabled and visible states are left to EnableControls.
void TQVTaxRollSetUpPages::Clear() {
  frameHeader->ClearFields();
  edtDescription->clear();
  for (const TMessageControl& message : FMessages) {
    SetEditText(message.Edit, "");
    if (message.Summer) message.Summer->setChecked(false);
  }
  for (TQORMaskEdit* edit : AccountEdits) edit->clear();
  for (QCheckBox* box : {cbXferPenalty, cbXferInterest}) box->setChecked(false);
  lblPenaltyRate->clear();
  lblInterestRate->clear();
  edtSettlementDate->SetDate(0);
  lblSettlementStatus->clear();
  edtTransferDate->clear();
  FVillagePeriod = false;
}

// Starts from cleared pages so nothing of the row shown before remains. LoadDelinquent must come
// last, as it reads the frame that LoadData fills.
void TQVTaxRollSetUpPages::LoadRow(const TTaxPeriodUnit& row) {
  Clear();
  // The first letter of the period decides: "V24" counts as a village period, "S24" does not. An
  // empty period gives an empty substring and so false.
  FVillagePeriod = row.GetTaxperiod().substr(0, 1) == "V";
  frameHeader->DisplayData(&row);
  edtDescription->setText(ToQString(row.GetDescription()));
  frameUnitControl->LoadData(row);
  // Both admin-fee flags show whatever the period.
  frameUnitControl->cbInterestOnAdminFee->setVisible(true);
  // In the order of AccountCaptions, with cash at index 5. The loop below runs to the number of
  // edits, so this array needs a value for each of them.
  const std::string accounts[] = {row.GetAdmintaxaccountnbr(), row.GetAdminpenaccountnbr(),
                                  row.GetAdminintaccountnbr(), row.GetOverpayaccountnbr(),
                                  row.GetAdjustpayaccountnbr(), row.GetCashdebitaccountnbr(),
                                  row.GetOtherpayaccountnbr()};
  for (std::size_t i = 0; i < AccountEdits.size(); ++i) AccountEdits[i]->setText(ToQString(accounts[i]));
  const std::unique_ptr<TStringList> texts = row.GetMessages();
  for (const TMessageControl& message : FMessages) {
    // A type that the row has no message for gives a negative index and loads as empty text.
    const int index = texts->IndexOfName(message.Type);
    const std::string text = index >= 0 ? texts->ValueFromIndex(index) : std::string();
    SetEditText(message.Edit, text);
    // No separate flag is read for the box: it is on exactly when the loaded text equals the
    // marker.
    if (message.Summer) message.Summer->setChecked(text == SummerMessageMarker);
  }
  LoadDelinquent(row);
}

void TQVTaxRollSetUpPages::LoadDelinquent(const TTaxPeriodUnit& row) {
  lblPenaltyRate->setText(frameUnitControl->edtPenaltyRate->text());
  lblInterestRate->setText(frameUnitControl->edtInterestRate->text());
  // The boxes show the reverse of the row's own-rate flags: a flag read as true leaves its box
  // unchecked.
  cbXferPenalty->setChecked(!StrYNToBoolean(row.GetXferpenaltyownrateyn()));
  cbXferInterest->setChecked(!StrYNToBoolean(row.GetXferinterestownrateyn()));
  edtSettlementDate->SetDate(row.GetSettlementdate());
  lblSettlementStatus->setText(ToQString(SettlementStatusText(row)));
  edtTransferDate->setText(ToQString(DateText(row.GetSettlementfinalizeddate())));
}

// Only the header and the frame are filled for a new row; the messages, accounts and Delinquent
// fields stay as Clear left them.
void TQVTaxRollSetUpPages::LoadNewRow(const TTaxUnitControlBO& row, const std::string& period,
                                      const std::string& unitText) {
  Clear();
  FVillagePeriod = period.substr(0, 1) == "V";
  frameHeader->DisplayData(period, unitText);
  frameUnitControl->LoadData(row);
  frameUnitControl->cbInterestOnAdminFee->setVisible(true);
}

// Writes the current tab only, so edits on another page are not saved by this call. The page comes
// from the tab index, and each case picks its own way of saving.
void TQVTaxRollSetUpPages::SaveActivePage(TTaxPeriodUnit& row, const std::string& code, const std::string& kind,
                                          const std::string& period) {
  const auto page = static_cast<TPage>(currentIndex());
  TStorage& storage = *Storage();
  switch (page) {
    case PageGeneral:
      storage.QvTbillCreateTaxperiod(period);
      frameUnitControl->SaveData(row, code, period, kind);
      return;
    case PageDelinquent:
      for (const TMessageControl& message : FMessages)
        if (message.Page == page) SaveUnitMessage(row, message.Type, MessageText(message));
      // The frame's SaveData gets only the row and its keys, so this page's date and boxes are
      // first put into the frame's matching controls. Saving before these copies would miss the
      // user's changes.
      frameUnitControl->edtSettlementDate->SetDate(edtSettlementDate->GetDate());
      frameUnitControl->cbXferPenaltyOwnRate->setChecked(cbXferPenalty->isChecked());
      frameUnitControl->cbXferInterestOwnRate->setChecked(cbXferInterest->isChecked());
      frameUnitControl->SaveData(row, code, period, kind);
      return;
    case PageGLAccounts: {
      // The row takes all seven accounts first, since SaveTUCAccounts has no arguments and works
      // from the row.
      const TControlRowAccounts accounts = Accounts();
      row.SetAdmintaxaccountnbr(accounts.AdminTax);
      row.SetAdminpenaccountnbr(accounts.AdminPenalty);
      row.SetAdminintaccountnbr(accounts.AdminInterest);
      row.SetOverpayaccountnbr(accounts.OverUnder);
      row.SetAdjustpayaccountnbr(accounts.Refunds);
      row.SetCashdebitaccountnbr(accounts.Cash);
      row.SetOtherpayaccountnbr(accounts.OtherPayment);
      row.SaveTUCAccounts();
      return;
    }
    // Notices, Messages and Headings hold nothing but messages. A message with its summer box
    // checked is saved with the marker as its text.
    default:
      for (const TMessageControl& message : FMessages)
        if (message.Page == page) SaveUnitMessage(row, message.Type, MessageText(message));
  }
}

// The result is filled by position, so the indexes must follow both the fields of
// TControlRowAccounts and the order of AccountCaptions; text(5) is the cash account.
TControlRowAccounts TQVTaxRollSetUpPages::Accounts() const {
  const auto text = [this](int index) { return ToLatin1(AccountEdits[index]->text()); };
  return {text(0), text(1), text(2), text(3), text(4), text(5), text(6)};
}

// The two flags are separate: editing opens the fields, while editEnabled, the state of the Edit
// button, offers the copy buttons. FVillagePeriod must already be set by a load, as it decides
// whether the summer boxes can appear.
void TQVTaxRollSetUpPages::EnableControls(bool editing, bool editEnabled) {
  edtDescription->setReadOnly(true);
  edtTransferDate->setReadOnly(true);
  frameUnitControl->EnableControls(editing);
  frameUnitControl->EnableCopyto(editEnabled);
  btnCopyGLAccounts->setVisible(editEnabled);
  btnCopyGLAccounts->setEnabled(editEnabled);
  for (const TMessageControl& message : FMessages) {
    const bool marked = message.Summer && message.Summer->isChecked();
    if (message.Summer) {
      // The box shows only for a village period while the Edit button is off, and responds only
      // during an edit.
      message.Summer->setVisible(FVillagePeriod && !editEnabled);
      message.Summer->setEnabled(editing);
    }
    // A marked message holds the marker until its box is cleared.
    message.Edit->setEnabled(!marked);
    message.CopyToAll->setEnabled(editEnabled);
    // SHORT shows its copy button only when Edit is enabled and the box is off. The other summer
    // messages compare the two flags, so a marked one hides the button while Edit is enabled and
    // shows it, disabled, while Edit is off.
    if (message.Type == "SHORT")
      message.CopyToAll->setVisible(editEnabled && !marked);
    else if (message.Summer)
      message.CopyToAll->setVisible(editEnabled != marked);
    else
      message.CopyToAll->setVisible(editEnabled);
  }
}

// QTabWidget passes its focus on to the tab bar, so the arrow keys then change pages.
void TQVTaxRollSetUpPages::FocusPageControl() {
  setFocus();
}
