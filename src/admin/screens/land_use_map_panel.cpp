#include "admin/screens/land_use_map_panel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

#include "admin/screens/panel_helpers.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "data/models/rows/imp_lnducodesmaps.h"
#include "data/models/rows/landusecodes.h"
#include "data/models/views/view_taxunits.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"

namespace {

const TFormClassRegistration LandUseMapRegistration =
    PanelRegistration<TQVIMPLandUseCodesPanelForm>("TQVIMPLandUseCodesPanelForm");

void AddKeyed(TStringList* keyed, const std::string& code, const std::string& description) {
  if (keyed && keyed->IndexOf(code) < 0) keyed->AddObject(code, TQorPKInfo(description));
}

// Draws the code 3 pixels from the left and its description 100 pixels further.
class TKeyedItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem plain = option;
    plain.text.clear();
    QStyledItemDelegate::paint(painter, plain, index);
    const QRect code = option.rect.adjusted(3, 0, 0, 0);
    painter->drawText(code, Qt::AlignVCenter | Qt::AlignLeft, index.data().toString().trimmed());
    const QString description = index.data(Qt::UserRole).toString().trimmed();
    if (!description.isEmpty())
      painter->drawText(code.adjusted(100, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, description);
  }
};

}  // namespace

void LoadLandUseCodes(TStringList* codes, TStringList* texts, TStringList* keyed) {
  ClearLoaderLists({codes, texts, keyed});
  if (!TaxDatabaseOpen()) return;
  TLandusecodes* rows = RequiredStorage().TLandusecodes_ByCreateFirstPage(LoaderEveryRow, "", "LandUseCode");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomLandusecode& row = *rows->GetItem(i);
    AddToList(texts, (row.GetLandusecode() + " " + row.GetDescription()).substr(0, 46));
    AddToList(codes, row.GetLandusecode());
    AddKeyed(keyed, row.GetLandusecode(), row.GetDescription());
  }
}

void LoadTheTaxUnits(TStringList* codes, TStringList* texts, TStringList* keyed) {
  ClearLoaderLists({codes, texts, keyed});
  if (!TaxDatabaseOpen()) return;
  TViewTaxunits* rows =
      RequiredStorage().TViewTaxunits_ByCreateSQL("from View_TaxUnits WHERE TaxUnit <> '000' Order by TaxUnit");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewTaxunit& row = *rows->GetItem(i);
    AddToList(codes, row.GetTaxunit());
    AddToList(texts, (row.GetTaxunit() + "   " + row.GetUnitname()).substr(0, 36));
    AddKeyed(keyed, row.GetTaxunit(), row.GetUnitname());
  }
}

void TVNSComboConfigureKeyed::Configure(QComboBox* combo) {
  ResetRecordCount();
  TStringList keyed;
  FLoader(nullptr, nullptr, &keyed);
  combo->clear();
  for (int i = 0; i < keyed.Count(); ++i) {
    const auto* info = std::any_cast<TQorPKInfo>(&keyed.Objects(i));
    combo->addItem(ToQString(keyed[i]), info ? ToQString(info->ToString()) : QString());
  }
  combo->view()->setItemDelegate(new TKeyedItemDelegate(combo->view()));
  combo->view()->setMinimumWidth(230);
  QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
}

TVNSComboConfigureKeyed& TVNSComboConfigureTaxUnits() {
  static TVNSComboConfigureKeyed configure(&LoadTheTaxUnits);
  return configure;
}

TVNSComboConfigureKeyed& TVNSComboConfigureLandUseCodes() {
  static TVNSComboConfigureKeyed configure(&LoadLandUseCodes);
  return configure;
}

TQVIMPLandUseCodesPanelForm::TQVIMPLandUseCodesPanelForm()
    : TQVBandedCodePanel("TQVIMPLandUseCodesPanelForm", "Land Use Maps", "cxgvLandUseMaps",
                         {{"cxgvTaxUnit", "Tax Unit", 90, 0, false, TCodeGridColumn::ckCombo},
                          {"cxgvIPVCode", "IPV Code", 80, 5, true},
                          {"cxgvLandUseCode", "Land Use Code", 110, 0, false, TCodeGridColumn::ckCombo},
                          {"cxgvID", "", 0, 0, false, TCodeGridColumn::ckHidden}},
                         "<DELETED>", "") {
  Grid->ConfigureCombo = [](int column, QComboBox* combo) {
    (column == colTaxUnit ? TVNSComboConfigureTaxUnits() : TVNSComboConfigureLandUseCodes()).Configure(combo);
  };
}

void TQVIMPLandUseCodesPanelForm::LoadRows() {
  TImpLnducodesmaps* rows =
      RequiredStorage().TImpLnducodesmaps_ByCreateFirstPage(LoaderEveryRow, "", "TaxUnit, IPVLUCode");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomImpLnducodesmap& row = *rows->GetItem(i);
    Keys.AddLoaded(std::to_string(row.GetRecordID()));
    const int r = Grid->AppendRow();
    Grid->SetCell(r, colTaxUnit, row.GetTaxunit());
    Grid->SetCell(r, colIPVCode, row.GetIpvlucode());
    Grid->SetCell(r, colLandUseCode, row.GetLandusecode());
    Grid->SetCell(r, colID, std::to_string(row.GetRecordID()));
  }
}

void TQVIMPLandUseCodesPanelForm::SaveRows() {
  TStorage& storage = RequiredStorage();
  for (const std::string& id : Keys.Deleted())
    if (storage.TCustomImpLnducodesmap_ByPK(CellInteger(id)) != nullptr)
      storage.ImpLnducodesmapsWorking->DeletePK(CellInteger(id));
  for (int row = 0; row < Grid->RowCount(); ++row) {
    std::string taxUnit = Trim(Grid->Cell(row, colTaxUnit));
    if (taxUnit == Keys.Marker()) taxUnit.clear();
    const std::string ipvCode = Trim(Grid->Cell(row, colIPVCode));
    const std::string landUse = Trim(Grid->Cell(row, colLandUseCode));
    const int id = CellInteger(Grid->Cell(row, colID));
    if (taxUnit.empty() && id != 0) {
      if (storage.TCustomImpLnducodesmap_ByPK(id) != nullptr) storage.ImpLnducodesmapsWorking->DeletePK(id);
      continue;
    }
    if (taxUnit.empty() || ipvCode.empty() || landUse.empty()) continue;
    TCustomImpLnducodesmap* map = id >= 1 ? storage.TCustomImpLnducodesmap_ByPK(id) : nullptr;
    if (map == nullptr) {
      map = storage.ImpLnducodesmapsWorking->Add();
      map->SetRecordID(storage.GenID("imp_lnducodesaps_ids", 1));
    }
    map->SetTaxunit(taxUnit);
    map->SetIpvlucode(ipvCode);
    map->SetLandusecode(landUse);
  }
}

void TQVIMPLandUseCodesPanelForm::ApplyRows() {
  TUnitOfWork work(RequiredStorage());
  SaveRows();
  work.Apply();
}
