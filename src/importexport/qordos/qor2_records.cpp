/*
 * Describes a record as the fields of the standard summary record followed by a block of further
 * ones. The block is a compile-time table, and Qor2TsumRecord joins the two into one list on its
 * first call.
 */
#include "importexport/qordos/qor2_records.h"

#include <vector>

#include "importexport/standard/standard_records.h"

namespace {

using K = TRecordField::TKind;

// Differs from Qor2Column only in the last member, false here and true there, and in having a
// default kind; a Qor2Column entry must name its kind.
constexpr TRecordField Qor2Field(int position, int width, std::string_view name, K kind = K::Text) {
  return {position, width, name, kind, false};
}
constexpr TRecordField Qor2Column(int position, int width, std::string_view name, K kind) {
  return {position, width, name, kind, true};
}

// The entries follow each other without a gap, each position being the one before plus its width:
// PARENTPARCEL at 710 is 25 wide, so SPLITDATE starts at 735. A changed width therefore moves all
// later positions.
constexpr TRecordField kExtras[] = {
    Qor2Field(650, 5, "CODE1"),
    Qor2Field(655, 5, "CODE2"),
    Qor2Field(660, 5, "CODE3"),
    Qor2Field(665, 5, "CODE4"),
    Qor2Field(670, 5, "CODE5"),
    Qor2Field(675, 5, "CODE6"),
    Qor2Field(680, 5, "CODE7"),
    Qor2Field(685, 5, "CODE8"),
    Qor2Field(690, 5, "CODE9"),
    Qor2Field(695, 5, "CODE10"),
    Qor2Column(700, 1, "PARCELTYPE", K::Text),
    Qor2Column(701, 3, "TOWN", K::Text),
    Qor2Column(704, 3, "RANGE", K::Text),
    Qor2Column(707, 3, "SECTION", K::Text),
    Qor2Column(710, 25, "PARENTPARCEL", K::Text),
    Qor2Column(735, 11, "SPLITDATE", K::Date),
    Qor2Column(746, 11, "MAINTENANCEDATE", K::Date),
    Qor2Column(757, 8, "ACRES", K::Amount),
    Qor2Column(765, 3, "VILLAGE", K::Text),
    Qor2Column(768, 5, "FIRECODE", K::Text),
    Qor2Column(773, 5, "DEBTSCHOOL", K::Text),
    Qor2Column(778, 5, "COMMUNITYCOLLEGE", K::Text),
    Qor2Column(783, 5, "LIBERCODE", K::Text),
    Qor2Column(788, 5, "PAGECODE", K::Text),
    Qor2Field(793, 9, "IFTCFTBASE", K::Integer),  // only with an IFT code
    Qor2Field(802, 8, "IFTCERT"),
    Qor2Field(810, 4, "IFTBASEYEAR"),
    Qor2Column(814, 9, "TIFABASE", K::Integer),
    Qor2Field(823, 1, "ADMINEXEMPT"),
    Qor2Column(824, 5, "SWAMPCODE", K::Text),
    Qor2Column(829, 9, "SWAMP", K::Integer),
    Qor2Column(838, 2, "PROPERTYSTATE", K::Text),
    Qor2Column(840, 10, "PROPERTYZIPCODE", K::Text),
    Qor2Field(850, 8, "EQFACTOR", K::Amount),
    Qor2Column(858, 3, "TAXUNIT", K::Text),
};

}  // namespace

std::span<const TRecordField> Qor2TsumRecord() {
  // Static because the returned span only points at the elements: a local vector would be gone
  // when the caller reads them. Later calls share the same list.
  static const std::vector<TRecordField> layout = [] {
    std::vector<TRecordField> fields(TsumRecord().begin(), TsumRecord().end());
    fields.insert(fields.end(), std::begin(kExtras), std::end(kExtras));
    return fields;
  }();
  return layout;
}
