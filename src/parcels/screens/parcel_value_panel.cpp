/*
 * Builds six read-only boxes with their captions above them and fills them from a parcel. The
 * official value row is preferred; without it the parcel itself supplies class and school. The
 * boxes are emptied before each display, so nothing of the parcel shown before remains.
 */
#include "parcels/screens/parcel_value_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "ground/values/qor_strings_money_dates.h"
#include "ui/widgets/latin1_text.h"
#include "data/procedures/procedure_results.h"
#include "taxrules/rules/parcels/parcel.h"

namespace {

QString Dollars(int32_t value) { return ToQString(DollarToStr(Currency::FromUnits(value))); }

}  // namespace

TQVParcelValuePanel::TQVParcelValuePanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pnlParcelValues"));
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(3, 2, 3, 2);
  layout->setHorizontalSpacing(2);
  // Holds the address of each member pointer, so the loop below both creates the edit and sets the
  // member. A further box needs an entry here and one in Clear.
  const struct {
    QLineEdit** box;
    const char* name;
    const char* caption;
  } boxes[] = {{&edtTaxYear, "edtTaxYear", " Tax Year"},         {&edtClass, "edtClass", " Class"},
               {&edtSchool, "edtSchool", " School"},             {&pnlTaxablevalue, "pnlTaxablevalue", " Taxable"},
               {&pnlAssessedValue, "pnlAssessedValue", " Assessed"}, {&pnlEqualizedValue, "pnlEqualizedValue", " Equalized"}};
  int column = 0;
  for (const auto& box : boxes) {
    *box.box = new QLineEdit(this);
    (*box.box)->setObjectName(QString::fromLatin1(box.name));
    (*box.box)->setReadOnly(true);
    (*box.box)->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(new QLabel(QString::fromLatin1(box.caption), this), 0, column);
    layout->addWidget(*box.box, 1, column);
    // The increment belongs in the last use of the column, after caption and box have been placed
    // in it.
    layout->setColumnStretch(column++, 1);
  }
}

void TQVParcelValuePanel::DisplayParcel(TParcel& parcel) {
  // Needed for the path without a value row, which writes two of the six boxes and leaves the rest
  // as they are.
  Clear();
  if (const TQvParcelvalueForparcelnbrResult* value = parcel.GetCurrentParcelOfficialValue()) {
    edtTaxYear->setText(QString::number(value->TAXYEAR));
    edtClass->setText(ToQString(value->PROPERTYCLASS));
    edtSchool->setText(ToQString(value->SCHOOLDISTRICT));
    pnlTaxablevalue->setText(Dollars(value->TAXABLE));
    pnlAssessedValue->setText(Dollars(value->ASSESSED));
    pnlEqualizedValue->setText(Dollars(value->EQUALIZED));
    return;
  }
  edtClass->setText(ToQString(parcel.GetPropertyclass()));
  edtSchool->setText(ToQString(parcel.GetSchooldistrict()));
}

void TQVParcelValuePanel::Clear() {
  for (QLineEdit* box : {edtTaxYear, edtClass, edtSchool, pnlTaxablevalue, pnlAssessedValue, pnlEqualizedValue})
    box->clear();
}
