/*
 * Holds the line layouts of three record types as constant tables that TFixedRecord reads and
 * FormatFixedRecord writes by. An entry made with Column is also copied into a row by SetColumns,
 * while one made with Field is reached by its name alone. The accessors return spans over static
 * arrays, so the spans stay valid for the whole run.
 */
#include "importexport/standard/standard_records.h"

namespace {

using K = TRecordField::TKind;

// The false flag makes SetColumns pass the entry over, so a bad number in it raises only when that
// field is read.
constexpr TRecordField Field(int position, int width, std::string_view name, K kind = K::Text) {
  return {position, width, name, kind, false};
}
// The name is handed to SetPropFromVariant, so it must be a property of the row being filled. The
// kind has no default, because it decides the type of the value that is set.
constexpr TRecordField Column(int position, int width, std::string_view name, K kind) {
  return {position, width, name, kind, true};
}

// Gaps between fields are uneven, so a position cannot be worked out from the entry before: PARCEL
// ends at 22 and OWNERNAME1 starts at 25, yet OWNERDIRECTION at 92 is followed directly by
// OWNERSTREET at 93. The last entry ends at 627 + 11 - 1 = 637, which sets the length of a
// formatted line.
constexpr TRecordField kTsum[] = {
    Field(1, 22, "PARCEL"),
    Field(25, 30, "OWNERNAME1"),
    Field(55, 30, "OWNERNAME2"),
    Field(85, 6, "OWNERSTREETNBR"),
    Field(92, 1, "OWNERDIRECTION"),
    Field(93, 22, "OWNERSTREET"),
    Field(115, 15, "OWNERCITY"),
    Field(130, 2, "OWNERSTATE"),
    Field(133, 10, "OWNERZIP"),
    Field(144, 30, "TBILLNAME1"),
    Field(175, 30, "TBILLNAME2"),
    Field(205, 6, "TBILLSTREETNBR"),
    Field(212, 1, "TBILLDIRECTION"),
    Field(214, 20, "TBILLSTREET"),
    Field(235, 15, "TBILLCITY"),
    Field(250, 2, "TBILLSTATE"),
    Field(253, 10, "TBILLZIP"),
    Field(264, 6, "PROPSTREETNBR"),
    Field(271, 1, "PROPDIRECTION"),
    Field(273, 20, "PROPSTREET"),
    Field(294, 15, "PROPCITY"),
    Column(310, 3, "CURRENTCLASS", K::Text),
    Column(314, 3, "PRIORCLASS", K::Text),
    Column(318, 5, "SCHOOLDISTRICT", K::Text),
    Column(323, 9, "ASSESSED", K::Integer),
    Column(333, 9, "PREVIOUSASMT", K::Integer),
    Column(342, 4, "HOMESTEADPCT", K::Percent),
    Column(346, 9, "HOMESTEAD", K::Integer),
    Column(356, 11, "HOMESTEADDATE", K::Date),
    Column(368, 11, "TRANSFERDATE", K::Date),
    Column(380, 9, "EQUALIZEDVALUE", K::Integer),
    Column(390, 9, "TAXABLEVALUE", K::Integer),
    Field(400, 6, "TAXBILLNBR"),  // an integer after trimming, else 0
    Column(407, 11, "TOTALTAXLEVIED", K::Amount),
    Column(419, 11, "ADMINFEELEVIED", K::Amount),
    Column(431, 11, "TOTALTAXBILL", K::Amount),
    Column(443, 9, "TOTALMILLAGE", K::Amount),
    Column(453, 11, "TOTALTAXPAID", K::Amount),
    Column(465, 11, "ADMINFEEPAID", K::Amount),
    Column(477, 11, "TOTALTAXBILLPAID", K::Amount),
    Column(489, 11, "LASTTAXBILLPAID", K::Amount),
    Column(501, 11, "AMOUNTYETDUE", K::Amount),
    Column(513, 11, "LASTDATEPAID", K::Date),
    Column(525, 8, "RECEIPTNUMBER", K::Text),
    Column(534, 11, "TOTALPENALTYPAID", K::Amount),
    Column(546, 11, "TOTALINTERESTPAID", K::Amount),
    Column(558, 4, "ORIGHOMESTEADPCT", K::Percent),
    Column(563, 9, "ORIGASSESSED", K::Integer),
    Column(573, 9, "ORIGEQUALIZED", K::Integer),
    Column(583, 9, "ORIGTAXABLE", K::Integer),
    Column(593, 9, "ORIGHOMESTEAD", K::Integer),
    Column(603, 11, "ORIGTAXLEVIED", K::Amount),
    Column(615, 11, "ORIGADMINFEE", K::Amount),
    Column(627, 11, "ORIGTOTALBILL", K::Amount),
};

// No entry is a Column, so SetColumns sets nothing from this layout and the values are fetched by
// name.
constexpr TRecordField kTdet[] = {
    Field(1, 22, "PARCEL"),
    Field(25, 10, "TAXNUMBER"),
    Field(35, 25, "TAXDESCRIPTION"),
    Field(60, 9, "MILLAGERATE", K::Amount),
    Field(70, 11, "TAXLEVIED", K::Amount),
    Field(85, 11, "TAXPAID", K::Amount),
    Field(100, 11, "NOTIMPORTED", K::Amount),
    Field(115, 11, "TAXYETDUE", K::Amount),
    Field(130, 11, "ORIGINALLEVY", K::Amount),
};

// LINENBR must hold a number when it is read as an integer; blanks there raise EConvertError.
constexpr TRecordField kLegal[] = {
    Field(1, 22, "PARCEL"),
    Field(25, 3, "LINENBR", K::Integer),
    Field(30, 50, "LEGALDESCRIPTION"),
};

}  // namespace

std::span<const TRecordField> TsumRecord() { return kTsum; }
std::span<const TRecordField> TdetRecord() { return kTdet; }
std::span<const TRecordField> LegalRecord() { return kLegal; }
