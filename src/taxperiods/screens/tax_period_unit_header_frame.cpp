/*
 * Lays out a header of a title line over two caption-and-value lines, and fills the two values
 * either from a tax period row, choosing between village and tax unit, or from texts the caller
 * has ready.
 */
#include "taxperiods/screens/tax_period_unit_header_frame.h"

#include <QGridLayout>
#include <QLabel>

#include "ground/values/text_basics.h"
#include "ui/widgets/latin1_text.h"
#include "taxperiods/rules/tax_period_unit.h"

namespace {

QLabel* HeaderLabel(QWidget* parent, const char* name, const char* text) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

TVNSTaxPeriodUnitHeaderFrame::TVNSTaxPeriodUnitHeaderFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("VNSTaxPeriodUnitHeaderFrame"));
  lblTitle = HeaderLabel(this, "lblTitle", "");
  lblTaxPeriodCaption = HeaderLabel(this, "lblTaxPeriodCaption", "Tax Period:");
  lblTaxPeriod = HeaderLabel(this, "lblTaxPeriod", "");
  lblTaxUnitCaption = HeaderLabel(this, "lblTaxUnitCaption", "Tax Unit:");
  lblTaxUnit = HeaderLabel(this, "lblTaxUnit", "");
  // The bold font starts as a copy of the label's own, so only the weight is changed.
  QFont bold = lblTaxPeriod->font();
  bold.setBold(true);
  lblTaxPeriod->setFont(bold);
  lblTaxUnit->setFont(bold);
  auto* grid = new QGridLayout(this);
  grid->addWidget(lblTitle, 0, 0, 1, 2);
  grid->addWidget(lblTaxPeriodCaption, 1, 0);
  grid->addWidget(lblTaxPeriod, 1, 1);
  grid->addWidget(lblTaxUnitCaption, 2, 0);
  grid->addWidget(lblTaxUnit, 2, 1);
  grid->setColumnStretch(1, 1);
  ClearFields();
}

void TVNSTaxPeriodUnitHeaderFrame::ClearFields() {
  lblTaxPeriod->clear();
  lblTaxUnit->clear();
}

void TVNSTaxPeriodUnitHeaderFrame::DisplayData(const TTaxPeriodUnit* row) {
  ClearFields();
  if (row == nullptr) return;
  lblTaxPeriod->setText(ToQString(row->GetTaxperiod()));
  // A village code wins over the tax unit even when the row has both. A code of blanks counts as
  // none after Trim, so such a row is shown with "Tax Unit:" and the unit's name.
  const bool village = !Trim(row->GetVillagecode()).empty();
  lblTaxUnitCaption->setText(village ? QStringLiteral("Village:") : QStringLiteral("Tax Unit:"));
  lblTaxUnit->setText(ToQString(village ? row->GetVillageCodeandName() : row->GetTaxUnitandName()));
}

void TVNSTaxPeriodUnitHeaderFrame::DisplayData(const std::string& periodText, const std::string& unitText) {
  lblTaxPeriod->setText(ToQString(periodText));
  lblTaxUnit->setText(ToQString(unitText));
}
