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

// A band painted from its left edge to its right (sky blue to navy) with an
// optional caption in white; header and footer strips of the task forms.
class TQorGradientCaption : public QWidget {
  Q_OBJECT

 public:
  explicit TQorGradientCaption(QWidget* parent = nullptr);
  void SetColors(const QColor& begin, const QColor& end);
  QColor BeginColor() const { return FBegin; }
  QColor EndColor() const { return FEnd; }
  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor FBegin;
  QColor FEnd;
  QString FCaption;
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
