/*
 * Lays out one row with a caption and two radio buttons; it has no logic of its own, so the form
 * that embeds it sets the buttons from its bill and listens to their toggles.
 */
#include "cashiering/screens/ift_cert_type_frame.h"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/controls/read_only_buttons.h"

TVNSIFTCertTypeFrame::TVNSIFTCertTypeFrame(QWidget* parent) : TQORUIFrame(parent) {
  setObjectName(QStringLiteral("frameIFTCertType"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("IFT Certificate:"), this));
  rbNew = new TTestQorRadioButtonv3(QStringLiteral("New"), this);
  rbNew->setObjectName(QStringLiteral("rbNew"));
  rbRehab = new TTestQorRadioButtonv3(QStringLiteral("Rehab"), this);
  rbRehab->setObjectName(QStringLiteral("rbRehab"));
  layout->addWidget(rbNew);
  layout->addWidget(rbRehab);
  layout->addStretch();
}
