/*
 * Builds the found-bills list with the selected bill's header above it and a row of commands
 * below. Selecting a row drives the header: the list's current-item signal passes the row to
 * displayTBIllData, which reads the bill back from the cell texts, so the column order set by the
 * headings is also the order the header depends on. The sort column decides what the goto edit
 * accepts.
 */
#include "cashiering/screens/tax_bill_list_view_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "reportframework/screens/parcel_number_edit.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/layout_routines.h"
#include "parcels/screens/taxpayer_header_frame.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

// A namespace-scope object, so the form is registered during static initialization, under the name
// by which it is created later; the factory makes it without an owner.
const TFormClassRegistration taxBillListRegistration("TQVTaxBillListViewForm",
                                                     [] { return std::make_unique<TQVTaxBillListViewForm>(); });

QPushButton* ListCommand(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

TQVTaxBillListViewForm::TQVTaxBillListViewForm(QWidget* owner) : TVNSListViewForm(owner) {
  setObjectName(QStringLiteral("QVTaxBillListViewForm"));
  frameHeader = new TVNSTaxpayerHeaderframe(pnlTop);
  frameHeader->SetTaxPeriodVisible(true);
  auto* top = new QVBoxLayout(pnlTop);
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(frameHeader);

  btnStartPayList = ListCommand(pnlBottom, "btnStartPayList", "S&tart Pay List");
  btnPILTPayList = ListCommand(pnlBottom, "btnPILTPayList", "PILT Pay List");
  btnPrint = ListCommand(pnlBottom, "btnPrint", "Pr&int");
  lblGoto = new QLabel(QStringLiteral("Goto :"), pnlBottom);
  lblGoto->setObjectName(QStringLiteral("lblGoto"));
  edtGoto = new TQORMaskEdit(pnlBottom);
  edtGoto->setObjectName(QStringLiteral("edtGoto"));
  lblGoto->setBuddy(edtGoto);
  btnGo = ListCommand(pnlBottom, "btnGo", "&Go");
  // The three are still added to the layout below. A Qt box layout gives hidden widgets no room,
  // so showing them later needs no change to the layout.
  for (QWidget* hidden : {static_cast<QWidget*>(lblGoto), static_cast<QWidget*>(edtGoto), static_cast<QWidget*>(btnGo)})
    hidden->hide();
  auto* bottom = new QHBoxLayout(pnlBottom);
  bottom->setContentsMargins(2, 2, 2, 2);
  bottom->addWidget(btnStartPayList);
  bottom->addWidget(btnPILTPayList);
  bottom->addWidget(btnPrint);
  bottom->addStretch();
  bottom->addWidget(lblGoto);
  bottom->addWidget(edtGoto);
  bottom->addWidget(btnGo);

  lvDisplay->setColumnCount(6);
  lvDisplay->setRootIsDecorated(false);
  lvDisplay->setSelectionBehavior(QAbstractItemView::SelectRows);
  RefreshColumnHeadings();
  // The shares of the width the columns keep when the list is sized.
  const int weights[] = {14, 26, 26, 8, 13, 13};
  // The weights add up to 100, so each reads as a percentage: name and address take 26 each, a
  // little over half the width together.
  for (int column = 0; column < 6; ++column) SetListColumnWeight(lvDisplay, column, weights[column]);
  // Gives the goto edit its first mask, for the parcel number column; the edit must exist by now.
  SetSortColumn(0);
  // The handler gets a null item when the list loses its current row, for instance on being
  // emptied; the header then keeps the last bill shown.
  connect(lvDisplay, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { displayTBIllData(current); });
}

void TQVTaxBillListViewForm::RefreshColumnHeadings() {
  // Only the value "O" selects the owner caption; any other value, an empty one included, gives
  // the bill's own name.
  const bool ownerNames = TCachedSysOption().GetTaxBillNameSearchPref() == "O";
  lvDisplay->setHeaderLabels({QStringLiteral("Parcel Number"),
                              ownerNames ? QStringLiteral("Owner as of Bill") : QStringLiteral("TBill Name"),
                              QStringLiteral("Property Addr"), QStringLiteral("Period"), QStringLiteral("Bill Amount"),
                              QStringLiteral("Unpaid")});
}

void TQVTaxBillListViewForm::SetSortColumn(int column) {
  if (column == 1 || column == 2) {
    // The mask is removed before the length is set, because a Qt line edit ignores a length limit
    // while it has an input mask.
    edtGoto->SetEditMask("");
    edtGoto->setMaxLength(40);
  } else {
    SetPartialParcelNbrMask(edtGoto);
  }
}

void TQVTaxBillListViewForm::displayTBIllData(const QTreeWidgetItem* item) {
  if (!item) return;
  const std::string parcelNbr = ToLatin1(item->text(0));
  // The header takes parcel, period, name and address, which is not the order of the columns: they
  // come from columns 0, 3, 1 and 2.
  frameHeader->displayTBIllData(parcelNbr, ToLatin1(item->text(3)), ToLatin1(item->text(1)), ToLatin1(item->text(2)));
  frameHeader->SetAlertsIndicator(parcelNbr);
}
