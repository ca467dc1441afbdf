#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "platform/report/report_run.h"

class IDialogService;
class QListWidget;
class QPushButton;
class QSplitter;
class QTimer;

namespace report {

class CodeEditor;
class DataPanel;
class DeviceRegistry;
class FunctionRegistry;
class PageStore;
class PageView;
class PipelineSet;

// Edits a template over a run's data (all columns, possibly no rows): the
// text on the left, the first pages on the right laid out again a moment
// after typing stops, faults below as line:column. Whether Save is offered
// is the caller's decision (it checks the editing right).
class TemplateEditor : public QDialog {
  Q_OBJECT
 public:
  static constexpr int RenderDelayMs = 400;
  static constexpr size_t PreviewPages = 20;

  TemplateEditor(std::string path, PipelineSet& pipelines, const FunctionRegistry& functions,
                 const DeviceRegistry& devices, IDialogService& dialogs, ReportRunOptions options, bool saveAllowed,
                 QWidget* parent = nullptr);
  ~TemplateEditor() override;

  CodeEditor* editor() const { return editor_; }
  QListWidget* problems() const { return problems_; }
  const PageStore& pages() const { return *pages_; }
  DataPanel* dataPanel() const { return panel_; }
  QPushButton* saveButton() const { return save_; }

  // Lays the text out now (the timer does it after typing).
  void render();
  // Saves the canonical text through a temporary file; false when the text
  // does not load.
  bool save();
  void reformat();
  // Keeps the window's place, size and pane sizes in an ini file: restores
  // them now and writes them when the editor closes. False when the file
  // holds no window place yet.
  bool keepWindowSettings(const std::string& iniFile);
  void done(int result) override;

 private:
  void showProblem(const std::string& text, int line, int column);

  std::string path_;
  PipelineSet& pipelines_;
  const FunctionRegistry& functions_;
  const DeviceRegistry& devices_;
  IDialogService& dialogs_;
  ReportRunOptions options_;
  CodeEditor* editor_;
  PageView* view_;
  QListWidget* problems_;
  DataPanel* panel_;
  QSplitter* left_;
  QSplitter* split_;
  std::string settingsFile_;
  QPushButton* save_;
  QTimer* timer_;
  std::unique_ptr<PageStore> pages_;
};

}  // namespace report
