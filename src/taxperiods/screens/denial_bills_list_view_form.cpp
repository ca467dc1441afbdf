/*
 * Builds the five-column list of denial bills and the header line with parcel, owner, denial date
 * and year. The two header functions are shared: this form and the main denial screen each create
 * their own labels with AddDenialHeader and fill them with ShowDenialHeader. The list rows are
 * written by the main screen, which also passes the selected row to DisplayData.
 */
#include "taxperiods/screens/denial_bills_list_view_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <algorithm>

#include "ground/values/date_texts.h"
#include "data/models/prefixed_tables/wg_taxbills_denials_totals.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The main screen names this class by the same string in FormShow; the two must stay equal.
const TFormClassRegistration gDenialListClass("TVNSManagePAListViewForm",
                                              [] { return std::make_unique<TVNSManagePAListViewForm>(); });

QLabel* HeaderLabel(QWidget* parent, QHBoxLayout* row, const char* name, bool bold) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  if (bold) label->setStyleSheet(QStringLiteral("font-weight: bold"));
  row->addWidget(label);
  return label;
}

}  // namespace

// Creates a new layout on parent, which must not have one yet. The labels belong to parent; the
// references only hand their addresses back to the caller.
void AddDenialHeader(QWidget* parent, QLabel*& parcel, QLabel*& owner, QLabel*& date, QLabel*& year) {
  auto* row = new QHBoxLayout(parent);
  row->setContentsMargins(4, 2, 4, 2);
  parcel = HeaderLabel(parent, row, "lblParcelNbr", true);
  owner = HeaderLabel(parent, row, "lblOwnerName", true);
  row->addStretch(1);
  row->addWidget(new QLabel(QStringLiteral("Denial Date:"), parent));
  date = HeaderLabel(parent, row, "lblDenialDate", false);
  row->addWidget(new QLabel(QStringLiteral("Denial Year:"), parent));
  year = HeaderLabel(parent, row, "lblDenialYear", false);
}

void ShowDenialHeader(const TCustomWgTaxbillsDenialsTotal* row, QLabel* parcel, QLabel* owner, QLabel* date,
                      QLabel* year) {
  if (row == nullptr) {
    for (QLabel* label : {parcel, owner, date, year}) label->clear();
    return;
  }
  const TDateTime denialDate = row->GetDenialdate();
  parcel->setText(ToQString(row->GetParcelnbr()));
  owner->setText(ToQString(row->GetOwnersortname()));
  date->setText(ToQString(DateToString(denialDate)));
  // The year is taken from the denial date, not from a field of its own: a date in March 2019
  // shows 2019, and a date of 0 leaves the label blank.
  year->setText(denialDate > 0 ? QString::number(DecodeDate(denialDate).year) : QString());
}

TVNSManagePAListViewForm::TVNSManagePAListViewForm(QWidget* owner) : TVNSListViewForm(owner) {
  setObjectName(QStringLiteral("VNSManagePAListViewForm"));
  setWindowTitle(QStringLiteral("Denial Bills List View"));
  AddDenialHeader(pnlTop, lblParcelNbr, lblOwnerName, lblDenialDate, lblDenialYear);
  pnlBottom->hide();
  lvDisplay->setColumnCount(5);
  lvDisplay->setRootIsDecorated(false);
  lvDisplay->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvDisplay->setHeaderLabels({QStringLiteral("Parcel Number"), QStringLiteral("Denial Year"),
                              QStringLiteral("Bill Total"), QStringLiteral("Bill Balance"),
                              QStringLiteral("End of Grace")});
  // Each column at least as wide as its caption.
  const int widths[] = {130, 70, 100, 100, 80};
  const QFontMetrics captions = lvDisplay->header()->fontMetrics();
  // Takes the larger of the preset width and the caption plus 16 pixels. In the second column,
  // preset to 70, a caption 75 pixels wide gives 91, while one of 40 gives 56 and the 70 stays.
  // The 5 must match the column count and the widths.
  for (int i = 0; i < 5; ++i)
    lvDisplay->setColumnWidth(i,
                              std::max(widths[i], captions.horizontalAdvance(lvDisplay->headerItem()->text(i)) + 16));
  // The two money columns are aligned right like their cells, which the main screen aligns in
  // DisplayItemInList.
  lvDisplay->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  lvDisplay->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
}

void TVNSManagePAListViewForm::DisplayData(const TCustomWgTaxbillsDenialsTotal* row) {
  ShowDenialHeader(row, lblParcelNbr, lblOwnerName, lblDenialDate, lblDenialYear);
}
