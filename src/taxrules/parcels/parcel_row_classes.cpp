/*
 * Sets the rules row types that a storage uses for parcels, their districts, legals, values,
 * contacts and recordings. Views and tables have separate slots: QvParcelClass takes TParcel while
 * ParcelClass takes TTblParcel, so a change to one kind leaves the other as it was. The settings
 * are made on the storage passed in, so another storage needs its own call.
 */
#include "taxrules/parcels/parcel_row_classes.h"

#include "models/table_models.h"
#include "storage/storage.h"
#include "taxrules/parcels/parcel.h"
#include "taxrules/parcels/parcel_view_rows.h"
#include "taxrules/parcels/tbl_parcel.h"
#include "taxrules/parcels/tbl_parcel_children.h"
#include "taxrules/parcels/tbl_parcel_district.h"
#include "taxrules/parcels/tbl_parcel_levyx.h"
#include "taxrules/parcels/tbl_parcel_value.h"

void RegisterParcelRowClasses(TStorage& storage) {
  storage.QvParcelClass = RowClass<TParcel>();
  storage.ViewParcelDistrictswithjoinClass = RowClass<TParcelDistrict>();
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
