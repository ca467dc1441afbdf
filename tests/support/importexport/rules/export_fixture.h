#pragma once

// One unit 010 parcel of class 201 with owner, tax-bill and property-address
// contacts and a W24 bill of two levy lines (CNTY and the FEE levy), partly
// paid; the period W24 itself.
extern const char* const ExportFixtureSql;
