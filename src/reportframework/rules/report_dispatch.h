#pragma once

#include <memory>
#include <string>

class TStringList;
class TVNSQVReport;

// The road of every report request: reads the template's binding captions,
// creates the report class of its procedure word, runs its filter step and
// shows it ("VIEW") or opens the template editor over it (any other mode
// word). Criteria are NAME=VALUE lines (none: an empty list of its own);
// printToPrinter prints straight to the printer; noDialog means the caller
// gave every criterion: no filter dialog and no re-filter; keyList holds
// extra lines for the receipt and e-payment dialogs and the e-payment report.
// A template without a binding caption does nothing. An unknown procedure
// word raises "Unknown report <word>"; a report class not built yet raises
// "Report printing is not available yet.". The report object lives for this
// call only.
void EditViewExistingReport(const std::string& templateFile, const std::string& modeWord,
                            TStringList* criteria = nullptr, bool printToPrinter = false, bool noDialog = false,
                            const TStringList* keyList = nullptr);

// The report of data module "JXPARCELDM" created on the template, set up by
// its row and through its filter step; none when the step answered that it
// is not to run (the clerk cancelled).
std::unique_ptr<TVNSQVReport> FilteredParcelDMReport(const std::string& templateFile, const std::string& modeWord,
                                                     const std::string& procedureWord, const std::string& options,
                                                     TStringList& criteria, bool printToPrinter, bool noDialog,
                                                     const TStringList* keyList);

// The dispatch of data module "JXPARCELDM": the report above, then viewed
// or edited.
void EditViewParcelDM(const std::string& templateFile, const std::string& modeWord,
                      const std::string& procedureWord, const std::string& options, TStringList& criteria,
                      bool printToPrinter, bool noDialog, const TStringList* keyList);

// The two framework reports by their data module words; false (nothing
// created) when the template's word is not this one's.
bool EditViewExistingVNSRTM(const std::string& templateFile, const std::string& modeWord);
bool EditViewExistingQVRTM(const std::string& templateFile, const std::string& modeWord);

// Runs the framework report of dataModule when it is this unit's word
// (VNSDataModuleWord or QVDataModuleWord); answers whether it was.
inline constexpr const char* VNSDataModuleWord = "VNS_RPT_PARCEL_EXEC";
inline constexpr const char* QVDataModuleWord = "QV_RPT_COMBINED_BILL_EXEC";
bool EditViewReportDM(const std::string& unitWord, const std::string& dataModule, const std::string& templateFile,
                      const std::string& modeWord, bool noDialog, bool printToPrinter, const std::string& options);
