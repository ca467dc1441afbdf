#pragma once

#include <string>
#include <utility>

// The year the parcel data report summarises: the chosen tax year; without
// one the server's year, or the year of the user's default tax period when
// its second and third characters are two digits ("W49" 2049, "W50" 1950).
int ParcelReportYear(int taxYear, int serverYear, const std::string& defaultTaxPeriod);

// The tax-bill summary's first and last year for the report year: the year
// alone; with several years the three before it too, or with a number of
// years asked for (a text that is no number counts 1) that many up to it.
std::pair<int, int> ParcelSummaryYears(int year, bool multiYears, bool askedNumber, const std::string& numberText);

// The sort order of the tax-bill history: lower case, its tax-year item
// removed.
std::string OrderWithoutTaxYear(std::string orderBy);
