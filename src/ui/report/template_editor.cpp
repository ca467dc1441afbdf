/*
 * Edits a report template as text beside a live preview of its first pages. Each change restarts a
 * timer; when it runs out, render() loads the text into a ReportModel, runs it over the pipelines
 * and swaps the new pages into the view. Faults go to the problem list, whose entries lead back to
 * their place in the text. reformat() and save() load the text the same way and replace it with
 * the model's canonical form. Text passes between the editor and the model as Latin-1.
 */
#include "ui/report/template_editor.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <fstream>
#include <sstream>

#include "foundation/services/dialogs/dialog_service.h"
#include "platform/report/expr_eval.h"
#include "platform/report/report_model.h"
#include "ui/report/code_editor.h"
#include "ui/report/data_panel.h"
#include "ui/report/page_view.h"
#include "ui/report/template_highlighter.h"

namespace report {

namespace {

// Stops a layout once the preview has its pages.
struct EnoughPages {};

std::string ReadTemplateFile(const std::string& path) {
  // Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
  // empty text.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string LineOf(const std::string& text, int line) {
  std::istringstream in(text);
  std::string s;
  for (int i = 0; i < line && std::getline(in, s); ++i) {
  }
  return s;
}

}  // namespace

TemplateEditor::TemplateEditor(std::string path, PipelineSet& pipelines, const FunctionRegistry& functions,
                               const DeviceRegistry& devices, IDialogService& dialogs, ReportRunOptions options,
                               bool saveAllowed, QWidget* parent)
    : QDialog(parent),
      path_(std::move(path)),
      pipelines_(pipelines),
      functions_(functions),
      devices_(devices),
      dialogs_(dialogs),
      options_(std::move(options)),
      pages_(std::make_unique<PageStore>()) {
  setWindowTitle(tr("Edit Report Template"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  editor_ = new CodeEditor(this);
  editor_->setObjectName("templateText");
  new TemplateHighlighter(editor_->document());
  view_ = new PageView(this);
  view_->setObjectName("templatePreview");
  problems_ = new QListWidget(this);
  problems_->setObjectName("problems");
  problems_->setMaximumHeight(90);
  panel_ = new DataPanel(pipelines_, functions_, this);
  panel_->setObjectName("dataPanel");

  auto* reformatButton = new QPushButton(tr("&Reformat"), this);
  save_ = new QPushButton(tr("&Save"), this);
  save_->setObjectName("saveButton");
  // Hidden rather than left out, so saveButton() has a button to return in either case.
  save_->setVisible(saveAllowed);
  auto* close = new QPushButton(tr("&Close"), this);

  auto* left = left_ = new QSplitter(Qt::Vertical, this);
  left->setObjectName("textSplitter");
  left->addWidget(editor_);
  left->addWidget(problems_);
  auto* split = split_ = new QSplitter(Qt::Horizontal, this);
  split->setObjectName("paneSplitter");
  split->addWidget(left);
  split->addWidget(view_);
  split->addWidget(panel_);
  // Extra width is shared 3 to 3 to 1 between text, preview and data panel.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 3);
  split->setStretchFactor(2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(reformatButton);
  buttons->addWidget(save_);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(split, 1);
  layout->addLayout(buttons);
  setTabOrder(editor_, problems_);
  setTabOrder(problems_, view_);
  setTabOrder(view_, panel_);

  timer_ = new QTimer(this);
  // Each change starts the 400 ms anew: changes at 0, 300 and 600 ms lead to a single render at
  // 1000 ms.
  timer_->setSingleShot(true);
  timer_->setInterval(RenderDelayMs);
  connect(timer_, &QTimer::timeout, this, &TemplateEditor::render);
  connect(editor_, &QPlainTextEdit::textChanged, timer_, qOverload<>(&QTimer::start));
  // Reads the line and column that showProblem() stored under the same two roles. Clicks are
  // connected as well, because on some platforms a single click does not activate an item.
  connect(problems_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    editor_->goTo(item->data(Qt::UserRole).toInt(), item->data(Qt::UserRole + 1).toInt());
  });
  connect(problems_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    editor_->goTo(item->data(Qt::UserRole).toInt(), item->data(Qt::UserRole + 1).toInt());
  });
  connect(panel_, &DataPanel::insertRequested, this, [this](const QString& text) {
    editor_->insertPlainText(text);
    editor_->setFocus();
  });
  connect(reformatButton, &QPushButton::clicked, this, &TemplateEditor::reformat);
  connect(save_, &QPushButton::clicked, this, [this] { save(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  // The signals are connected by now, so setting the text starts the timer. It is stopped and the
  // first render done at once, so the window opens with its pages.
  editor_->setPlainText(QString::fromLatin1(ReadTemplateFile(path_).c_str()));
  timer_->stop();
  render();
  editor_->setFocus();
}

TemplateEditor::~TemplateEditor() = default;

// Line and column travel as item data and not in the text, so the text may have any form. Faults
// without a known place pass 0 and 0.
void TemplateEditor::showProblem(const std::string& text, int line, int column) {
  auto* item = new QListWidgetItem(QString::fromLatin1(text.c_str()), problems_);
  item->setData(Qt::UserRole, line);
  item->setData(Qt::UserRole + 1, column);
}

void TemplateEditor::render() {
  // Cleared before loading, so the list shows only the faults of the current text.
  problems_->clear();
  std::string text = editor_->toPlainText().toLatin1().toStdString();
  std::unique_ptr<ReportModel> model;
  try {
    model = ReportModel::loadText(text, path_);
  } catch (const TemplateError& e) {
    showProblem(std::to_string(e.Line()) + ":" + std::to_string(e.Column()) + ": " + e.Problem(), e.Line(), e.Column());
    return;  // the last good pages stay
  }
  // The new pages are collected aside. A run that fails halfway returns before the swap and leaves
  // the old preview whole.
  auto fresh = std::make_unique<PageStore>();
  try {
    ReportRun run(*model, pipelines_, functions_, devices_, options_);
    run.pages([&](Page&& page) {
      fresh->add(std::move(page));
      // Thrown after the 20th page is stored, so the preview holds at most 20 pages. EnoughPages
      // does not derive from std::exception; its own empty handler treats it as success and goes
      // on to the swap.
      if (fresh->size() >= PreviewPages) throw EnoughPages{};
    });
  } catch (const EnoughPages&) {
  } catch (const ScriptError& e) {
    showProblem(e.what(), 0, 0);
    return;
  } catch (const std::exception& e) {
    showProblem(e.what(), 0, 0);
    return;
  }
  // Keeps the reader's page across the swap. Index 7 with only 3 new pages becomes 2, and with no
  // pages it becomes 0.
  size_t keep = view_->pageIndex();
  pages_ = std::move(fresh);
  view_->setPages(pages_.get());
  view_->setPage(std::min(keep, pages_->size() ? pages_->size() - 1 : 0));
  view_->setFitWidth(true);
}

// Loads the text and writes it back in the model's form, in the editor only; the file is
// untouched. Text that does not load stays as typed. Setting the new text also clears the undo
// history and starts the render timer.
void TemplateEditor::reformat() {
  std::string text = editor_->toPlainText().toLatin1().toStdString();
  try {
    editor_->setPlainText(QString::fromLatin1(ReportModel::loadText(text, path_)->toText().c_str()));
  } catch (const TemplateError&) {
    render();  // shows where
  }
}

bool TemplateEditor::save() {
  std::string text = editor_->toPlainText().toLatin1().toStdString();
  std::unique_ptr<ReportModel> model;
  try {
    model = ReportModel::loadText(text, path_);
  } catch (const TemplateError&) {
    // Loads the same text again to put the fault in the problem list; the file has not been
    // touched yet.
    render();
    return false;
  }
  std::string canonical = model->toText();
  // The framework reads line 2 and line 3 of a file as plain text.
  bool kept = LineOf(text, 2) == LineOf(canonical, 2) && LineOf(text, 3) == LineOf(canonical, 3);
  // Written before the warning, which tells of a save already done and offers no way back.
  model->saveFile(path_);
  if (!kept) {
    TMessageDialogRequest request;
    request.Message =
        "The template did not keep ArchiveFileName on line 2 and Tag on line 3; it was saved in its standard form.";
    request.DialogType = mtWarning;
    request.Buttons = {mbOK};
    dialogs_.ShowMessageDialog(request);
  }
  // The editor now shows exactly the text that the model gave for the file.
  editor_->setPlainText(QString::fromLatin1(canonical.c_str()));
  timer_->stop();
  return true;
}

bool TemplateEditor::keepWindowSettings(const std::string& iniFile) {
  // Stored even when empty, since done() goes by it: with an empty name nothing is written on
  // closing.
  settingsFile_ = iniFile;
  if (iniFile.empty()) return false;
  QSettings settings(QString::fromStdString(iniFile), QSettings::IniFormat);
  settings.beginGroup("Designer");
  left_->restoreState(settings.value("TextPanes").toByteArray());
  split_->restoreState(settings.value("Panes").toByteArray());
  // Without a saved value the byte array is empty and restoreGeometry() gives false, which tells
  // the caller to choose a size itself.
  return restoreGeometry(settings.value("Window").toByteArray());
}

// Accepting, rejecting and the window's close button all end here, so the settings are saved on
// each of these ways out. Group and key names must match those in keepWindowSettings().
void TemplateEditor::done(int result) {
  if (!settingsFile_.empty()) {
    QSettings settings(QString::fromStdString(settingsFile_), QSettings::IniFormat);
    settings.beginGroup("Designer");
    settings.setValue("Window", saveGeometry());
    settings.setValue("TextPanes", left_->saveState());
    settings.setValue("Panes", split_->saveState());
  }
  QDialog::done(result);
}

}  // namespace report
