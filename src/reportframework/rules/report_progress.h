#pragma once

#include <cstdint>
#include <string>

// The state of the report progress window without its widgets: a heading, a
// record counter ("position of maximum"), a bar and Cancel. The window
// mirrors it; a run sees only this class, so it runs headless too. Every
// step calls Refresh, where the window shows the state and processes
// pending events (which is how a click on Cancel arrives).
class TReportProgress {
 public:
  static constexpr int16_t Running = 1;
  static constexpr int16_t Cancelled = 2;
  static constexpr const char* DefaultCaption = "Report Progress";
  static constexpr const char* DefaultHeading = "Preparing Report...Click Cancel to Abort";
  static constexpr const char* CalculatingText = "Calculating number of records...";
  static constexpr const char* PreparingText = "Preparing report, please wait...";
  static constexpr const char* RecordText = "Record:";

  TReportProgress() = default;
  virtual ~TReportProgress() = default;
  TReportProgress(const TReportProgress&) = delete;
  TReportProgress& operator=(const TReportProgress&) = delete;

  // -1: labels hidden, the bar a plain percentage; -2 "Calculating number of
  // records..."; -3 "Preparing report, please wait..."; 0 "Record:" and a
  // counter that never moves; n "Record:" and a bar of n.
  void SetNbrofRecords(int count);
  // One step of the bar; the counter shows the new position.
  void IncrementBar();
  // Puts the bar at the position and shows it as a step does.
  void StepTo(int position);
  void SetDisableCancel(bool disable);
  void SetProgressBarPos(int position) { position_ = position; }
  void SetStepPos(int step) { step_ = step; }
  // Cancel: the state becomes 2, unless Cancel is disabled.
  void CancelButtonClick();

  const std::string& GetLabelCaption() const { return heading_; }
  void SetLabelCaption(const std::string& heading);
  const std::string& GetCaption() const { return caption_; }
  void SetCaption(const std::string& caption);

  // Brings the window up without blocking.
  virtual void ShowProgress() { Refresh(); }

  int16_t CancelState() const { return cancelState_; }
  bool GetDisableCancel() const { return disableCancel_; }
  int NbrofRecords() const { return nbrofRecords_; }
  int Position() const { return position_; }
  int Maximum() const { return maximum_; }
  int Step() const { return step_; }
  bool LabelsVisible() const { return labelsVisible_; }
  const std::string& RecordLabel() const { return recordLabel_; }
  const std::string& CountLabel() const { return countLabel_; }

 protected:
  // Shows the state and processes pending events.
  virtual void Refresh() {}

 private:
  std::string caption_ = DefaultCaption;
  std::string heading_ = DefaultHeading;
  std::string recordLabel_ = RecordText;
  std::string countLabel_;
  bool labelsVisible_ = true;
  int nbrofRecords_ = 0;
  int maximum_ = 100;
  int position_ = 0;
  int step_ = 1;
  int16_t cancelState_ = Running;
  bool disableCancel_ = false;
};
