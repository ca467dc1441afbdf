/*
 * Shows parcels in a grid, with a taxpayer header above and a value panel below for one parcel.
 * One column table drives the captions, names, default visibility and widths, while
 * TQVMPRListViewExec fills the rows and maps columns to database fields. The form lays the user's
 * saved column layout over those defaults when it is built and saves the layout when it is
 * destroyed. DisplayParcelDetail fills both panels together, and ClearParcelDetail empties them
 * together.
 */
#include "parcels/screens/mpr_list_view_form.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "ui/controls/edit_mode_setter.h"
#include "foundation/services/options/option_files.h"
#include "parcels/screens/parcel_value_panel.h"
#include "parcels/screens/taxpayer_header_frame.h"
#include "ui/widgets/latin1_text.h"
#include "taxrules/rules/parcels/parcel.h"

namespace {

// MinimumWidth serves twice: as the default width of a shown column and as the least width a user
// can drag it to. Zero sets no lower limit.
struct TListColumn {
  const char* Name;
  const char* Caption;
  int MinimumWidth;
  bool Shown;
};

// Indexed by column number, so the rows must stay in the order of the column constants.
const TListColumn ListColumns[TQVMPRListViewExec::ColumnCount] = {
    {"cxgvDisplay_Data", "Data", 0, false},
    {"cxgvDisplay_ParcelNbr", "Parcel Number", 150, true},
    {"cxgvDisplay_OwnerName", "Owner Name", 175, true},
    {"cxgvDisplay_OwnerAddr", "Owner Address", 155, false},
    {"cxgvDisplay_PropAddr", "Property Address", 155, true},
    {"cxgvDisplay_TBillName", "Tax Bill Name", 175, false},
};

}  // namespace

// The cast relies on the view holding the QStandardItemModel that the form's constructor gives it.
// The texts must follow the column order from ParcelNbr on, which itself takes texts[0]. The model
// owns the new items, deletes those they replace and grows if the row does not exist yet. The Data
// column is not touched.
void TQVMPRListViewExec::DevExDisplayItem(TParcel& parcel, int index) const {
  auto* model = static_cast<QStandardItemModel*>(FView->model());
  const std::string texts[] = {parcel.GetParcelnbr(), parcel.OwnerName(), parcel.OwnerAddress(),
                               parcel.PropertyAddress(), parcel.TaxBillName()};
  for (int column = ParcelNbr; column < ColumnCount; ++column)
    model->setItem(index, column, new QStandardItem(ToQString(texts[column - ParcelNbr])));
}

// Names and the property address map to separate sort fields, not to the text on display: the
// owner column gives "ownersortname". The owner address has no field, so both results come back
// empty.
void TQVMPRListViewExec::FieldAndPropertyForColumn(int column, std::string& field, std::string& message,
                                                   std::string& keyProperty) {
  message.clear();
  switch (column) {
    case ParcelNbr:
      field = "ParcelNbr";
      keyProperty = "ParcelNbr";
      break;
    case OwnerName:
      field = "ownersortname";
      keyProperty = "Ownersortname";
      break;
    case OwnerAddr:
      field.clear();
      keyProperty.clear();
      break;
    case PropAddr:
      field = "propsortaddr";
      keyProperty = "Propsortaddr";
      break;
    case TBillName:
      field = "tbillsortname";
      keyProperty = "Tbillsortname";
      break;
    default:
      break;
  }
}

// The view needs its model first, as the columns come from it. Hidden columns get no width here;
// Parcel Number, for example, is shown at 150.
void TQVMPRListViewExec::SetDefaultListViewColumnHeadings() const {
  for (int column = 0; column < ColumnCount; ++column) {
    FView->setColumnHidden(column, !ListColumns[column].Shown);
    if (ListColumns[column].Shown) FView->setColumnWidth(column, ListColumns[column].MinimumWidth);
  }
}

TQVMPRListViewForm::TQVMPRListViewForm(QWidget* owner)
    : TVNSDevExListViewForm(owner), FModel(new QStandardItemModel(0, TQVMPRListViewExec::ColumnCount, this)),
      FExec(cxgDisplay) {
  setObjectName(QStringLiteral("QVMPRListViewForm"));
  frameTaxPayerHeader = new TVNSTaxpayerHeaderframe(pnlTop);
  frameTaxPayerHeader->SetTaxPeriodVisible(false);
  frameTaxPayerHeader->SetShowImageIndicator(true);
  auto* top = new QVBoxLayout(pnlTop);
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(frameTaxPayerHeader);
  pnlValues = new TQVParcelValuePanel(pnlBottom);
  auto* bottom = new QVBoxLayout(pnlBottom);
  bottom->setContentsMargins(0, 0, 0, 0);
  bottom->addWidget(pnlValues);

  // One widget is both the grid and its view: the view's name keys the layout.
  cxgDisplay->setObjectName(QStringLiteral("cxgvDisplay"));
  QStringList captions;
  QStringList names;
  for (const TListColumn& column : ListColumns) {
    captions << QString::fromLatin1(column.Caption);
    names << QString::fromLatin1(column.Name);
  }
  FModel->setHorizontalHeaderLabels(captions);
  cxgDisplay->setModel(FModel);
  cxgDisplay->setProperty("columnNames", names);
  cxgDisplay->verticalHeader()->hide();
  // The hidden vertical header still sets the row height: a font 16 pixels high gives rows of 22.
  cxgDisplay->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  cxgDisplay->horizontalHeader()->setStretchLastSection(true);
  // Connected before any widths are set, so the defaults and a restored layout are held to the
  // minimum too.
  for (int column = 0; column < TQVMPRListViewExec::ColumnCount; ++column)
    KeepMinimumWidth(column, ListColumns[column].MinimumWidth);

  pmGrid = new QMenu(cxgDisplay);
  QAction* reset = pmGrid->addAction(QStringLiteral("Reset Grid to Default"));
  reset->setObjectName(QStringLiteral("ResetGridtoDefault1"));
  // With ActionsContextMenu, Qt builds the right-click menu from the grid's own actions, so the
  // action must be added to the grid as well as to pmGrid.
  cxgDisplay->addAction(reset);
  cxgDisplay->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(reset, &QAction::triggered, this, [this] { ResetGridtoDefault1Click(); });

  FExec.SetDefaultListViewColumnHeadings();
  // FGridUtils must have the grid before SetListViewColumnHeadings restores the saved columns
  // through it.
  FGridUtils.SetBandedTableView(cxgDisplay);
  SetListViewColumnHeadings();
}

// The grid still exists here, since child widgets are destroyed only after this body has run.
// Without an options file the layout is not kept.
TQVMPRListViewForm::~TQVMPRListViewForm() {
  if (UserOptionsFile) FGridUtils.SaveColumnsToIni(*UserOptionsFile, GridSection);
}

void TQVMPRListViewForm::KeepMinimumWidth(int column, int width) {
  if (width <= 0) return;
  connect(cxgDisplay->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this, column, width](int section, int, int newSize) {
            // Size 0 is let through because Qt reports it when a column is hidden. Dragging Parcel
            // Number to 120 sets it back to 150; that resize signals again, but 150 is not below
            // the minimum, so it ends there.
            if (section == column && newSize > 0 && newSize < width) cxgDisplay->setColumnWidth(column, width);
          });
}

// The defaults go first, so they stand when there is no options file. The Data column is hidden
// last, because a restored layout could show it.
void TQVMPRListViewForm::SetListViewColumnHeadings() {
  FExec.SetDefaultListViewColumnHeadings();
  if (UserOptionsFile) FGridUtils.RestoreColumnsFromIni(*UserOptionsFile, GridSection);
  // The row object's column never shows.
  cxgDisplay->setColumnHidden(TQVMPRListViewExec::Data, true);
}

void TQVMPRListViewForm::ResetGridtoDefault1Click() {
  if (UserOptionsFile) FGridUtils.RestoreColumnsToDefaultFromIni(*UserOptionsFile, GridSection);
  FExec.SetDefaultListViewColumnHeadings();
}

void TQVMPRListViewForm::DisplayParcelDetail(TParcel* parcel) {
  // No parcel means empty panels, so the details of the one shown before do not linger.
  if (!parcel) return ClearParcelDetail();
  frameTaxPayerHeader->DisplayData(parcel->GetParcelnbr(), "", parcel);
  frameTaxPayerHeader->SetAlertsIndicator(parcel->GetParcelnbr());
  pnlValues->DisplayParcel(*parcel);
}

void TQVMPRListViewForm::ClearParcelDetail() {
  frameTaxPayerHeader->ClearFields();
  pnlValues->Clear();
}

void TQVMPRListViewForm::showEvent(QShowEvent* event) {
  TVNSDevExListViewForm::showEvent(event);
  // Puts the keyboard in the list each time the form is shown.
  cxgDisplay->setFocus();
}
