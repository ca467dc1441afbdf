#pragma once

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

// The kind of a receipt: "R", "B", "S" and "M" in the database.
enum class TTaxReceiptType { rtRegular, rtBoardOfReviewChange, rtSplit, rtMisc };
