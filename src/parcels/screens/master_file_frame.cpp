/*
 * Builds the nested tabs that show one parcel's details and fills the page in view instead of
 * loading everything at once. DisplayData remembers the parcel number, and LoadDataForActivePage
 * then picks the loader from the outer tab and, where there is one, the inner tab. Changing an
 * inner tab loads again for the remembered number, so an empty number means there is nothing to
 * load. Changing the outer tab by itself draws the two graph pages but loads no parcel data; that
 * takes a call to LoadDataForActivePage or DisplayData. Double-clicks and refreshed values are
 * passed to the owner through callbacks that may be unset.
 */
#include "parcels/screens/master_file_frame.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "data/dictionary/domain_renderers.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/date_texts.h"
#include "ground/values/qor_strings_money_dates.h"
#include "data/models/rows/parcelsplitscombines.h"
#include "data/models/views/view_parceltaxablexs_joinedpv.h"
#include "parcels/screens/graph_frame_registry.h"
#include "parcels/screens/images/parcel_images_frame.h"
#include "parcels/screens/legal_description_view_frame.h"
#include "parcels/screens/master_file_general_page.h"
#include "parcels/screens/master_file_inq_assmt_frame.h"
#include "parcels/screens/master_file_names_frames.h"
#include "parcels/screens/parcel_levyx_edit_frame.h"
#include "parcels/screens/tifa_certs_frame.h"
#include "framework/screens/list_view.h"
#include "ui/widgets/latin1_text.h"
#include "ground/values/text_basics.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

// The page size asked for when the taxable exemptions are read; with the newest tax year sorted
// first, the rows beyond it are the oldest.
constexpr int TaxableRows = 50;
// Every split row of a parcel: far more than a parcel ever has.
constexpr int SplitRows = 100000;
// Column 0 of a split row carries its raw year and date under these roles, so the child query need
// not parse the displayed text back.
constexpr int SplitYearRole = Qt::UserRole + 1;
constexpr int SplitDateRole = Qt::UserRole + 2;
constexpr const char* TentativeDisabledText = "** View Tentative Values disabled **";
constexpr const char* SwitchRefusal = "You must save or cancel your changes before you may switch tabs.";

// Any code other than "S", an empty one included, reads as Combine.
QString SplitTypeText(const std::string& type) { return type == "S" ? QStringLiteral("Split") : QStringLiteral("Combine"); }

// Both split queries start from this condition, so the list of splits and the list of children
// select the same parcel.
std::string ParcelWhere(const std::string& parcelNbr) {
  return "ParcelNbr = " + TSysparcelnbrDomain_AsSqlString(parcelNbr);
}

}  // namespace

// The tabs, frames and lists are created first and the signals connected last. Adding the first
// tab to an empty tab widget already emits currentChanged, so connecting earlier would run the
// loaders on a half-built frame.
TQVMasterFileFrame::TQVMasterFileFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameMasterFile"));
  pcMasterFile = new QTabWidget(this);
  pcMasterFile->setObjectName(QStringLiteral("pcMasterFile"));
  // With the tab bar hidden the user can't change the outer page; code does it through the current
  // index.
  pcMasterFile->tabBar()->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pcMasterFile);

  // The page constants are compared with the tab index, so the order in which the pages are added
  // here has to match them. A new page in the middle shifts the index of each one after it. The
  // same holds for the inner tab widgets below.
  tsGeneral = new TQVMasterFileGeneralPage(pcMasterFile);
  pcMasterFile->addTab(tsGeneral, QStringLiteral("General"));
  QWidget* assessment = AddPage(pcMasterFile, "tsAssessment", "Assessment");
  QWidget* legal = AddPage(pcMasterFile, "tsLegal", "Legal Description");
  QWidget* names = AddPage(pcMasterFile, "tsNames", "Names");
  AddPage(pcMasterFile, "tsNotes", "Notes");
  AddPage(pcMasterFile, "tsDeeds", "Deeds");
  AddPage(pcMasterFile, "tsDistrictGraph", "District Statistics");
  QWidget* images = AddPage(pcMasterFile, "tsImages", "Images");
  AddPage(pcMasterFile, "tsTaxBillGraph", "Tax Bill Statistics");

  pgcValues = new QTabWidget(assessment);
  pgcValues->setObjectName(QStringLiteral("pgcValues"));
  QWidget* generalValues = AddPage(pgcValues, "tsGeneralValues", "General   &Values    ");
  frameInqAssmt = new TQVMasterFileInqAssmtFrame(generalValues);
  (new QVBoxLayout(generalValues))->addWidget(frameInqAssmt);
  // In a tab caption a single & marks the shortcut letter and && prints one ampersand.
  QWidget* tifas = AddPage(pgcValues, "tsTIFAs", "&TIFAs && Certificates  ");
  frameTIFAs = new TVNSTIFAXCertsFrame(tifas);
  (new QVBoxLayout(tifas))->addWidget(frameTIFAs);
  QWidget* taxable = AddPage(pgcValues, "tsTaxableXs", "Taxable Value E&xemptions");
  QWidget* levyXs = AddPage(pgcValues, "tsLevyXs", "Lev&y Exemptions");
  frameLevyXs = new TVNSParcelLevyxEditFrame(levyXs);
  (new QVBoxLayout(levyXs))->addWidget(frameLevyXs);
  AddPage(pgcValues, "tsExemptions", "Exemptions");
  AddPage(pgcValues, "tsParcelDistricts", "Parcel Districts");
  // A hidden tab keeps its index, so the constants of the other value pages stay valid.
  pgcValues->setTabVisible(Exemptions, false);
  pgcValues->setTabVisible(ParcelDistricts, false);
  // Switching sub-pages is refused while the exemptions are edited.
  for (TParcelEditingPage* page : EditingPages())
    page->OnEditingChanged = [this](bool editing) { SetAllowSwitch(!editing); };
  lvTaxableXs = NewDetailList(taxable, "lvTaxableXs",
                           {"YEAR", "Taxable", "Type", "Rate", "PTX", "Start Yr", "Final Yr", "-"});
  (new QVBoxLayout(taxable))->addWidget(lvTaxableXs);
  (new QVBoxLayout(assessment))->addWidget(pgcValues);

  pcDescriptionsSplits = new QTabWidget(legal);
  pcDescriptionsSplits->setObjectName(QStringLiteral("pcDescriptionsSplits"));
  QWidget* descriptions = AddPage(pcDescriptionsSplits, "tsDescriptions", "Descriptions");
  frameLegalView = new TQVLegalDescriptionViewFrame(descriptions);
  (new QVBoxLayout(descriptions))->addWidget(frameLegalView);
  QWidget* splits = AddPage(pcDescriptionsSplits, "tsSplitsHistory", "Splits History");
  lvSplits = NewDetailList(splits, "lvSplits", {"Split Date", "Split Year", "Transaction Type"});
  lvSplitChildren =
      NewDetailList(splits, "lvSplitChildren", {"Child Parcel Number", "Split Date", "Split Year", "Transaction Type"});
  btnEditSplit = new QPushButton(QStringLiteral("Edit Split"), splits);
  btnEditSplit->setObjectName(QStringLiteral("btnEditSplit"));
  btnNewSplit = new QPushButton(QStringLiteral("New Split"), splits);
  btnNewSplit->setObjectName(QStringLiteral("btnNewSplit"));
  btnEditSplit->setEnabled(false);
  btnNewSplit->setEnabled(false);
  auto* splitButtons = new QHBoxLayout;
  splitButtons->addWidget(btnEditSplit);
  splitButtons->addWidget(btnNewSplit);
  splitButtons->addStretch();
  auto* splitLayout = new QVBoxLayout(splits);
  splitLayout->addWidget(lvSplits, 1);
  splitLayout->addWidget(new QLabel(QStringLiteral("Child Parcels"), splits));
  splitLayout->addWidget(lvSplitChildren, 1);
  splitLayout->addLayout(splitButtons);
  (new QVBoxLayout(legal))->addWidget(pcDescriptionsSplits);

  pcNames = new QTabWidget(names);
  pcNames->setObjectName(QStringLiteral("pcNames"));
  QWidget* currentNames = AddPage(pcNames, "tsCurrentNames", "Current Names");
  frameAssocNames = new TQVMasterFileAssocNamesFrame(currentNames);
  (new QVBoxLayout(currentNames))->addWidget(frameAssocNames);
  QWidget* historicNames = AddPage(pcNames, "tsHistoricNames", "Historic Names");
  frameNamesHist = new TQVMasterFileNamesHistFrame(historicNames);
  (new QVBoxLayout(historicNames))->addWidget(frameNamesHist);
  (new QVBoxLayout(names))->addWidget(pcNames);

  btnSave = new QPushButton(QStringLiteral("&Save"), images);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), images);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  // Save and Cancel stay off until EditImages turns them on.
  btnSave->setEnabled(false);
  btnCancel->setEnabled(false);
  auto* imageButtons = new QHBoxLayout;
  imageButtons->addStretch();
  imageButtons->addWidget(btnSave);
  imageButtons->addWidget(btnCancel);
  frameImages = new TVNSParcelImagesFrame(images);
  auto* imageLayout = new QVBoxLayout(images);
  imageLayout->addWidget(frameImages, 1);
  imageLayout->addLayout(imageButtons);

  // The option is read once, when the frame is built. The value "Parent" is not taken over, which
  // leaves FDefaultClass as it was; the General page gets the result each time it is displayed.
  TCachedSysOption options;
  const std::string defaultClass = options.ReadOption("VNS.PARCEL.DEFAULT_NEW_CLASS", "");
  if (defaultClass != "Parent") FDefaultClass = defaultClass;

  // The double-click on the parent parcel number is caught in eventFilter.
  tsGeneral->edtParentParcel->installEventFilter(this);
  // The callback is tested when the click comes, not here, so the owner can assign it after the
  // frame is built.
  tsGeneral->OnNoteDblClick = [this](int32_t recordID) {
    if (OnNoteDblClick) OnNoteDblClick(recordID);
  };
  // The text is updated before the owner is told, so an owner that reads it in the callback gets
  // the new one.
  frameInqAssmt->OnRefreshed = [this](bool tentativeDisabled) {
    SetTentativeDisabled(tentativeDisabled);
    if (OnTentativeValuesChanged) OnTentativeValuesChanged();
  };
  // An inner tab can change while another outer page is showing; the index test keeps that from
  // loading whichever page is then in front.
  connect(pcDescriptionsSplits, &QTabWidget::currentChanged, this, [this] {
    if (!FParcelNbr.empty() && pcMasterFile->currentIndex() == Legal) LoadDataForActivePage(FParcelNbr);
  });
  connect(pcNames, &QTabWidget::currentChanged, this, [this] {
    if (!FParcelNbr.empty() && pcMasterFile->currentIndex() == Names) LoadDataForActivePage(FParcelNbr);
  });
  connect(pgcValues, &QTabWidget::currentChanged, this, [this](int index) { ValuesPageChanging(index); });
  // Drawing hangs on the page change itself, so a graph is drawn whichever code selects its page.
  // ShowGraphPage relies on this.
  connect(pcMasterFile, &QTabWidget::currentChanged, this, [this](int index) {
    if (index == DistrictGraph) GraphFrame(DistrictGraph, "TJXDistrictStatisticsGraphFrame", true);
    if (index == TaxBillGraph) GraphFrame(TaxBillGraph, "TJXTaxBillStatsGraphFrame", true);
  });
  // Following the current item covers keyboard and mouse alike, and also the selection
  // LoadSplitsHistory makes. The item is null when the list loses its current row.
  connect(lvSplits, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { LoadSplitChildren(current); });
  // Column 0 holds the child parcel number, so the cell text is what the owner receives, whichever
  // column was clicked.
  connect(lvSplitChildren, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (item && OnChildParcelDblClick) OnChildParcelDblClick(ToLatin1(item->text(0)));
  });
}

// The page comes back without a layout; the caller adds one along with the contents.
QWidget* TQVMasterFileFrame::AddPage(QTabWidget* pages, const char* name, const char* caption) {
  auto* page = new QWidget(pages);
  page->setObjectName(QString::fromLatin1(name));
  pages->addTab(page, QString::fromLatin1(caption));
  return page;
}

// Returning true swallows the double-click, so the edit doesn't select a word. That happens even
// when the parent number is not a link and nothing is opened.
bool TQVMasterFileFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tsGeneral->edtParentParcel && event->type() == QEvent::MouseButtonDblClick) {
    if (tsGeneral->ParentIsLink() && OnParentParcelDblClick)
      OnParentParcelDblClick(Trim(ToLatin1(tsGeneral->edtParentParcel->text())));
    return true;
  }
  return TQORFrame::eventFilter(watched, event);
}

void TQVMasterFileFrame::SetInFilter(bool value) { frameInqAssmt->InFilter = value; }

// An empty text stands for tentative values that are not disabled.
void TQVMasterFileFrame::SetTentativeDisabled(bool disabled) {
  FTentativeValuesText = disabled ? TentativeDisabledText : "";
}

// A null parcel empties the number, which stops the tab handlers from loading, but leaves the
// contents of the pages as they are. The text is cleared before the load because loading the
// general values may set it again.
void TQVMasterFileFrame::DisplayData(TParcel* parcel) {
  FParcelNbr = parcel ? parcel->GetParcelnbr() : std::string();
  FTentativeValuesText.clear();
  if (parcel) LoadDataForActivePage(FParcelNbr);
}

// The parcel is fetched again by its key on each call. If none comes back, the method returns and
// the page keeps what it shows. Notes, Deeds and the graph pages fall to the default branch and
// load nothing here.
void TQVMasterFileFrame::LoadDataForActivePage(const std::string& parcelNbr) {
  auto* parcel = dynamic_cast<TParcel*>(Storage()->TQvParcels_ByPK(parcelNbr));
  if (!parcel) return;
  switch (pcMasterFile->currentIndex()) {
    case General:
      tsGeneral->DisplayData(*parcel, FDefaultClass);
      break;
    case Assessment:
      SwitchPageValuesChange(parcel);
      break;
    case Legal:
      if (pcDescriptionsSplits->currentIndex() == Descriptions)
        frameLegalView->DisplayData(parcel);
      else
        LoadSplitsHistory(parcelNbr);
      break;
    case Images:
      // DisplayData takes no argument here, so the parcel number has to be set first. Showing a
      // parcel also turns Save and Cancel off.
      frameImages->ParcelNbr = parcelNbr;
      frameImages->DisplayData();
      btnSave->setEnabled(false);
      btnCancel->setEnabled(false);
      break;
    case Names:
      if (pcNames->currentIndex() == CurrentNames) {
        frameAssocNames->LoadParcelContacts(*parcel);
        QWidget* list = frameAssocNames->lvMasterFileList;
        // The list takes the focus when it can really use it; on a hidden or disabled list the
        // call would be pointless.
        if (list->isVisible() && list->isEnabled() && list->focusPolicy() != Qt::NoFocus) list->setFocus();
      } else
        frameNamesHist->LoadParcelContactsHist(parcelNbr);
      break;
    default:
      break;
  }
}

// Refreshes the choices in the combo boxes of both editing pages, not the rows they show.
void TQVMasterFileFrame::ReloadAfterToolWindowUpdate() {
  frameLevyXs->LoadComboBoxes();
  frameTIFAs->LoadComboBoxes();
}

// The constructor loops over this list to hook OnEditingChanged, so both frames must be created
// before that loop. A further editing page belongs here to get the same lock on switching tabs.
std::array<TParcelEditingPage*, 2> TQVMasterFileFrame::EditingPages() const { return {frameTIFAs, frameLevyXs}; }

// Returns the first page being edited, or null when there is none.
TParcelEditingPage* TQVMasterFileFrame::EditingPage() const {
  for (TParcelEditingPage* page : EditingPages())
    if (page->Editing()) return page;
  return nullptr;
}

// When editing is not possible, nothing changes and the buttons keep their state.
void TQVMasterFileFrame::EditImages() {
  if (!frameImages->CanEdit()) return;
  frameImages->Edit();
  frameImages->FocusFirstControl();
  btnSave->setEnabled(true);
  btnCancel->setEnabled(true);
}

void TQVMasterFileFrame::SaveImages() {
  // Stored first: a save that fails leaves Save and Cancel to try again or give up.
  frameImages->UpdateData();
  btnSave->setEnabled(false);
  btnCancel->setEnabled(false);
}

void TQVMasterFileFrame::CancelImages() {
  frameImages->Cancel();
  btnSave->setEnabled(false);
  btnCancel->setEnabled(false);
}

// Loads the value page in front. Only the general values report whether tentative values are
// disabled, so the other pages leave that text alone. The two hidden pages have no branch and load
// nothing.
void TQVMasterFileFrame::SwitchPageValuesChange(TParcel* parcel) {
  if (!parcel) return;
  if (pgcValues->currentIndex() == GeneralValues) {
    bool tentativeDisabled = false;
    frameInqAssmt->DisplayData(parcel, tentativeDisabled);
    SetTentativeDisabled(tentativeDisabled);
  } else if (pgcValues->currentIndex() == TIFAs) {
    frameTIFAs->DisplayData(parcel->GetParcelnbr());
  } else if (pgcValues->currentIndex() == TaxableExemptions) {
    LoadTaxableExemptions(parcel->GetParcelnbr());
  } else if (pgcValues->currentIndex() == LevyExemptions) {
    frameLevyXs->DisplayData(parcel->GetParcelnbr());
  }
}

// Runs after the tab has already changed, so a refusal has to put the old one back. For example,
// with FValuesPage at 3 (levy exemptions) and a click on tab 0 during an edit, the message appears
// and setCurrentIndex(3) calls this method again; the index then equals FValuesPage and the first
// line ends it. Without that test the refusal would repeat itself.
void TQVMasterFileFrame::ValuesPageChanging(int index) {
  if (index == FValuesPage) return;
  if (!FAllowSwitch) {
    MsgDlg(SwitchRefusal, mtError, TMsgDlgButtons{mbOK}, 0);
    pgcValues->setCurrentIndex(FValuesPage);
    return;
  }
  // Recorded before the load, so it names the tab now showing even if the parcel can't be found.
  FValuesPage = index;
  if (!FParcelNbr.empty())
    SwitchPageValuesChange(dynamic_cast<TParcel*>(Storage()->TQvParcels_ByPK(FParcelNbr)));
}

void TQVMasterFileFrame::LoadTaxableExemptions(const std::string& parcelNbr) {
  lvTaxableXs->clear();
  const TViewParceltaxablexsJoinedpv* rows = Storage()->TViewParceltaxablexsJoinedpv_ByCreateFirstPage(
      TaxableRows, "parcelnbr=" + TSysparcelnbrDomain_AsSqlString(parcelNbr), "TaxYear desc");
  // The null test sits in the loop condition, so a missing result gives an empty list just as zero
  // rows do.
  for (int i = 0; rows && i < rows->Count(); ++i) {
    const auto* row = rows->GetItem(i);
    QStringList cells = {QString::number(row->GetTaxyear()), ToQString(DollarToStr(Currency::FromUnits(row->GetTaxable()))),
                         ToQString(row->GetTvxcode()), ToQString(row->GetTvrate())};
    // A blank PTX code gets four empty cells instead of numbers such as a start year of 0. Either
    // way the row has eight cells, one for each column.
    if (!Trim(row->GetPtxcode()).empty())
      cells << ToQString(row->GetPtxcode()) << QString::number(row->GetTvxstartyr())
            << QString::number(row->GetTvxlastyr()) << ToQString(row->GetTvxstatus());
    else
      cells << QString() << QString() << QString() << QString();
    new QTreeWidgetItem(lvTaxableXs, cells);
  }
  lvTaxableXs->WidenColumnsToContents();
}

void TQVMasterFileFrame::LoadSplitsHistory(const std::string& parcelNbr) {
  lvSplits->clear();
  lvSplitChildren->clear();
  // The sort puts rows with the same year and date next to each other, which the duplicate test
  // below depends on.
  const TParcelsplitscombines* rows = Storage()->TParcelsplitscombines_ByCreateFirstPage(
      SplitRows, ParcelWhere(parcelNbr), "TaxYear desc,AsOfDate desc");
  const TCustomParcelsplitscombine* previous = nullptr;
  for (int i = 0; rows && i < rows->Count(); ++i) {
    const auto* row = rows->GetItem(i);
    // A split with several children has one row for each child but gets one line here. Three rows
    // of 2020 with the same date followed by one of 2019 give two lines. The transaction type
    // shown is that of the first row in its group.
    if (previous && previous->GetTaxyear() == row->GetTaxyear() && previous->GetAsofdate() == row->GetAsofdate())
      continue;
    previous = row;
    auto* item = new QTreeWidgetItem(lvSplits, {ToQString(DateToString(row->GetAsofdate())),
                                                QString::number(row->GetTaxyear()),
                                                SplitTypeText(row->GetTransactiontype())});
    item->setData(0, SplitYearRole, row->GetTaxyear());
    item->setData(0, SplitDateRole, row->GetAsofdate());
  }
  lvSplits->WidenColumnsToContents();
  if (lvSplits->topLevelItemCount() > 0) {
    // Making the first row current fires currentItemChanged, which fills the child list.
    // LoadSplitChildren works from FParcelNbr, not from the argument of this method, so both must
    // name the same parcel.
    lvSplits->setCurrentItem(lvSplits->topLevelItem(0));
    if (lvSplits->isVisible()) lvSplits->setFocus();
  }
}

// Clearing comes before the test, so a null split or an empty parcel number leaves an empty child
// list, not the children of the previous split.
void TQVMasterFileFrame::LoadSplitChildren(const QTreeWidgetItem* split) {
  lvSplitChildren->clear();
  if (!split || FParcelNbr.empty()) return;
  // The as-of date goes in as an ISO literal, never the workstation's short date.
  const int32_t year = split->data(0, SplitYearRole).toInt();
  // The date was stored as a number and is read back as one, so the query gets the value of the
  // row itself and not its formatted text.
  const TDateTime date = split->data(0, SplitDateRole).toDouble();
  const TParcelsplitscombines* rows = Storage()->TParcelsplitscombines_ByCreateFirstPage(
      SplitRows,
      ParcelWhere(FParcelNbr) + " and TaxYear=" + TSysyearDomain_AsSqlString(year) +
          " and AsOfDate=" + TSysdateDomain_AsSqlString(date),
      "ChildParcelNumber");
  // Dark blue and underlined to look like a link; the double-click connected in the constructor
  // does the opening.
  QFont link = lvSplitChildren->font();
  link.setUnderline(true);
  for (int i = 0; rows && i < rows->Count(); ++i) {
    const auto* row = rows->GetItem(i);
    auto* item = new QTreeWidgetItem(lvSplitChildren, {ToQString(row->GetChildparcelnumber()),
                                                       ToQString(DateToString(row->GetAsofdate())),
                                                       QString::number(row->GetTaxyear()),
                                                       SplitTypeText(row->GetTransactiontype())});
    for (int column = 0; column < item->columnCount(); ++column) {
      item->setForeground(column, QColor(Qt::darkBlue));
      item->setFont(column, link);
    }
  }
  lvSplitChildren->WidenColumnsToContents();
}

// Creates the graph of a page on first use and returns the same one afterwards. A page other than
// DistrictGraph is taken as the tax-bill graph. With initialize the graph is also set up anew, on
// each such call.
QWidget* TQVMasterFileFrame::GraphFrame(int page, const char* className, bool initialize) {
  // A reference to the member pointer, so the assignment below stores the new frame in the member
  // itself.
  QWidget*& frame = page == DistrictGraph ? FDistrictGraph : FTaxBillGraph;
  if (frame == nullptr) {
    QWidget* host = pcMasterFile->widget(page);
    frame = CreateGraphFrame(className, host);
    // Leaving before the layout is made keeps the host page bare, so a later call can try again;
    // Qt doesn't accept a second layout on a widget that already has one.
    if (frame == nullptr) return nullptr;
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 18, 0);
    layout->addWidget(frame);
  }
  if (initialize)
    if (auto* graph = dynamic_cast<IGraphFrame*>(frame)) graph->InializeGraph();
  return frame;
}

// Setting the index a tab widget already has emits no signal, so a page already in front is drawn
// by the direct call at the end. Drawing after setCurrentIndex as well would do the work twice.
// Any other page is ignored.
void TQVMasterFileFrame::ShowGraphPage(int page) {
  if (page != DistrictGraph && page != TaxBillGraph) return;
  if (pcMasterFile->currentIndex() != page) {
    pcMasterFile->setCurrentIndex(page);  // draws the graph
    return;
  }
  GraphFrame(page, page == DistrictGraph ? "TJXDistrictStatisticsGraphFrame" : "TJXTaxBillStatsGraphFrame", true);
}

// Creates the frame if need be but doesn't draw it or bring its page to the front; null when it
// can't be created.
QWidget* TQVMasterFileFrame::GetDistrictStatisticsGraphFrame() {
  return GraphFrame(DistrictGraph, "TJXDistrictStatisticsGraphFrame", false);
}

QWidget* TQVMasterFileFrame::GetTaxBillStatsGraphFrame() {
  return GraphFrame(TaxBillGraph, "TJXTaxBillStatsGraphFrame", false);
}
