/*
 * Builds the list window of the Tax Roll Setup screen, a header frame in the top panel over a list
 * of eight columns with the bottom panel hidden. The class is registered under its name with a
 * factory that makes a fresh instance. The list and panels come from the base form; only the
 * header is added here, and DisplayData keeps it in step with the row passed in.
 */
#include "taxperiods/screens/tax_roll_setup_list_view_form.h"

#include <QVBoxLayout>

#include "taxperiods/screens/tax_period_unit_header_frame.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/list_view_columns.h"

namespace {

const TFormClassRegistration gTaxRollSetUpListClass("TQVTaxRollSetUpListViewForm",
                                                    [] { return std::make_unique<TQVTaxRollSetUpListViewForm>(); });

}  // namespace

TQVTaxRollSetUpListViewForm::TQVTaxRollSetUpListViewForm(QWidget* owner) : TVNSListViewForm(owner) {
  setObjectName(QStringLiteral("QVTaxRollSetUpListViewForm"));
  setWindowTitle(QStringLiteral("Tax Roll Set Up List View"));
  frameHeader = new TVNSTaxPeriodUnitHeaderFrame(pnlTop);
  auto* top = new QVBoxLayout(pnlTop);
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(frameHeader);
  pnlBottom->hide();
  // The count matches the eight captions below. The resize loop stops at column 6, so column 7,
  // the description, is not shrunk to its caption.
  lvDisplay->setColumnCount(8);
  lvDisplay->setRootIsDecorated(false);
  lvDisplay->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvDisplay->setHeaderLabels({QStringLiteral("Tax Year"), QStringLiteral("Period"), QStringLiteral("Unit/Village"),
                              QStringLiteral("Tax Roll Date"), QStringLiteral("Values Date"), QStringLiteral("Bills"),
                              QStringLiteral("Receipts"), QStringLiteral("Description")});
  // The short columns as wide as their captions leave the description its room.
  for (int column = 0; column + 1 < lvDisplay->columnCount(); ++column) lvDisplay->resizeColumnToContents(column);
  WidenColumnsToText(*lvDisplay);
}

void TQVTaxRollSetUpListViewForm::DisplayData(const TTaxPeriodUnit* row) {
  if (row == nullptr)
    frameHeader->ClearFields();
  else
    frameHeader->DisplayData(row);
}
