/*
 * Offers two tax bill check boxes and a three-way bankruptcy choice, and translates them to and
 * from SQL, English text and saved lines. Bankruptcy() maps the radio index to the enum, and the
 * text and line methods build on it. Saving and restoring do nothing unless BankruptciesTracked()
 * holds.
 */
#include "reports/screens/qv_tbc_filter_frame.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/controls/radio_group.h"
#include "ui/controls/read_only_buttons.h"
#include "reports/rules/criteria/parcel_filter_criteria.h"
#include "reports/screens/qv_report_tax_bill_options_frame.h"

TQVTBCFilterFrame::TQVTBCFilterFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameTBC"));
  ckbChangedOnly = new TTestQorCheckBoxv3(QStringLiteral("Include Changed Tax Bills Only"), this);
  ckbChangedOnly->setObjectName(QStringLiteral("ckbTBCChangedOnly"));
  ckbDeferredOnly = new TTestQorCheckBoxv3(QStringLiteral("Include Only Deferred Tax Bills"), this);
  ckbDeferredOnly->setObjectName(QStringLiteral("ckbTBCDeferredOnly"));
  rgBankrupcy = new TQorRadioGroup(this);
  rgBankrupcy->setObjectName(QStringLiteral("rgBankrupcy"));
  // The order matters: Bankruptcy and SetSpecificControlsValues rely on Yes being index 0, No 1
  // and Only 2.
  rgBankrupcy->SetItems(TStringList{"Yes", "No", "Only"});
  rgBankrupcy->SetColumns(3);
  // The group places its buttons itself; the layout gets its size.
  rgBankrupcy->setMinimumSize(320, 56);
  QFont bold = rgBankrupcy->CaptionLabel()->font();
  bold.setBold(true);
  rgBankrupcy->CaptionLabel()->setFont(bold);
  rgBankrupcy->SetCaption("Bankruptcy");
  // The buttons stand clear of the bold caption.
  rgBankrupcy->SetCaptionLinesToSkip(5);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ckbChangedOnly);
  layout->addWidget(ckbDeferredOnly);
  layout->addWidget(rgBankrupcy);
  layout->addStretch(1);
  SetInitialStates();
}

bool TQVTBCFilterFrame::GetChangedOnly() const { return ckbChangedOnly->isChecked(); }
bool TQVTBCFilterFrame::GetDeferredOnly() const { return ckbDeferredOnly->isChecked(); }

// Any index other than 1 or 2 counts as Yes, including the state where no button is chosen.
TBankruptcyChoice TQVTBCFilterFrame::Bankruptcy() const {
  if (rgBankrupcy->ItemIndex() == 1) return TBankruptcyChoice::No;
  if (rgBankrupcy->ItemIndex() == 2) return TBankruptcyChoice::Only;
  return TBankruptcyChoice::Yes;
}

// Only the bankruptcy choice goes into the SQL and the English text. The two check boxes reach a
// caller through their getters or the saved lines.
std::string TQVTBCFilterFrame::GetSQL() const { return TBCFilterSQL(Bankruptcy()); }
std::string TQVTBCFilterFrame::GetEnglishSQL() const {
  return TBCFilterEnglish(Bankruptcy());
}

void TQVTBCFilterFrame::GetSpecificControlsValues(TStringList& lines) const {
  if (BankruptciesTracked()) AddTBCFilterLines(Bankruptcy(), GetChangedOnly(), GetDeferredOnly(), lines);
}

void TQVTBCFilterFrame::SetSpecificControlsValues(const TStringList& lines) {
  if (!BankruptciesTracked()) return;
  const TBankruptcyChoice choice = TBCFilterBankruptcy(lines);
  // Reverse of Bankruptcy(): No selects 1, Only selects 2 and everything else 0.
  rgBankrupcy->SetItemIndex(choice == TBankruptcyChoice::No ? 1 : choice == TBankruptcyChoice::Only ? 2 : 0);
  // The restore only ticks boxes. A value other than TRUE leaves the box as it stands, so run
  // SetInitialStates first if earlier ticks must not survive.
  if (lines.Values("CKBCHANGEDONLY") == "TRUE") ckbChangedOnly->setChecked(true);
  if (lines.Values("CKBDEFERREDONLY") == "TRUE") ckbDeferredOnly->setChecked(true);
}

// Also ends the constructor, so a new frame starts with Yes and both boxes clear.
void TQVTBCFilterFrame::SetInitialStates() {
  rgBankrupcy->SetItemIndex(0);
  ckbChangedOnly->setChecked(false);
  ckbDeferredOnly->setChecked(false);
}
