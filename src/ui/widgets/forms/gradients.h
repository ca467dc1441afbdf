#pragma once

#include <QColor>
#include <QProgressBar>
#include <QWidget>

// A panel painted with a colour running from top to bottom; header, footer
// and background of the secondary forms.
class TQorGradient : public QWidget {
  Q_OBJECT

 public:
  explicit TQorGradient(QWidget* parent = nullptr);
  void SetColors(const QColor& begin, const QColor& end);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor FBegin;
  QColor FEnd;
};

// The moving bar shown while a long run goes on.
class TQorWaitingGradient : public QProgressBar {
  Q_OBJECT

 public:
  explicit TQorWaitingGradient(QWidget* parent = nullptr);
  void Start();
  void Stop();
  bool Running() const { return FRunning; }

 private:
  bool FRunning = false;
};
