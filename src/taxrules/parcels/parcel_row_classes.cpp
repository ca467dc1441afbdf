#include "taxrules/parcels/parcel_row_classes.h"

#include "models/table_models.h"
#include "storage/storage.h"
#include "taxrules/parcels/parcel.h"
#include "taxrules/parcels/parcel_view_rows.h"
#include "taxrules/parcels/tbl_parcel_levyx.h"

void RegisterParcelRowClasses(TStorage& storage) {
  storage.QvParcelClass = RowClass<TParcel>();
  storage.ViewParcelDistrictswithjoinClass = RowClass<TParcelDistrict>();
  storage.ViewParcellegalClass = RowClass<TParcelLegal>();
  storage.ParcellevyxClass = RowClass<TTblParcelLevyX>();
}
