/*
 * Implements IReportRunUi with Qt, so that the report rules can open windows, process events and
 * ask for a file name through an interface. One static object serves the runs after
 * InstallReportRunWindows has registered it. The editor and the file dialog are modal and live on
 * the stack for a single call.
 */
#include "reportframework/screens/report_run_ui.h"

#include <QApplication>
#include <QFileDialog>
#include <QScreen>

#include "foundation/services/dialogs/dialog_service.h"
#include "ui/report/report_ui_devices.h"
#include "ui/report/template_editor.h"
#include "ui/widgets/screen_lock.h"
#include "reportframework/rules/report_engine.h"
#include "reportframework/rules/report_run_ui.h"
#include "reportframework/screens/report_progress_form.h"

namespace {

// The designer's first opening: centred on the screen, no larger than it.
void CentreOnScreen(QWidget& window) {
  // The available area leaves out task bars. A window of 1000 by 700 on an area of 1920 by 1040 at
  // 0,0 moves to 460,170.
  const QRect screen = window.screen()->availableGeometry();
  const QSize size = window.size().expandedTo(window.sizeHint()).boundedTo(screen.size());
  window.resize(size);
  window.move(screen.x() + (screen.width() - size.width()) / 2, screen.y() + (screen.height() - size.height()) / 2);
}

class TReportRunWindows : public IReportRunUi {
 public:
  std::unique_ptr<TReportProgress> CreateProgress() override { return std::make_unique<TQorReportProgressForm>(); }
  void ProcessMessages() override { QApplication::processEvents(); }
  void RepaintActiveForm() override {
    if (QWidget* active = QApplication::activeWindow()) active->repaint();
  }
  // Each push needs its pop through UnlockWindowUpdates.
  void LockWindowUpdates() override { ScreenLock().PushScreen(); }
  void UnlockWindowUpdates() override { ScreenLock().PopScreen(); }
  void DesignReport(const std::string& templatePath, report::PipelineSet& pipelines,
                    const report::ReportRunOptions& options, bool saveAllowed,
                    const std::string& settingsFile) override {
    report::TemplateEditor editor(templatePath, pipelines, ReportFunctions(), ReportDevices(), DialogService(), options,
                                  saveAllowed, QApplication::activeWindow());
    if (!editor.keepWindowSettings(settingsFile)) CentreOnScreen(editor);
    editor.exec();
  }
  std::optional<std::string> AskOutputFileName(const std::string& deviceName, const std::string& filter) override {
    // A filter "Text file|*.txt" shows as "Text file (*.txt)"; of several patterns the first is
    // used. Without a bar, find gives npos and npos + 1 is 0, so the whole text serves as both
    // caption and pattern.
    const QString pattern = QString::fromStdString(filter.substr(filter.find('|') + 1));
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(deviceName));
    dialog.setObjectName(QStringLiteral("ReportOutputFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QString::fromStdString(filter.substr(0, filter.find('|'))) + " (" + pattern.section('|', 0, 0) + ")");
    // A cancelled dialog returns an optional that holds an empty string, so callers must test the
    // text and not only has_value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
    return dialog.selectedFiles().front().toStdString();
  }
};

}  // namespace

void InstallReportRunWindows() {
  static TReportRunWindows windows;
  SetReportRunUi(&windows);
  report::RegisterReportUiDevices(ReportDevices(), DialogService());
}
