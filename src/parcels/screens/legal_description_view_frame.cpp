/*
 * Fills a read-only view of a parcel's legal descriptions. DisplayData loads the date lines into
 * the visible list and, row for row, into a hidden combo box that keeps the dates as numbers; it
 * then selects the last line. tlDatesClick takes the selected row's date from the combo box and
 * shows the text and the tax bills, with FillLabels setting the years and acres in between. The
 * two lists must keep the same order, since a row number is what joins them.
 */
#include "parcels/screens/legal_description_view_frame.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <vector>

#include "ground/values/date_texts.h"
#include "ground/values/string_list.h"
#include "parcels/rules/legal_description_texts.h"
#include "parcels/rules/parcel_view_service.h"
#include "ui/widgets/latin1_text.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/parcels/parcel_view_rows.h"
#include "taxrules/rules/parcels/tbl_parcel.h"

namespace {
// The role under which QComboBox::addItem stores its user data, so itemData gives back the date.
constexpr int AsOfDateRole = Qt::UserRole;
}

TQVLegalDescriptionViewFrame::TQVLegalDescriptionViewFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameLegalDescriptionView"));
  tlDates = new QListWidget(this);
  tlDates->setObjectName(QStringLiteral("tlDates"));
  tlDates->setMaximumWidth(160);
  cbAsOfDate = new QComboBox(this);
  cbAsOfDate->setObjectName(QStringLiteral("cbAsOfDate"));
  cbAsOfDate->hide();
  redtLegalDescription = new QPlainTextEdit(this);
  redtLegalDescription->setObjectName(QStringLiteral("redtLegalDescription"));
  redtLegalDescription->setReadOnly(true);
  redtLegalDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  lblTaxYearFld = new QLabel(this);
  lblTaxYearFld->setObjectName(QStringLiteral("lblTaxYearFld"));
  lblAcresFld = new QLabel(this);
  lblAcresFld->setObjectName(QStringLiteral("lblAcresFld"));
  tlTaxBillsUsing = new QListWidget(this);
  tlTaxBillsUsing->setObjectName(QStringLiteral("tlTaxBillsUsing"));
  tlTaxBillsUsing->setMaximumWidth(160);
  tlTaxBillsUsing->setFocusPolicy(Qt::NoFocus);

  auto* left = new QVBoxLayout;
  left->addWidget(tlDates, 1);
  left->addWidget(new QLabel(QStringLiteral("   Tax Bills Using:"), this));
  left->addWidget(tlTaxBillsUsing, 1);
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Tax Year(s):"), lblTaxYearFld);
  fields->addRow(QStringLiteral("Acres:"), lblAcresFld);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("Parcel Description"), this));
  right->addWidget(redtLegalDescription, 1);
  right->addLayout(fields);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(right, 1);
  layout->addWidget(cbAsOfDate);

  // Both signals are needed: a click on the row already current gives only itemClicked, and a move
  // by keyboard gives only currentRowChanged. A click on another row gives both and fills the view
  // twice with the same result.
  connect(tlDates, &QListWidget::itemClicked, this, [this] { tlDatesClick(); });
  connect(tlDates, &QListWidget::currentRowChanged, this, [this] { tlDatesClick(); });
}

void TQVLegalDescriptionViewFrame::DisplayData(TParcel* parcel) {
  FParcel = parcel;
  // Clearing the list and setting the row would otherwise call tlDatesClick while the lists are
  // half filled; it is called once, by hand, at the end.
  const QSignalBlocker blocker(tlDates);
  redtLegalDescription->clear();
  tlDates->clear();
  cbAsOfDate->clear();
  tlTaxBillsUsing->clear();
  if (!parcel) {
    FillLabels();
    return;
  }
  const TStringList& lines = parcel->GetParcelLegalDatesWithYear();
  const TVNSParcelLegals* legals = parcel->GetParcelLegals();
  // Line i and legal i describe the same entry; the shorter of the two lists sets the end.
  for (int i = 0; i < lines.Count() && i < legals->Count(); ++i) {
    tlDates->addItem(ToQString(lines[i]));
    cbAsOfDate->addItem(ToQString(lines[i]), static_cast<double>(legals->GetItem(i)->GetAsofdate()));
  }
  if (tlDates->count() == 0) {
    FillLabels();
    return;
  }
  tlDates->setCurrentRow(tlDates->count() - 1);
  tlDatesClick();
}

void TQVLegalDescriptionViewFrame::tlDatesClick() {
  tlTaxBillsUsing->clear();
  const int row = tlDates->currentRow();
  cbAsOfDate->setCurrentIndex(row);
  redtLegalDescription->clear();
  if (FParcel && row >= 0) {
    const TDateTime date = cbAsOfDate->itemData(row, AsOfDateRole).toDouble();
    // Without a legal for the date the text stays empty, as cleared above.
    if (TParcelLegal* legal = FParcel->ParcelLegalForDate(date))
      redtLegalDescription->setPlainText(ToQString(legal->GetText()));
  }
  // Must come before the tax bills are looked up: the last tax year is read back from the text
  // this puts into lblTaxYearFld.
  FillLabels();
  if (!FParcel || row < 0) return;
  const int32_t currentYear = DecodeDate(Storage()->CurrentDate()).year;
  const TDateTime date = cbAsOfDate->itemData(row, AsOfDateRole).toDouble();
  TStringList periods;
  FParcel->TaxBillsUsingLegal(LegalLastTaxYear(ToLatin1(lblTaxYearFld->text()), currentYear), periods, date);
  for (int i = 0; i < periods.Count(); ++i) tlTaxBillsUsing->addItem(ToQString(periods[i]));
}

void TQVLegalDescriptionViewFrame::FillLabels() {
  const int row = tlDates->currentRow();
  if (!FParcel || row < 0) {
    lblTaxYearFld->clear();
    lblAcresFld->clear();
    return;
  }
  // The years of all the lines are passed, not just the selected one's, together with the row that
  // picks its place among them.
  std::vector<int32_t> years;
  for (int i = 0; i < cbAsOfDate->count(); ++i)
    years.push_back(DecodeDate(cbAsOfDate->itemData(i, AsOfDateRole).toDouble()).year);
  const int32_t currentYear = DecodeDate(Storage()->CurrentDate()).year;
  lblTaxYearFld->setText(ToQString(LegalTaxYearsText(years, row, currentYear)));
  const TDateTime date = cbAsOfDate->itemData(row, AsOfDateRole).toDouble();
  // Minus one unit marks acres not found. The marker survives when there is no table parcel or
  // when GetAcresForDate returns it, and the parcel's described acres are then shown instead.
  Currency acres = Currency::FromUnits(-1);
  if (TTblParcel* tblParcel = TVNSParcelViewService::GetTBLParcel(FParcel)) acres = tblParcel->GetAcresForDate(date);
  if (acres == Currency::FromUnits(-1)) acres = FParcel->GetDescribedacres();
  lblAcresFld->setText(ToQString(acres.ToFixed(3)));
}
