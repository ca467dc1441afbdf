/*
 * Tells a storage which derived class to create for the rows of each parcel table and view. It has
 * to run before parcels are read: TTblParcel_ByPK, for one, casts the rows it gets to TTblParcel
 * and returns null for another class.
 */
#include "taxrules/rules/parcels/parcel_row_classes.h"

#include "data/models/table_models.h"
#include "data/storage/storage.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/parcels/parcel_view_rows.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/parcels/tbl_parcel_children.h"
#include "taxrules/rules/parcels/tbl_parcel_district.h"
#include "taxrules/rules/parcels/tbl_parcel_levyx.h"
#include "taxrules/rules/parcels/tbl_parcel_value.h"

void RegisterParcelRowClasses(TStorage& storage) {
  storage.QvParcelClass = RowClass<TParcel>();
  storage.ViewParcelDistrictswithjoinClass = RowClass<TParcelDistrict>();
  // The view's legal rows and the table's legal rows get different classes, TParcelLegal here and
  // TTblParcelLegal below.
  storage.ViewParcellegalClass = RowClass<TParcelLegal>();
  storage.ParcelClass = RowClass<TTblParcel>();
  storage.ParcellevyxClass = RowClass<TTblParcelLevyX>();
  storage.ParcelvalueClass = RowClass<TTblParcelValue>();
  storage.ParceldistrictClass = RowClass<TTblParcelDistrict>();
  storage.ParcellegalClass = RowClass<TTblParcelLegal>();
  storage.ParcelcontactClass = RowClass<TTblParcelContact>();
  storage.ParceliftcftClass = RowClass<TTblParcelIFTCFT>();
  storage.RecordingnameClass = RowClass<TTblRecordingName>();
  storage.RecordingClass = RowClass<TTblRecording>();
  storage.ParcelrecordingClass = RowClass<TTblParcelRecording>();
}
