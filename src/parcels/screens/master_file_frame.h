#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/screens/ui_frame.h"

class QPushButton;
class QTabWidget;
class QTreeWidgetItem;
class TParcel;
class TQORListView;
class TQVLegalDescriptionViewFrame;
class TQVMasterFileGeneralPage;
class TQVMasterFileAssocNamesFrame;
class TQVMasterFileInqAssmtFrame;
class TVNSParcelImagesFrame;
class TParcelEditingPage;
class TVNSParcelLevyxEditFrame;
class TVNSTIFAXCertsFrame;
class TQVMasterFileNamesHistFrame;

// The detail area of the parcel screen: nine pages whose tabs are hidden
// (the screen's views select them), loading only the page showing each time
// a parcel is displayed. It fills the General page, the taxable-value
// exemptions and the splits history itself; the other pages hold the frames
// that plug into them.
class TQVMasterFileFrame : public TQORFrame {
 public:
  enum TPage { General, Assessment, Legal, Names, Notes, Deeds, DistrictGraph, Images, TaxBillGraph, PageCount };
  // The last two sub-pages are hidden and empty.
  enum TValuesPage { GeneralValues, TIFAs, TaxableExemptions, LevyExemptions, Exemptions, ParcelDistricts };
  enum TLegalPage { Descriptions, SplitsHistory };
  enum TNamesPage { CurrentNames, HistoricNames };
  using TParcelLinkEvent = std::function<void(const std::string& parcelNbr)>;

  explicit TQVMasterFileFrame(QWidget* parent = nullptr);

  // Drops what was read for the parcel before, then loads the active page.
  void DisplayData(TParcel* parcel);
  void LoadDataForActivePage(const std::string& parcelNbr);
  // Loads the active assessment sub-page.
  void SwitchPageValuesChange(TParcel* parcel);
  // False while an editing frame of the assessment pages edits: leaving the
  // sub-page is refused then.
  void SetAllowSwitch(bool value) { FAllowSwitch = value; }
  bool AllowSwitch() const { return FAllowSwitch; }
  // The header's tentative-values text; empty while tentative values may be viewed.
  const std::string& TentativeValuesText() const { return FTentativeValuesText; }
  // The parcel screen runs a quick search: the assessment page refreshes nothing.
  void SetInFilter(bool value);
  const std::string& ParcelNbr() const { return FParcelNbr; }
  // The code lists of the pages, after a tool window changed them.
  void ReloadAfterToolWindowUpdate();
  // The assessment sub-pages that edit through the screen's modes, and the one editing (null when none).
  std::array<TParcelEditingPage*, 2> EditingPages() const;
  TParcelEditingPage* EditingPage() const;
  // The Images page: edit when the frame allows it (Save and Cancel
  // enabled), save the lines into the rows or cancel (both disabled again);
  // the screen applies or cancels the storage's updates.
  void EditImages();
  void SaveImages();
  void CancelImages();
  // The graph frames of pages 6 and 8, created on first use by their
  // registered class names; null when none is registered.
  QWidget* GetDistrictStatisticsGraphFrame();
  QWidget* GetTaxBillStatsGraphFrame();
  // Page 6 or 8 shown with its graph drawn afresh.
  void ShowGraphPage(int page);

  // A double-click on the parent parcel (a link) and on a split's child.
  TParcelLinkEvent OnParentParcelDblClick;
  TParcelLinkEvent OnChildParcelDblClick;
  std::function<void(int32_t recordID)> OnNoteDblClick;
  // The assessment page refreshed itself and the tentative-values text may have changed.
  std::function<void()> OnTentativeValuesChanged;

  QTabWidget* pcMasterFile;
  QTabWidget* pgcValues;
  QTabWidget* pcDescriptionsSplits;
  QTabWidget* pcNames;
  TQVMasterFileGeneralPage* tsGeneral;
  TQVMasterFileInqAssmtFrame* frameInqAssmt;
  TQVLegalDescriptionViewFrame* frameLegalView;
  TVNSParcelImagesFrame* frameImages;
  TQVMasterFileAssocNamesFrame* frameAssocNames;
  TQVMasterFileNamesHistFrame* frameNamesHist;
  TVNSParcelLevyxEditFrame* frameLevyXs;
  TVNSTIFAXCertsFrame* frameTIFAs;
  TQORListView* lvTaxableXs;
  TQORListView* lvSplits;
  TQORListView* lvSplitChildren;
  QPushButton* btnEditSplit;
  QPushButton* btnNewSplit;
  QPushButton* btnSave;
  QPushButton* btnCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* AddPage(QTabWidget* pages, const char* name, const char* caption);
  void LoadTaxableExemptions(const std::string& parcelNbr);
  void LoadSplitsHistory(const std::string& parcelNbr);
  void LoadSplitChildren(const QTreeWidgetItem* split);
  void ValuesPageChanging(int index);
  void SetTentativeDisabled(bool disabled);
  // The page's graph frame, created on first use; each visit initializes it.
  QWidget* GraphFrame(int page, const char* className, bool initialize);

  std::string FParcelNbr;
  std::string FDefaultClass;
  std::string FTentativeValuesText;
  bool FAllowSwitch = true;
  int FValuesPage = 0;
  QWidget* FDistrictGraph = nullptr;
  QWidget* FTaxBillGraph = nullptr;
};
