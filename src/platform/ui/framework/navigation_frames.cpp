/*
 * Builds a row of navigation buttons over a gradient background, and a wider variant that adds two
 * page buttons to the same row. The buttons are only created and arranged here; no clicks are
 * connected.
 */
#include "platform/ui/framework/navigation_frames.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "platform/ui/forms/gradients.h"

TQORNavigationSmallFrame::TQORNavigationSmallFrame(QWidget* parent) : QFrame(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  ChildFormGradient = new TQorGradient(this);
  ChildFormGradient->setObjectName("ChildFormGradient");
  // The gradient stays behind the buttons and is not in the layout, so layout positions count
  // buttons only.
  ChildFormGradient->lower();
  sbFirst = AddButton("sbFirst", "|<", "First");
  sbPrior = AddButton("sbPrior", "<", "Prior");
  sbNext = AddButton("sbNext", ">", "Next");
  sbLast = AddButton("sbLast", ">|", "Last");
}

QToolButton* TQORNavigationSmallFrame::AddButton(const char* name, const char* text, const char* tip) {
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  button->setText(text);
  button->setToolTip(tip);
  layout()->addWidget(button);
  return button;
}

TQorNavigationFrame::TQorNavigationFrame(QWidget* parent) : TQORNavigationSmallFrame(parent) {
  // Page buttons stand between prior and next.
  auto* row = static_cast<QHBoxLayout*>(layout());
  sbPageUp = AddButton("sbPageUp", "<<", "Page Up");
  sbPageDown = AddButton("sbPageDown", ">>", "Page Down");
  // AddButton appends at the end, so both are taken out and put back by position: 1 follows First,
  // and 4, counted with Page Up already in place, precedes Last.
  row->removeWidget(sbPageUp);
  row->removeWidget(sbPageDown);
  row->insertWidget(1, sbPageUp);
  row->insertWidget(4, sbPageDown);
  QWidget* order[] = {sbFirst, sbPageUp, sbPrior, sbNext, sbPageDown, sbLast};
  for (int i = 1; i < 6; ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}
