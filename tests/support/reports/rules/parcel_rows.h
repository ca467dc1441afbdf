#pragma once

#include <string>
#include <vector>

// The statements that give a database holding the worked example's W24
// bills the parcels the parcel reports read: six parcels of units 010 and
// 020 with their 2024 values, certified and final (12-345-3's final taxable
// is 52,000), classes 201, 251, 401 and 402 (retired), village V01 (its name
// cut to the column's 30 characters), districts 01 and 02 (02 with
// multipliers), TIFA T1 on 12-345-2 and -4, an IFT-N certificate on
// 20-100-1, owners with mailing lines on 12-345-1 to -4 (OWNER 2 holding -2
// and -3), the owner change of 12-345-1 from OWNER 1 to NEW OWNER on
// 2024-05-01 and the alert note "Lien filed" on 12-345-1. A parcel already
// there keeps its row and is given the table's values.
std::vector<std::string> ParcelFixtureSql();

// Renaissance zone RZ1 (method RENZN, report label "Ren Zone") on 12-345-3
// from 2020 to 2026.
std::vector<std::string> RenaissanceZoneFixtureSql();
// The levy exemption XN1 of another method (XNPHP) on 12-345-1, for the
// zone listing to leave out; the district totals would count it.
std::vector<std::string> NonZoneExemptionFixtureSql();
