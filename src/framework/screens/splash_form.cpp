/*
 * Builds the start-up window and keeps the stored time it should stay on screen. The constructor
 * stacks picture, icon, product name and legal notice in one panel, and a click or key press
 * closes the window. The delay functions share one integer in the user options and fall back to a
 * default when no options are loaded. WaitRestOfSplashDelay takes a delay and the time already
 * spent and waits out the difference with events running, so windows still paint and take input
 * meanwhile.
 */
#include "framework/screens/splash_form.h"

#include <QApplication>
#include <QEventLoop>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/services/files/build_numbers.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/options/option_files.h"
#include "ground/values/qor_sys_utils.h"
#include "ui/widgets/latin1_text.h"

namespace {

constexpr const char* SplashStartupSection = "Startup";
constexpr const char* SplashDelayKey = "SplashScreenDelay";

}  // namespace

TQorSplashForm::TQorSplashForm(QWidget* parent) : TQORCustomForm(parent) {
  setObjectName("TQorSplashForm");
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  FormCreate();
  SplashPanel = new QWidget(this);
  SplashPanel->setObjectName("SplashPanel");
  SplashImage = new QLabel(SplashPanel);
  SplashImage->setObjectName("SplashImage");
  AppImageBox = new QLabel(SplashPanel);
  AppImageBox->setObjectName("AppImageBox");
  const QIcon icon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                         : QApplication::windowIcon();
  AppImageBox->setPixmap(icon.pixmap(64, 64));
  // The product name of the program's version block; the application's name without one.
  const std::string product = ResourcePropertyValue(ProgramFileName(), "ProductName");
  AppProductNameLabel =
      new QLabel(product.empty() ? QApplication::applicationDisplayName() : ToQString(product), SplashPanel);
  AppProductNameLabel->setObjectName("AppProductNameLabel");
  QFont big = AppProductNameLabel->font();
  big.setPointSizeF(big.pointSizeF() * 2);
  big.setBold(true);
  AppProductNameLabel->setFont(big);
  LegalNoticeLabel = new QLabel(ToQString(CopyrightTextIs()), SplashPanel);
  LegalNoticeLabel->setObjectName("LegalNoticeLabel");
  auto* panel = new QVBoxLayout(SplashPanel);
  panel->addWidget(SplashImage);
  panel->addWidget(AppImageBox, 0, Qt::AlignHCenter);
  panel->addWidget(AppProductNameLabel, 0, Qt::AlignHCenter);
  // The stretch takes up the spare height, which keeps the notice at the bottom edge.
  panel->addStretch(1);
  panel->addWidget(LegalNoticeLabel, 0, Qt::AlignHCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(SplashPanel);
  resize(420, 260);
}

void TQorSplashForm::mousePressEvent(QMouseEvent*) {
  close();
}

void TQorSplashForm::keyPressEvent(QKeyEvent*) {
  close();
}

int GetSplashDelay() {
  // UserOptionsFile may be null, and then the same 3000 applies as for an absent key.
  return UserOptionsFile ? UserOptionsFile->ReadInteger(SplashStartupSection, SplashDelayKey, 3000) : 3000;
}

void SetSplashDelay(int milliseconds) {
  if (UserOptionsFile) UserOptionsFile->WriteInteger(SplashStartupSection, SplashDelayKey, milliseconds);
}

void DecSplashDelay() {
  // A stored 3000 becomes 2500 and 1200 becomes 1000. A stored value below 1000 is raised to 1000.
  SetSplashDelay(std::max(1000, GetSplashDelay() - 500));
}

void WaitRestOfSplashDelay(long long elapsedMilliseconds, int milliseconds) {
  // With a delay of 3000 and 1200 already gone, 1800 is left to wait.
  const long long rest = milliseconds - elapsedMilliseconds;
  if (rest <= 0) return;
  QEventLoop loop;
  // The timer has to be started before exec, since its quit is what ends the loop.
  QTimer::singleShot(static_cast<int>(rest), &loop, &QEventLoop::quit);
  loop.exec();
}
