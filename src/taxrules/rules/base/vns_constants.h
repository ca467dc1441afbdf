#pragma once

#include <string_view>

#include "ground/values/qor_typinfo.h"

// What an import writes.
enum class TVNSImportTarget {
  itParcels,
  itBills,
  itNames,
  itLegals,
  itValues,
  itBillDetails,
  itNotes,
  itRecordings,
  itSysConfig,
  itTaxrollConfig,
  itStreets,
  itTentValues,
  itAddrs
};

// The delinquency state of a tax bill.
enum class TVNSTaxBillState { tsPAID, tsJXDELINQ, tsDELINQ, tsFORFT, tsFICLO, tsFCLOS, tsFSOLD };
inline constexpr std::string_view TaxBillStateNames[] = {"tsPAID",  "tsJXDELINQ", "tsDELINQ", "tsFORFT",
                                                         "tsFICLO", "tsFCLOS",    "tsFSOLD"};
// The type of the published TaxBillState properties.
inline const TEnumTypeInfo TaxBillStateTypeInfo{"TVNSTaxBillState", TaxBillStateNames};

// The kind of a receipt: "R", "B", "S" and "M" in the database.
enum class TTaxReceiptType { rtRegular, rtBoardOfReviewChange, rtSplit, rtMisc };
