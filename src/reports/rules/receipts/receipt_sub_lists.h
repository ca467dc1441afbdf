#pragma once

class TQORRtmTable;
class TQVParcelReportDataModule;

// The lists under each receipt row of the receipt reports, run for the
// current row of the report's main rows ("Parcels").

// "DenialDetails" (ppDBDenialDetails): the denied periods of the row's bill;
// hidden, and printed also when empty, until opened.
TQORRtmTable& AddDenialDetailsList(TQVParcelReportDataModule& module);
void OpenDenialDetails(TQORRtmTable& list);

// "IntDist" (ppDBIntDist): the row's denial interest split by tax year.
TQORRtmTable& AddInterestDistributionList(TQVParcelReportDataModule& module);
void OpenInterestDistribution(TQORRtmTable& list);
