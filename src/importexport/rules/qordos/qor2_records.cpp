/*
 * Builds the field list of the 860-character summary record by appending a second run of fields to
 * the standard summary's, and writes a district code to a staged row by its index. The ten code
 * fields in the list and the ten setters stand for the same places, so they have to stay equal in
 * number and order.
 */
#include "importexport/rules/qordos/qor2_records.h"

#include <array>
#include <vector>

#include "importexport/rules/standard/standard_records.h"
#include "data/models/rows/imp_tsum.h"

namespace {

using K = TRecordField::TKind;

// Starts count from 1 and each field begins where the one before it ends: CODE10 at 695 is 5 wide,
// so PARCELTYPE starts at 700, and TAXUNIT at 858 takes 3 characters and ends at 860. Widening one
// field moves every start after it.
constexpr TRecordField kExtras[] = {
    FieldAt(650, 5, "CODE1"),
    FieldAt(655, 5, "CODE2"),
    FieldAt(660, 5, "CODE3"),
    FieldAt(665, 5, "CODE4"),
    FieldAt(670, 5, "CODE5"),
    FieldAt(675, 5, "CODE6"),
    FieldAt(680, 5, "CODE7"),
    FieldAt(685, 5, "CODE8"),
    FieldAt(690, 5, "CODE9"),
    FieldAt(695, 5, "CODE10"),
    ColumnAt(700, 1, "PARCELTYPE", K::Text),
    ColumnAt(701, 3, "TOWN", K::Text),
    ColumnAt(704, 3, "RANGE", K::Text),
    ColumnAt(707, 3, "SECTION", K::Text),
    ColumnAt(710, 25, "PARENTPARCEL", K::Text),
    ColumnAt(735, 11, "SPLITDATE", K::Date),
    ColumnAt(746, 11, "MAINTENANCEDATE", K::Date),
    ColumnAt(757, 8, "ACRES", K::Amount),
    ColumnAt(765, 3, "VILLAGE", K::Text),
    ColumnAt(768, 5, "FIRECODE", K::Text),
    ColumnAt(773, 5, "DEBTSCHOOL", K::Text),
    ColumnAt(778, 5, "COMMUNITYCOLLEGE", K::Text),
    ColumnAt(783, 5, "LIBERCODE", K::Text),
    ColumnAt(788, 5, "PAGECODE", K::Text),
    FieldAt(793, 9, "IFTCFTBASE", K::Integer),  // only with an IFT code
    FieldAt(802, 8, "IFTCERT"),
    FieldAt(810, 4, "IFTBASEYEAR"),
    ColumnAt(814, 9, "TIFABASE", K::Integer),
    FieldAt(823, 1, "ADMINEXEMPT"),
    ColumnAt(824, 5, "SWAMPCODE", K::Text),
    ColumnAt(829, 9, "SWAMP", K::Integer),
    ColumnAt(838, 2, "PROPERTYSTATE", K::Text),
    ColumnAt(840, 10, "PROPERTYZIPCODE", K::Text),
    FieldAt(850, 8, "EQFACTOR", K::Decimal),
    ColumnAt(858, 3, "TAXUNIT", K::Text),
};

}  // namespace

TRecordLayout Qor2TsumRecord() {
  // Filled once, on the first call, and kept for the life of the program.
  static const std::vector<TRecordField> fields = [] {
    std::vector<TRecordField> all(TsumRecord().Fields.begin(), TsumRecord().Fields.end());
    all.insert(all.end(), std::begin(kExtras), std::end(kExtras));
    return all;
  }();
  return {fields, 860};
}

void SetSpecialDistrict(TCustomImpTsum& row, size_t index, const std::string& code) {
  using Setter = void (TCustomImpTsum::*)(const TSysdistrictcodeDomain&);
  // The index is bounds-checked by at(), so 10 or more throws std::out_of_range.
  static constexpr std::array<Setter, kQor2CodeCount> setters = {
      &TCustomImpTsum::SetSpecialdist1, &TCustomImpTsum::SetSpecialdist2, &TCustomImpTsum::SetSpecialdist3,
      &TCustomImpTsum::SetSpecialdist4, &TCustomImpTsum::SetSpecialdist5, &TCustomImpTsum::SetSpecialdist6,
      &TCustomImpTsum::SetSpecialdist7, &TCustomImpTsum::SetSpecialdist8, &TCustomImpTsum::SetSpecialdist9,
      &TCustomImpTsum::SetSpecialdist10};
  (row.*setters.at(index))(code);
}
