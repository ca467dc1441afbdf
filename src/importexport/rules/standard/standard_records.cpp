/*
 * Describes where each field stands in the lines of the three standard files and how its text
 * converts. Positions count from 1 and gaps between fields are not read. Fields made with ColumnAt
 * are copied to the staged row by name, while those made with FieldAt are fetched by name in a
 * reader, so renaming either kind breaks its consumer at run time.
 */
#include "importexport/rules/standard/standard_records.h"

namespace {

using K = TRecordField::TKind;

// The last field starts at 627 and is 11 wide, so it ends at 637, the record length given below. A
// field moved or added at the end must keep that sum. The owner's street is 22 wide but the
// billing and property streets are 20.
constexpr TRecordField kTsum[] = {
    FieldAt(1, 22, "PARCEL"),
    FieldAt(25, 30, "OWNERNAME1"),
    FieldAt(55, 30, "OWNERNAME2"),
    FieldAt(85, 6, "OWNERSTREETNBR"),
    FieldAt(92, 1, "OWNERDIRECTION"),
    FieldAt(93, 22, "OWNERSTREET"),
    FieldAt(115, 15, "OWNERCITY"),
    FieldAt(130, 2, "OWNERSTATE"),
    FieldAt(133, 10, "OWNERZIP"),
    FieldAt(144, 30, "TBILLNAME1"),
    FieldAt(175, 30, "TBILLNAME2"),
    FieldAt(205, 6, "TBILLSTREETNBR"),
    FieldAt(212, 1, "TBILLDIRECTION"),
    FieldAt(214, 20, "TBILLSTREET"),
    FieldAt(235, 15, "TBILLCITY"),
    FieldAt(250, 2, "TBILLSTATE"),
    FieldAt(253, 10, "TBILLZIP"),
    FieldAt(264, 6, "PROPSTREETNBR"),
    FieldAt(271, 1, "PROPDIRECTION"),
    FieldAt(273, 20, "PROPSTREET"),
    FieldAt(294, 15, "PROPCITY"),
    ColumnAt(310, 3, "CURRENTCLASS", K::Text),
    ColumnAt(314, 3, "PRIORCLASS", K::Text),
    ColumnAt(318, 5, "SCHOOLDISTRICT", K::Text),
    ColumnAt(323, 9, "ASSESSED", K::Integer),
    ColumnAt(333, 9, "PREVIOUSASMT", K::Integer),
    ColumnAt(342, 4, "HOMESTEADPCT", K::Percent),
    ColumnAt(346, 9, "HOMESTEAD", K::Integer),
    ColumnAt(356, 11, "HOMESTEADDATE", K::Date),
    ColumnAt(368, 11, "TRANSFERDATE", K::Date),
    ColumnAt(380, 9, "EQUALIZEDVALUE", K::Integer),
    ColumnAt(390, 9, "TAXABLEVALUE", K::Integer),
    FieldAt(400, 6, "TAXBILLNBR"),  // an integer after trimming, else 0
    ColumnAt(407, 11, "TOTALTAXLEVIED", K::Money),
    ColumnAt(419, 11, "ADMINFEELEVIED", K::Money),
    ColumnAt(431, 11, "TOTALTAXBILL", K::Money),
    ColumnAt(443, 9, "TOTALMILLAGE", K::Decimal),
    ColumnAt(453, 11, "TOTALTAXPAID", K::Money),
    ColumnAt(465, 11, "ADMINFEEPAID", K::Money),
    ColumnAt(477, 11, "TOTALTAXBILLPAID", K::Money),
    ColumnAt(489, 11, "LASTTAXBILLPAID", K::Money),
    ColumnAt(501, 11, "AMOUNTYETDUE", K::Money),
    ColumnAt(513, 11, "LASTDATEPAID", K::Date),
    ColumnAt(525, 8, "RECEIPTNUMBER", K::Text),
    ColumnAt(534, 11, "TOTALPENALTYPAID", K::Money),
    ColumnAt(546, 11, "TOTALINTERESTPAID", K::Money),
    ColumnAt(558, 4, "ORIGHOMESTEADPCT", K::Percent),
    ColumnAt(563, 9, "ORIGASSESSED", K::Integer),
    ColumnAt(573, 9, "ORIGEQUALIZED", K::Integer),
    ColumnAt(583, 9, "ORIGTAXABLE", K::Integer),
    ColumnAt(593, 9, "ORIGHOMESTEAD", K::Integer),
    ColumnAt(603, 11, "ORIGTAXLEVIED", K::Money),
    ColumnAt(615, 11, "ORIGADMINFEE", K::Money),
    ColumnAt(627, 11, "ORIGTOTALBILL", K::Money),
};

// No field here is a column: the reader sets the amounts itself because a repeated levy is added
// to the earlier row. NOTIMPORTED names positions 100 to 110, which the reader does not fetch.
constexpr TRecordField kTdet[] = {
    FieldAt(1, 22, "PARCEL"),
    FieldAt(25, 10, "TAXNUMBER"),
    FieldAt(35, 25, "TAXDESCRIPTION"),
    FieldAt(60, 9, "MILLAGERATE", K::Decimal),
    FieldAt(70, 11, "TAXLEVIED", K::Money),
    FieldAt(85, 11, "TAXPAID", K::Money),
    FieldAt(100, 11, "NOTIMPORTED", K::Money),
    FieldAt(115, 11, "TAXYETDUE", K::Money),
    FieldAt(130, 11, "ORIGINALLEVY", K::Money),
};

// The description runs from 30 to 79. Being Padded, it lets a line end early where trailing blanks
// were dropped; the same cut inside PARCEL or LINENBR is refused.
constexpr TRecordField kLegal[] = {
    FieldAt(1, 22, "PARCEL"),
    FieldAt(25, 3, "LINENBR", K::Integer),
    FieldAt(30, 50, "LEGALDESCRIPTION", K::Padded),
};

}  // namespace

// The layout holds a span over the table, not a copy. The tables are constants of static lifetime,
// so a returned layout stays valid.
TRecordLayout TsumRecord() { return {kTsum, 637}; }
TRecordLayout TdetRecord() { return {kTdet, 140}; }
TRecordLayout LegalRecord() { return {kLegal, 79}; }
