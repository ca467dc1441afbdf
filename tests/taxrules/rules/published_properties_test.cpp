/*
 * Checks the property tables through which objects are read and written by name. One table-driven
 * test builds an object of each listed class and compares its published names with a fixed list.
 * The other tests take single properties through the by-name calls and confirm that they reach the
 * same state as the direct getters and setters: read-only flags, enumeration names, parent limits
 * and null handling. No database is used; the objects are created empty and filled in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/rules/business_rule_errors.h"
#include "framework/rules/ui_publisher.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/qor_variant.h"
#include "taxrules/rules/billviews/tax_bill_parcel_owner_view.h"
#include "taxrules/rules/contacts/contact.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/parcels/tbl_parcel_children.h"
#include "taxrules/rules/parcels/tbl_parcel_district.h"
#include "taxrules/rules/parcels/tbl_parcel_levyx.h"
#include "taxrules/rules/parcels/tbl_parcel_value.h"

namespace {

// Grids, binders and rule messages find these properties by name, so each
// class's list is checked name by name and in order.
struct TPublishedCase {
  const char* ClassName;
  // A factory instead of an object, so that classes of different types fit in one array and each
  // object is created when its case runs.
  std::function<std::unique_ptr<TPersistent>()> Make;
  // The class's own derived properties, first among its own and in this order.
  std::vector<std::string> Own;
  // Columns published again: each must resolve by name.
  std::vector<std::string> Columns;
  // When true, the columns must also come after the last name in Own. TParcel is the one case that
  // asks for it.
  bool ColumnsAfterOwn = false;
};

// Gives the names a class adds to those of its parent, in table order. Properties() of a table
// starts with the inherited entries, so the parent's count is the index of the first own one: with
// 2 inherited out of 5, indexes 2, 3 and 4 are returned. Without a parent the whole table is own.
std::vector<std::string> OwnNames(const TPropTable& table) {
  const size_t inherited = table.Parent() != nullptr ? table.Parent()->Properties().size() : 0;
  std::vector<std::string> names;
  const std::vector<const TPropInfo*> all = table.Properties();
  for (size_t index = inherited; index < all.size(); ++index) names.emplace_back(all[index]->Name);
  return names;
}

// T must derive from TPersistent and have a default constructor. The unique_ptr to T converts to
// one of the base type on return, so the caller owns the object.
template <class T>
std::function<std::unique_ptr<TPersistent>()> Maker() {
  return [] { return std::make_unique<T>(); };
}

TEST(PublishedPropertiesTest, EveryClassPublishesItsNamesInOrder) {
  // Own is compared as an ordered beginning of the class's own names: a property inserted or moved
  // within it fails the test, while one added after it passes. Columns are just looked up, so
  // their order here does not matter.
  const TPublishedCase cases[] = {
      {"TQVTaxBillParcelOwnerView",
       Maker<TQVTaxBillParcelOwnerView>(),
       {"PropertyAddress", "OwnerSortName2", "Ownername", "PropSortAddr2", "TaxBillNbrStr", "BillAmountStr",
        "UITaxCodeAndDesc", "VillageCodeAndDesc", "PropClassAndDesc", "SchoolCodeAndDesc", "TaxBillState", "IsOnWGBill",
        "IsTBCEditable", "IsWGTBCPayable"},
       {"Taxbillid",
        "Parcelnbr",
        "TaxPeriod",
        "LASTPAID",
        "LASTDATEPAID",
        "Deferredyn",
        "Ownersortname",
        "TBillSortname",
        "Propsortaddr",
        "Taxbillnbr",
        "Comments",
        "Taxunit",
        "Villagecode",
        "Tbillzipcode",
        "Adminfeeyn",
        "Propertyclass",
        "Schooldistrict",
        "Debtschooldistrict",
        "Lastreceiptnbr",
        "Otheramount1paid",
        "Otheramount2paid",
        "AssessedCurrent",
        "AssessedOriginal",
        "AssessedSettlement",
        "EqualizedCurrent",
        "EqualizedOriginal",
        "EqualizedSettlement",
        "TaxableCurrent",
        "TaxableOriginal",
        "TaxableSettlement",
        "HomesteadpercentCurrent",
        "HomesteadpercentOriginal",
        "HomesteadpercentSettlement",
        "Lasteditdate",
        "Lastedituser",
        "Billparcelowner",
        "Streetnumber",
        "Fractional",
        "Streetdirection",
        "Streetname",
        "Streettype",
        "Quadrant",
        "LevyCurrent",
        "DueCurrent",
        "Addrsecureyn",
        "Ownersecureyn",
        "DelinquentID",
        "Taxyeardsc",
        "State"}},
      {"TContact",
       Maker<TContact>(),
       {"SecureLabelline2", "SecureLabelline3", "SecureLabelline4", "SecureLabelline5", "SecureLabelline6", "IsSecure",
        "AutoFormatName", "AutoFormatAddress", "Nameline1", "FullAddress", "Name1AndAddress", "AddressLine1",
        "Name3Address1", "AssociatedParcels"},
       {"Contactid", "Title", "Firstname", "Middlename", "Lastname", "Suffix", "Nameline2", "Nameline3", "Labelline1",
        "RetainOnCleanupYN"}},
      {"TParcel",
       Maker<TParcel>(),
       {"OwnerName", "OwnerAddress", "PropertyAddress", "TaxBillName", "ParcelType", "OwnerMailingLabel",
        "PropertyAddressMailingLabel", "IsBLLorLHIParcel", "IsBLLByParcelDistrict"},
       {"Parcelnbr", "Propertyclass", "Taxunit", "Addrsecureyn", "Ownerlastname", "Tbilllastname", "Propquadrant"},
       true},
      {"TTblParcel",
       Maker<TTblParcel>(),
       {"CoordX",
        "CoordY",
        "Districts",
        "Levyxs",
        "XNPHPs",
        "LegalDescriptions",
        "Contacts",
        "Recordings",
        "Values",
        "IFTCFTs",
        "TIFAs",
        "HasActiveTIFAS",
        "CurrentValue",
        "LegalDescription",
        "LegalDescriptionDates",
        "DescribedAcresStr",
        "SplitDateStr",
        "LastEditDateStr",
        "ParcelType",
        "OwnerName",
        "PropertyAddress",
        "ViewPropertyClass",
        "ViewContactOWNER",
        "ViewContactTBILL",
        "ViewContactADDR",
        "ViewContactANOTE",
        "ParentSwampExemption"},
       {"Parcelnbr", "Section", "Township", "Range", "Taxunit", "Schooldistrict", "Coordinates", "Tbillsortname"}},
      {"TTblParcelValue",
       Maker<TTblParcelValue>(),
       {"ParentEqualizationfactor",
        "ParentCapped",
        "ParentAssessed",
        "ParentEqualized",
        "ParentTaxable",
        "ParentHomestead",
        "ParentHomesteadpercent",
        "ParentTaxexemptionid",
        "ParentSwampAmount",
        "ParentAdminFeeYN",
        "ParentMBORValues",
        "ParentSwampCode",
        "ParentDescribedAcres",
        "ParentHomesteadDate",
        "ParentTransferDate",
        "Publisher",
        "Adminfee",
        "IFTCertTypeNew",
        "IFTCertTypeRehab",
        "ViewPropertyClass"},
       {"Parcelnbr", "Asofdate", "Equalizationfactor", "Assessed", "Homesteadpercent", "TaxYear", "Taxexemptionid",
        "TransferedPercent", "LandUseCode"}},
      {"TTblParcelLevyX",
       Maker<TTblParcelLevyX>(),
       {"FinalTaxYear", "Levyxname", "FinalYearRequired", "NoDTRequired", "LevyIsXNPHP", "LevyIsActiveXNPHP",
        "ReportLabel"},
       {"Parcelnbr", "Levyxcode", "LevyxVar", "Starttaxyear", "LASTEDITDATE"}},
      {"TTblParcelDistrict",
       Maker<TTblParcelDistrict>(),
       {"FlatratemultVariant", "DistrictDesc", "FlatRateMultiplierStr"},
       {"Parcelnbr", "Districtcode", "Flatratemultiplier"}},
      {"TTblParcelIFTCFT",
       Maker<TTblParcelIFTCFT>(),
       {"BaseYearStr", "ExpireYearStr", "BaseValueStr", "LastEditDateStr"},
       {"Recordid", "Parcelnbr", "Certificatetype", "Basevalue", "Lasteditdate", "Lastedituser", "Certificatenbr",
        "Baseyear", "Expirationyear", "Comments"}},
  };
  for (const TPublishedCase& c : cases) {
    // Adds the class name to failures inside the loop, which would otherwise not show the case
    // they belong to.
    SCOPED_TRACE(c.ClassName);
    const std::unique_ptr<TPersistent> object = c.Make();
    const TPropTable& table = object->PropTable();
    EXPECT_EQ(table.ClassName(), c.ClassName);
    const std::vector<std::string> own = OwnNames(table);
    // The slice below takes as many names as Own has and would run past the end of a shorter list.
    // A failure here leaves the whole test, so the classes after it are not checked.
    ASSERT_GE(own.size(), c.Own.size());
    EXPECT_EQ(std::vector<std::string>(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(c.Own.size())), c.Own);
    const std::vector<const TPropInfo*> all = table.Properties();
    // Compares addresses, not names, so it works for pointers that Find takes from the same table.
    // A property that is not there gets the size of the list as its position.
    const auto position = [&all](const TPropInfo* property) {
      return std::find(all.begin(), all.end(), property) - all.begin();
    };
    const auto lastOwn = position(table.Find(c.Own.back()));
    for (const std::string& column : c.Columns) {
      const TPropInfo* property = table.Find(column);
      EXPECT_NE(property, nullptr) << column;
      // EXPECT_NE does not stop the test, so a missing column is skipped here and the remaining
      // ones are still checked.
      if (property != nullptr && c.ColumnsAfterOwn) {
        EXPECT_GT(position(property), lastOwn) << column;
      }
    }
  }
}

TEST(PublishedPropertiesTest, ViewStatesAreReadOnlyAndParentLimitsWritable) {
  TQVTaxBillParcelOwnerView bill;
  for (const char* name : {"PropertyAddress", "TaxBillNbrStr", "TaxBillState", "IsOnWGBill", "IsWGTBCPayable"})
    EXPECT_TRUE(bill.PropTable().Find(name)->IsReadOnly()) << name;
  TTblParcel parcel;
  EXPECT_TRUE(parcel.PropTable().Find("LegalDescriptionDates")->IsReadOnly());
  TTblParcelValue value;
  // Going by the prefix covers a newly published Parent property without a change here; it must
  // then be writable, because the limits are set by name.
  for (const std::string& name : OwnNames(value.PropTable())) {
    if (name.starts_with("Parent")) {
      EXPECT_FALSE(value.PropTable().Find(name)->IsReadOnly()) << name;
    }
  }
}

TEST(PublishedPropertiesTest, TheBillStateReadsByNameAsItsEnumeration) {
  TQVTaxBillParcelOwnerView bill;
  const TPropInfo* state = bill.PropTable().Find("TaxBillState");
  // The pointer is dereferenced from here on, so a missing property has to end the test.
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->Kind, TPropKind::Enumeration);
  EXPECT_EQ(state->TypeName, "TVNSTaxBillState");
  // The state is derived from the delinquent id at each read: 0 gives tsPAID on this otherwise
  // empty bill and 9 gives tsDELINQ. GetPropAsString returns the enumeration name, GetPropValue
  // its ordinal.
  bill.SetDelinquentid(0);
  EXPECT_EQ(GetPropAsString(&bill, state, false), "tsPAID");
  bill.SetDelinquentid(9);
  EXPECT_EQ(GetPropAsString(&bill, state, false), "tsDELINQ");
  EXPECT_EQ(GetPropValue(bill, "TaxBillState").AsInteger(), static_cast<int>(TVNSTaxBillState::tsDELINQ));
}

TEST(PublishedPropertiesTest, AParentLimitSetByNameBindsTheValueRules) {
  TTblParcelValue value;
  SetPropValue(value, "ParentAssessed", Variant(int32_t{30000}));
  EXPECT_EQ(value.ParentAssessed, 30000);
  // The limit itself is allowed: 30000 passes and 30001 throws. The check comes before the store,
  // so the refused call leaves the earlier 30000 in place.
  value.BO_SetAssessed(30000);
  EXPECT_EQ(value.GetAssessed(), 30000);
  EXPECT_THROW(value.BO_SetAssessed(30001), EVNSBRException);
  EXPECT_EQ(value.GetAssessed(), 30000);
  // A limit that was not set reads as -1 unit, which keeps it distinct from a real limit of 0.
  EXPECT_EQ(GetPropValue(value, "ParentHomesteadpercent").AsCurrency(), Currency::FromUnits(-1)) << "no limit";

  TTblParcelValue parent;
  // The variant carries an object pointer, hence the cast to the base type. The property keeps
  // that pointer and makes no copy, as the next check shows.
  SetPropValue(value, "ParentMBORValues", Variant(static_cast<TPersistent*>(&parent)));
  EXPECT_EQ(value.ParentMBORValues, &parent);
  EXPECT_EQ(GetPropValue(value, "Publisher").AsObject(), &value.GetPublisher()) << "created on first use, then kept";
}

TEST(PublishedPropertiesTest, TheDistrictMultiplierVariantIsWrittenByName) {
  TTblParcelDistrict district;
  // Writing the variant changes the same stored multiplier that the plain getter reads. Null is
  // accepted and replaces the 1.5 with 0, so an empty input clears the earlier value.
  SetPropValue(district, "FlatratemultVariant", Variant(Currency::FromDouble(1.5)));
  EXPECT_EQ(district.GetFlatratemultiplier(), Currency::FromDouble(1.5));
  EXPECT_EQ(GetPropValue(district, "FlatratemultVariant").AsCurrency(), Currency::FromDouble(1.5));
  SetPropValue(district, "FlatratemultVariant", Variant::Null());
  EXPECT_EQ(district.GetFlatratemultiplier(), Currency{}) << "a null variant stores 0";
}

}  // namespace
