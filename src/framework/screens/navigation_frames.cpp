/*
 * Builds two record navigator button rows, one extending the other. The small frame's constructor
 * sets its layout before calling AddNavigatorButton, which appends to whatever layout the owner
 * has and would fail without one. The larger frame starts from that finished row and moves its two
 * page buttons into place.
 */
#include "framework/screens/navigation_frames.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "ui/widgets/forms/gradients.h"

QToolButton* AddNavigatorButton(QWidget& owner, const char* name, const char* text, const char* tip) {
  auto* button = new QToolButton(&owner);
  button->setObjectName(name);
  button->setText(text);
  if (tip != nullptr) button->setToolTip(tip);
  owner.layout()->addWidget(button);
  return button;
}

TQORNavigationSmallFrame::TQORNavigationSmallFrame(QWidget* parent) : QFrame(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  ChildFormGradient = new TQorGradient(this);
  ChildFormGradient->setObjectName("ChildFormGradient");
  ChildFormGradient->lower();
  sbFirst = AddNavigatorButton(*this, "sbFirst", "|<", "First");
  sbPrior = AddNavigatorButton(*this, "sbPrior", "<", "Prior");
  sbNext = AddNavigatorButton(*this, "sbNext", ">", "Next");
  sbLast = AddNavigatorButton(*this, "sbLast", ">|", "Last");
}

TQorNavigationFrame::TQorNavigationFrame(QWidget* parent) : TQORNavigationSmallFrame(parent) {
  // Page buttons stand between prior and next.
  auto* row = static_cast<QHBoxLayout*>(layout());
  sbPageUp = AddNavigatorButton(*this, "sbPageUp", "<<", "Page Up");
  sbPageDown = AddNavigatorButton(*this, "sbPageDown", ">>", "Page Down");
  // Taking both buttons off the end leaves first, prior, next, last. Inserting at 1 makes five
  // entries, so index 4 then falls just before last.
  row->removeWidget(sbPageUp);
  row->removeWidget(sbPageDown);
  row->insertWidget(1, sbPageUp);
  row->insertWidget(4, sbPageDown);
  QWidget* order[] = {sbFirst, sbPageUp, sbPrior, sbNext, sbPageDown, sbLast};
  // Tab order follows creation order by default, which would put the page buttons last.
  for (int i = 1; i < 6; ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}
