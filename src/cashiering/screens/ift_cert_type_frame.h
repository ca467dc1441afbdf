#pragma once

#include "framework/screens/ui_frame.h"

class TTestQorRadioButtonv3;

// The kind of an IFT certificate: a new facility or a rehabilitation.
class TVNSIFTCertTypeFrame : public TQORUIFrame {
 public:
  explicit TVNSIFTCertTypeFrame(QWidget* parent = nullptr);

  TTestQorRadioButtonv3* rbNew;
  TTestQorRadioButtonv3* rbRehab;
};
