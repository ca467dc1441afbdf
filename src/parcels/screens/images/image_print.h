#pragma once

#include <QDialog>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/page.h"

class QCheckBox;
class QRadioButton;

namespace report {
class ReportModel;
}

// "Image Print Options": the orientation and whether the picture is
// stretched to fit the page.
class TQorImagePrintDialogForm : public QDialog {
  Q_OBJECT

 public:
  explicit TQorImagePrintDialogForm(QWidget* parent = nullptr);
  // 0 "Portrait ", 1 "Landscape".
  int OrientationIndex() const;
  void SetOrientationIndex(int index);
  // True for Landscape; any other index raises "Unknown orientation item index %d".
  bool Landscape() const;
  bool Stretch() const;

  QRadioButton* rbPortrait;
  QRadioButton* rbLandscape;
  QCheckBox* chkStretch;

 private:
  int FForcedIndex = -1;
};

// The one-page layout of a printed picture: "Map Name" above the picture on a
// Letter page. MapName becomes the label's caption.
std::unique_ptr<report::ReportModel> ImagePrintLayout(const std::string& mapName);
// The picture as the layout's image prints it: centred in the image's box with
// its proportions kept, filling the box when stretched, at its own size (as
// far as the box allows) otherwise.
QImage ImagePrintPicture(const QImage& picture, bool stretch);
// The pages of the print, as the preview shows them.
std::vector<report::Page> ImagePrintPages(const QImage& picture, const std::string& mapName, bool stretch);
// Shows the print in the report preview.
void PrintImageReport(const QImage& picture, const std::string& mapName, bool stretch);
