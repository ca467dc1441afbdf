/*
 * Checks the zoomable image view by rendering it and reading pixels, and by comparing the picture
 * area it reports as visible with the area it is drawn to. Most tests show the view at a known
 * client size, give it a picture of one colour and then change zoom, scroll position or
 * transparency. Events are processed after many of these steps because sizes and scroll bars
 * settle only then. The later tests set the view's hooks and send it mouse, progress and drag
 * events to see which hooks run and in what order.
 */
#include <QApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include "parcels/screens/images/image_zoom.h"
#include "support/framework/screens/ui_test_support.h"

namespace {

// A new QImage holds undefined pixels until it is filled. The format RGB32 carries no alpha, so
// transparency seen later has to come from the view.
QImage Filled(int width, int height, QColor colour) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(colour);
  return picture;
}

// The view shown at a client size, its bars off.
struct ShownZoom {
  // Processes the events after show() so that the view has its size before a test measures or
  // draws.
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
  // The width allows 400 / 1000 = 40 percent and the height 400 / 500 = 80; the smaller one is
  // taken, so that the whole picture fits.
  view.Fit();
  EXPECT_EQ(view.Zoom(), 40);
  EXPECT_TRUE(view.AutoFit());
  // A resize or a new picture keeps the fitted zoom ...
  view.resize(200, 400);
  // A new fit at this size would give 200 / 1000 = 20 percent, so 40 shows that the resize did not
  // fit again although AutoFit is still on.
  QApplication::processEvents();
  EXPECT_EQ(view.Zoom(), 40);
  EXPECT_TRUE(view.AutoFit());
  view.SetPicture(Filled(100, 100, Qt::darkRed));
  EXPECT_EQ(view.Zoom(), 40);
  // ... and so does a zoom set by hand.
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
  // The picture covers x from 0 to 49 and y from 0 to 29. The probes take its first and last
  // pixel, the first pixel beyond it on the right and below, and the far corner of the client.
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
  // Source is in picture pixels, Target in client pixels. At 200 percent half the client's width
  // and height in picture pixels fill the client; at 10 percent 1000 x 600 becomes 100 x 60, and
  // at the lowest zoom of 1 percent 10 x 6.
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
  // The new picture is as wide as the old one, so the position 300 stays valid. At 100 percent it
  // is also the left edge of the source. The height of 40 is less than the client's, so it needs
  // no scrolling.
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
  // The step is measured from the viewport, which is narrower than 200 when the vertical bar takes
  // its room. The single step that follows adds one pixel.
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
  // Calls the form's own click hook directly in place of a mouse click; it has to close the form
  // with the result Accepted.
  form.ImageZoom()->OnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
}

TEST(ImageZoom, TransparentLeavesOutTheBottomLeftColourSoTheParentShowsThrough) {
  QWidget parent;
  QPalette yellow = parent.palette();
  yellow.setColor(QPalette::Window, Qt::yellow);
  parent.setPalette(yellow);
  parent.setAutoFillBackground(true);
  parent.resize(100, 100);
  TImageZoom view(&parent);
  view.setGeometry(0, 0, 100, 100);
  // Magenta all round, a red square in the middle.
  QImage picture = Filled(40, 40, Qt::magenta);
  // The painter is a temporary that ends with this statement, so the drawing is finished before
  // the picture is handed to the view.
  QPainter(&picture).fillRect(QRect(10, 10, 20, 20), Qt::red);
  view.SetPicture(picture);
  parent.show();
  QApplication::processEvents();
  const QRgb face = view.palette().color(QPalette::Button).rgb() & RGB_MASK;
  // Grabs the parent and not the view, so that what shows through the view is part of the image.
  // Each call draws afresh and therefore sees the current state.
  auto pixelAt = [&parent](QPoint at) { return parent.grab().toImage().pixel(at) & RGB_MASK; };
  EXPECT_EQ(pixelAt({2, 2}), qRgb(255, 0, 255) & RGB_MASK);
  // The attribute tells Qt that the widget fills its whole area and needs nothing drawn beneath
  // it. It has to be off wherever the parent may show through.
  EXPECT_FALSE(view.viewport()->testAttribute(Qt::WA_OpaquePaintEvent)) << "a picture smaller than the control";

  // The bottom left pixel is magenta, so magenta is left out: (2, 2) turns to the parent's yellow,
  // while (20, 20) lies in the red square and stays. The point (60, 60) is beyond the 40 x 40
  // picture and keeps the button face.
  view.SetTransparent(true);
  QApplication::processEvents();
  EXPECT_EQ(pixelAt({2, 2}), qRgb(255, 255, 0) & RGB_MASK);
  EXPECT_EQ(pixelAt({20, 20}), qRgb(255, 0, 0) & RGB_MASK);
  EXPECT_EQ(pixelAt({60, 60}), face) << "outside the picture stays button face";
  // In a 40 x 40 picture (0, 39) is the bottom left pixel. The working copy is transparent there
  // while Picture() still has its magenta, which is why turning transparency off can bring the
  // colour back.
  EXPECT_EQ(qAlpha(view.WorkBitmap().pixel(0, 39)), 0);
  EXPECT_EQ(view.Picture().pixel(0, 39) & RGB_MASK, qRgb(255, 0, 255) & RGB_MASK) << "the picture itself is kept";

  view.SetTransparent(false);
  QApplication::processEvents();
  EXPECT_EQ(pixelAt({2, 2}), qRgb(255, 0, 255) & RGB_MASK);
  // A picture covering the control without transparency paints opaquely.
  view.SetPicture(Filled(300, 300, Qt::blue));
  EXPECT_TRUE(view.viewport()->testAttribute(Qt::WA_OpaquePaintEvent));
  // The picture still covers the control, but with transparency on its pixels may be left out, so
  // the opaque promise has to be withdrawn.
  view.SetTransparent(true);
  EXPECT_FALSE(view.viewport()->testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST(ImageZoom, PaintMouseAndProgressHooksRunWhereTheyBelong) {
  ShownZoom shown({200, 100});
  TImageZoom& view = shown.view;
  view.SetPicture(Filled(50, 30, Qt::red));
  // OnPaint draws over the picture; the area outside it is filled afterwards.
  int paints = 0;
  // Draws one square on the 50 x 30 picture and one outside it, at (100, 50). The first has to
  // survive, and the second has to vanish under the button face.
  view.OnPaint = [&paints](QPainter& canvas) {
    ++paints;
    canvas.fillRect(QRect(0, 0, 5, 5), Qt::green);
    canvas.fillRect(QRect(100, 50, 5, 5), Qt::green);
  };
  const QImage drawn = view.viewport()->grab().toImage();
  EXPECT_GE(paints, 1);
  EXPECT_EQ(drawn.pixel(2, 2) & RGB_MASK, qRgb(0, 255, 0) & RGB_MASK);
  EXPECT_EQ(drawn.pixel(102, 52) & RGB_MASK, view.palette().color(QPalette::Button).rgb() & RGB_MASK);

  // The hooks write to one common list, so their order is checked as well: on release the click is
  // reported before the button up.
  QStringList seen;
  view.OnMouseDown = [&seen](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at) {
    seen << QStringLiteral("down %1 %2 %3,%4").arg(int(button)).arg(int(shift)).arg(at.x()).arg(at.y());
  };
  view.OnMouseMove = [&seen](Qt::KeyboardModifiers, QPoint at) {
    seen << QStringLiteral("move %1,%2").arg(at.x()).arg(at.y());
  };
  view.OnMouseUp = [&seen](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
    seen << QStringLiteral("up %1 %2,%3").arg(int(button)).arg(at.x()).arg(at.y());
  };
  view.OnClick = [&seen] { seen << QStringLiteral("click"); };
  QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 12));
  QTest::mouseMove(view.viewport(), QPoint(14, 15));
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(14, 15));
  EXPECT_EQ(seen, QStringList({QStringLiteral("down 1 %1 10,12").arg(int(Qt::ShiftModifier)), "move 14,15", "click",
                               "up 1 14,15"}));

  // Progress steps are passed on; they repaint only with IncrementalDisplay on.
  int steps = 0;
  view.OnProgress = [&steps](TImageZoom::TProgressStage, int percent, bool, const QRect&, const QString&) {
    steps += percent;
  };
  // The counter starts again from 0, since the grab above already ran the paint hook.
  paints = 0;
  // Both calls pass the same step with the redraw flag set. With IncrementalDisplay off the hook
  // gets its 50 percent, but the picture stays red and nothing is painted. With it on the picture
  // turns blue and is painted once, before Progress returns, as no events are processed in
  // between.
  const QImage half = Filled(50, 30, Qt::blue);
  view.Progress(TImageZoom::TProgressStage::psRunning, 50, true, QRect(0, 0, 50, 15), QString(), &half);
  EXPECT_EQ(steps, 50);
  EXPECT_EQ(paints, 0);
  EXPECT_EQ(view.Picture().pixel(0, 0) & RGB_MASK, qRgb(255, 0, 0) & RGB_MASK);
  view.IncrementalDisplay = true;
  view.Progress(TImageZoom::TProgressStage::psRunning, 50, true, QRect(0, 0, 50, 15), QString(), &half);
  EXPECT_EQ(steps, 100);
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(view.Picture().pixel(0, 0) & RGB_MASK, qRgb(0, 0, 255) & RGB_MASK);
}

TEST(ImageZoom, DropsAreTakenOnlyWhileTheDragOverHookAcceptsThem) {
  ShownZoom shown({200, 100});
  TImageZoom& view = shown.view;
  QMimeData data;
  data.setText(QStringLiteral("dragged"));
  // Sends the event straight to the viewport and returns whether it was accepted, which is how Qt
  // learns if a drag may go on there.
  auto enter = [&view, &data](QPoint at) {
    QDragEnterEvent event(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
    return event.isAccepted();
  };
  EXPECT_FALSE(enter({5, 5})) << "no hook, no drop";

  bool acceptIt = true;
  QPoint over;
  // accept arrives as true, so a hook that leaves it alone takes the drag and one that sets it to
  // false refuses it.
  view.OnDragOver = [&acceptIt, &over](QObject*, QPoint at, bool& accept) {
    EXPECT_TRUE(accept);
    over = at;
    accept = acceptIt;
  };
  EXPECT_TRUE(enter({7, 8}));
  EXPECT_EQ(over, QPoint(7, 8));
  acceptIt = false;
  EXPECT_FALSE(enter({9, 9}));

  QPoint droppedAt;
  view.OnDragDrop = [&droppedAt](QObject*, QPoint at) { droppedAt = at; };
  QDropEvent drop(QPointF(30, 40), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &drop);
  EXPECT_EQ(droppedAt, QPoint(30, 40));
}

TEST(ImageZoom, AnAutomaticDragStartsOnALeftDragAndReportsItsEnd) {
  ShownZoom shown({200, 100});
  TImageZoom& view = shown.view;
  view.SetPicture(Filled(50, 30, Qt::red));
  QStringList seen;
  view.OnStartDrag = [&seen] { seen << QStringLiteral("start"); };
  view.OnEndDrag = [&seen](QObject* target, QPoint) {
    seen << (target ? QStringLiteral("end over a target") : QStringLiteral("end cancelled"));
  };
  // Manual mode: pressing and moving starts nothing.
  QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  // The move is 55 pixels each way, well beyond the 10 that Qt asks for by default before a drag
  // begins, so it is the manual mode that prevents one here.
  QTest::mouseMove(view.viewport(), QPoint(60, 60));
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
  EXPECT_TRUE(seen.isEmpty());

  view.DragMode = TImageZoom::TDragMode::dmAutomatic;
  // The drag runs until the button is let go outside any target (the
  // release is tied to the view so that it never outlives it).
  QTimer::singleShot(50, &view, [&view] {
    QWindow* window = view.window()->windowHandle();
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
  });
  // The release has to be scheduled before this point: the drag runs its own event loop inside the
  // move below, and nothing after it executes until the drag has ended. That is also why both
  // hooks can be checked directly afterwards.
  QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QTest::mouseMove(view.viewport(), QPoint(60, 60));
  EXPECT_EQ(seen, QStringList({"start", "end cancelled"}));
}

}  // namespace
