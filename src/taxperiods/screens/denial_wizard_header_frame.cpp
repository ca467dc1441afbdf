/*
 * Lays out the parcel number box and the value labels for denial date and year in one row; the
 * labels are created empty, and the code here does not fill them.
 */
#include "taxperiods/screens/denial_wizard_header_frame.h"

#include <QHBoxLayout>
#include <QLabel>

#include "reportframework/screens/parcel_number_edit.h"
#include "ui/controls/mask_edit.h"

namespace {

// The minimum width keeps the row from shifting when an empty label gets a text that fits in 80
// pixels.
QLabel* HeaderValue(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setMinimumWidth(80);
  return label;
}

}  // namespace

TVNSManagePAHeaderFrame::TVNSManagePAHeaderFrame(QWidget* parent) : TQORUIFrame(parent) {
  setObjectName(QStringLiteral("frameHeader"));
  auto* layout = new QHBoxLayout(this);
  auto* caption = new QLabel(QStringLiteral("&Parcel Number"), this);
  // The partial parcel-number mask and handlers every parcel box takes: a
  // number typed without its separators takes them from the mask.
  edtParcelNbr = NewPartialParcelNbrEdit(this, "edtParcelNbr");
  // Makes the caption's ampersand work: Alt+P moves the focus to the parcel box.
  caption->setBuddy(edtParcelNbr);
  lbDenialDate = HeaderValue(this, "lbDenialDate");
  lbDenialYear = HeaderValue(this, "lbDenialYear");
  layout->addWidget(caption);
  layout->addWidget(edtParcelNbr);
  layout->addSpacing(20);
  layout->addWidget(new QLabel(QStringLiteral("Denial Date:"), this));
  layout->addWidget(lbDenialDate);
  layout->addWidget(new QLabel(QStringLiteral("Denial Year:"), this));
  layout->addWidget(lbDenialYear);
  layout->addStretch(1);
}
