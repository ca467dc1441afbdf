#pragma once

#include <QDialog>
#include <QLabel>

#include "ui/widgets/forms/custom_form.h"

// The window shown while the program starts: the application's icon, the
// product name and the legal notice. A click or a key closes it.
class TQorSplashForm : public TQORCustomForm {
 public:
  explicit TQorSplashForm(QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* SplashPanel;
  QLabel* SplashImage;
  QLabel* AppImageBox;
  QLabel* AppProductNameLabel;
  QLabel* LegalNoticeLabel;
};

// User option [Startup] SplashScreenDelay in milliseconds (3000 when absent).
int GetSplashDelay();
void SetSplashDelay(int milliseconds);
// Shortens the stored delay by 500 ms, never below 1000 ms.
void DecSplashDelay();
// Runs the event loop until Milliseconds have passed since the timer started
// (returns at once when they have).
void WaitRestOfSplashDelay(long long elapsedMilliseconds, int milliseconds);
