#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "parcels/screens/images/image_zoom.h"
#include "support/framework/screens/ui_test_support.h"

namespace {

QImage Filled(int width, int height, QColor colour) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(colour);
  return picture;
}

// The view shown at a client size, its bars off.
struct ShownZoom {
  explicit ShownZoom(QSize client) {
    view.resize(client);
    view.show();
    QApplication::processEvents();
  }
  TImageZoom view;
};

TEST(ImageZoom, FitTakesTheSmallerRatioAndAZoomSetAfterwardsSurvivesAResize) {
  ShownZoom shown({400, 400});
  TImageZoom& view = shown.view;
  view.SetPicture(Filled(1000, 500, Qt::darkGreen));
  view.Fit();
  EXPECT_EQ(view.Zoom(), 40);
  EXPECT_TRUE(view.AutoFit());
  // A resize fits again while AutoFit is on ...
  view.resize(200, 400);
  QApplication::processEvents();
  EXPECT_EQ(view.Zoom(), 20);
  // ... and keeps a zoom set by hand.
  view.SetZoom(60);
  EXPECT_FALSE(view.AutoFit());
  view.resize(300, 300);
  QApplication::processEvents();
  EXPECT_EQ(view.Zoom(), 60);
}

TEST(ImageZoom, ASmallPictureIsDrawnTopLeftAndTheRestIsButtonFace) {
  ShownZoom shown({200, 100});
  TImageZoom& view = shown.view;
  view.SetPicture(Filled(50, 30, Qt::red));
  const QImage drawn = view.viewport()->grab().toImage();
  const QRgb face = view.palette().color(QPalette::Button).rgb();
  struct Probe {
    QPoint at;
    QRgb expected;
  };
  const Probe probes[] = {
      {{0, 0}, qRgb(255, 0, 0)}, {{49, 29}, qRgb(255, 0, 0)}, {{50, 10}, face}, {{10, 30}, face}, {{199, 99}, face}};
  for (const Probe& probe : probes)
    EXPECT_EQ(drawn.pixel(probe.at) & 0xFFFFFF, probe.expected & 0xFFFFFF) << probe.at.x() << "," << probe.at.y();
}

TEST(ImageZoom, TheVisiblePartFollowsZoomAndScrollPosition) {
  ShownZoom shown({200, 100});
  TImageZoom& view = shown.view;
  view.SetScrollBar(true);
  view.SetPicture(Filled(1000, 600, Qt::blue));
  QApplication::processEvents();
  struct Case {
    int zoom;
    QRect source;
    QRect target;
  };
  // Client 200 x 100 without bars; the bars take their room once shown.
  const int clientWidth = view.viewport()->width();
  const int clientHeight = view.viewport()->height();
  const Case cases[] = {
      // The visible area lies inside the picture: drawn over the whole client.
      {100, QRect(0, 0, clientWidth, clientHeight), QRect(0, 0, clientWidth, clientHeight)},
      {200, QRect(0, 0, clientWidth / 2, clientHeight / 2), QRect(0, 0, clientWidth, clientHeight)},
      // The whole picture fits: drawn at its scaled size.
      {10, QRect(0, 0, 1000, 600), QRect(0, 0, 100, 60)},
      // A zoom of 0 or below draws as 1 instead of dividing by zero.
      {0, QRect(0, 0, 1000, 600), QRect(0, 0, 10, 6)},
      {-20, QRect(0, 0, 1000, 600), QRect(0, 0, 10, 6)},
  };
  for (const Case& c : cases) {
    view.SetZoom(c.zoom);
    QApplication::processEvents();
    const TImageZoom::TVisiblePart part = view.VisiblePart();
    EXPECT_EQ(part.Source, c.source) << c.zoom;
    EXPECT_EQ(part.Target, c.target) << c.zoom;
  }
  // One axis fits, the other scrolls: the height is shown whole, the width from the position.
  view.SetZoom(100);
  view.horizontalScrollBar()->setValue(300);
  EXPECT_EQ(view.ScrollPosition().x(), 300);
  view.SetPicture(Filled(1000, 40, Qt::blue));
  QApplication::processEvents();
  const TImageZoom::TVisiblePart part = view.VisiblePart();
  EXPECT_EQ(part.Source, QRect(300, 0, view.viewport()->width(), 40));
  EXPECT_EQ(part.Target, QRect(0, 0, view.viewport()->width(), 40));
}

TEST(ImageZoom, APageStepMovesHalfTheClientAndTheFullScreenViewClosesOnAClick) {
  ShownZoom shown({200, 100});
  TImageZoom& view = shown.view;
  view.SetScrollBar(true);
  view.SetPicture(Filled(2000, 2000, Qt::gray));
  QScrollBar* bar = view.horizontalScrollBar();
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(view.ScrollPosition().x(), view.viewport()->width() / 2);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(view.ScrollPosition().x(), view.viewport()->width() / 2 + 1);

  TQorImageFullScreenForm form;
  EXPECT_EQ(form.windowTitle(), "Full Screen View");
  form.SetImageToDisplay(Filled(400, 300, Qt::darkCyan));
  form.show();
  // The bars show or hide on a queued call after the maximised size arrives.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  SaveScreenshot(&form, "image_full_screen");
  EXPECT_TRUE(form.ImageZoom()->ScrollBar());
  form.ImageZoom()->OnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
