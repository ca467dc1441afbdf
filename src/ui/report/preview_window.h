#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class IDialogService;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolBar;

namespace report {

class DeviceRegistry;
class PageStore;
class PageView;
class ReportRun;
class SearchPanel;

struct PreviewHooks {
  // The re-filter: true when new data came (the pages are then laid out again).
  std::function<bool()> onSearchData;
  // Hands the run to the mail dialog.
  std::function<void()> onEmail;
};

// The preview of a run: toolbar, page view, Find Text panel and keys.
class PreviewWindow : public QDialog {
  Q_OBJECT
 public:
  enum class ZoomMode { WholePage, PageWidth, Percent };

  // Lays the run out at once; `pages` may hand over pages already laid out.
  PreviewWindow(ReportRun& run, const DeviceRegistry& devices, IDialogService& dialogs,
                std::unique_ptr<PageStore> pages = nullptr, QWidget* parent = nullptr);
  ~PreviewWindow() override;

  // Search Data is offered only with its hook.
  void setHooks(PreviewHooks hooks);
  QToolBar* toolBar() const { return toolBar_; }
  PageView* pageView() const { return view_; }
  SearchPanel* searchPanel() const { return search_; }
  QCheckBox* filterBox() const { return filterBox_; }
  const PageStore& pages() const { return *pages_; }
  size_t currentPage() const;
  ZoomMode zoomMode() const { return mode_; }
  int effectiveZoom() const;

  void setZoomMode(ZoomMode mode);
  void setZoomPercent(int percent);
  void goToPage(size_t index);
  void findText();
  void searchData();
  void printReport();
  // Lays the pages out again (drill-down states kept) and keeps the page.
  void relayout();
  void toggleDrillDown(const QString& instance);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildToolBar();
  // The Find Text command's hint: show or hide, as the panel is.
  void findTextHint();
  void updatePageControls();
  void applyZoom();

  ReportRun& run_;
  const DeviceRegistry& devices_;
  IDialogService& dialogs_;
  PreviewHooks hooks_;
  std::unique_ptr<PageStore> pages_;
  QToolBar* toolBar_ = nullptr;
  PageView* view_ = nullptr;
  SearchPanel* search_ = nullptr;
  QCheckBox* filterBox_ = nullptr;
  QSpinBox* zoomBox_ = nullptr;
  QLineEdit* pageEdit_ = nullptr;
  QLabel* pageCount_ = nullptr;
  ZoomMode mode_ = ZoomMode::PageWidth;
  int percent_ = 100;
  size_t searchFrom_ = 0;
};

}  // namespace report
