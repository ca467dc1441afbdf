/*
 * Turns a picture into a one-image report and prints it or returns its pages, and supplies the
 * dialog that asks for orientation and stretching. The picture is first painted onto a white
 * canvas with the proportions of the page's image box, then handed to the report run as PNG bytes,
 * while the map name goes into the layout loaded from the resources. Printing and page building
 * share these steps and the same two registries, which are built on first use and kept for the
 * life of the program.
 */
#include "parcels/screens/images/image_print.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "foundation/services/dialogs/dialog_service.h"
#include "platform/report/builtin_functions.h"
#include "platform/report/device.h"
#include "platform/report/function_registry.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "ui/report/report_ui_devices.h"

namespace {

// The image's box on the page, in inches, and the resolution it is drawn at.
constexpr double kBoxWidth = 7.5;
constexpr double kBoxHeight = 9.6;
constexpr int kDotsPerInch = 150;
constexpr double kScreenDotsPerInch = 96;

// Built once by the lambda on the first call; later runs get a reference to the same registry, so
// the file and UI devices are registered a single time.
report::DeviceRegistry& ImagePrintDevices() {
  static report::DeviceRegistry devices = [] {
    report::DeviceRegistry registry = report::DeviceRegistry::withFileDevices();
    report::RegisterReportUiDevices(registry, DialogService());
    return registry;
  }();
  return devices;
}

report::FunctionRegistry& ImagePrintFunctions() {
  static report::FunctionRegistry functions = [] {
    report::FunctionRegistry registry;
    report::AddBuiltinFunctions(registry);
    return registry;
  }();
  return functions;
}

// The length is passed explicitly because PNG data contains zero bytes, which would otherwise cut
// the string short.
std::string PngBytes(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The picture is composed onto the canvas before encoding, so even a null picture reaches the run
// as a valid white PNG.
report::ReportRunOptions ImagePrintOptions(const QImage& picture, bool stretch) {
  report::ReportRunOptions options;
  options.device = report::ScreenDeviceName;
  options.runtimeImages["PICTURE"] = PngBytes(ImagePrintPicture(picture, stretch));
  return options;
}

}  // namespace

TQorImagePrintDialogForm::TQorImagePrintDialogForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("QorImagePrintDialogForm"));
  setWindowTitle(QStringLiteral("Image Print Options"));
  auto* orientation = new QGroupBox(QStringLiteral("Orientation"), this);
  orientation->setObjectName(QStringLiteral("rgOrientation"));
  rbPortrait = new QRadioButton(QStringLiteral("Portrait "), orientation);
  rbLandscape = new QRadioButton(QStringLiteral("Landscape"), orientation);
  rbPortrait->setChecked(true);
  auto* orientationLayout = new QVBoxLayout(orientation);
  orientationLayout->addWidget(rbPortrait);
  orientationLayout->addWidget(rbLandscape);
  chkStretch = new QCheckBox(QStringLiteral("Strech to fit page"), this);
  chkStretch->setObjectName(QStringLiteral("chkStretch"));
  chkStretch->setChecked(true);
  // Both buttons just close the dialog with a result; the choices stay in the controls and are
  // read through the accessors.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(orientation);
  layout->addWidget(chkStretch);
  layout->addWidget(buttons);
  rbPortrait->setFocus();
}

int TQorImagePrintDialogForm::OrientationIndex() const {
  if (FForcedIndex >= 0) return FForcedIndex;
  return rbLandscape->isChecked() ? 1 : 0;
}

// An index the buttons can't show, such as 2, is held in FForcedIndex and overrides them until 0
// or 1 is set, which resets it to -1.
void TQorImagePrintDialogForm::SetOrientationIndex(int index) {
  FForcedIndex = index == 0 || index == 1 ? -1 : index;
  if (index == 0) rbPortrait->setChecked(true);
  if (index == 1) rbLandscape->setChecked(true);
}

// Throws for an index other than 0 or 1 instead of falling back to portrait.
bool TQorImagePrintDialogForm::Landscape() const {
  const int index = OrientationIndex();
  if (index != 0 && index != 1) throw std::runtime_error("Unknown orientation item index " + std::to_string(index));
  return index == 1;
}

bool TQorImagePrintDialogForm::Stretch() const { return chkStretch->isChecked(); }

std::unique_ptr<report::ReportModel> ImagePrintLayout(const std::string& mapName) {
  QFile file(QStringLiteral(":/reports/other/ImagePrint.rtm"));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("The image print's layout is missing.");
  const QByteArray text = file.readAll();
  auto layout = report::ReportModel::loadText(std::string(text.constData(), text.size()), "ImagePrint.rtm");
  // A layout without this label is still used, just without the map name. The cast is needed
  // because find gives a const object, though the layout itself is ours to change.
  if (const report::TemplateObject* label = layout->find("MapName"))
    layout->setText(const_cast<report::TemplateObject&>(*label), "Caption", mapName);
  return layout;
}

QImage ImagePrintPicture(const QImage& picture, bool stretch) {
  // 7.5 by 9.6 inches at 150 dots gives 1125 x 1440 pixels. The format has no alpha, so
  // transparent parts of a picture show the white fill.
  QImage canvas(int(kBoxWidth * kDotsPerInch), int(kBoxHeight * kDotsPerInch), QImage::Format_RGB32);
  canvas.fill(Qt::white);
  if (picture.isNull()) return canvas;
  QSizeF size;
  if (stretch) {
    size = QSizeF(canvas.size());
  } else {
    // Dots per metre times 0.0254 gives dots per inch; a picture without a resolution counts as
    // 96.
    const double dpiX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() * 0.0254 : kScreenDotsPerInch;
    const double dpiY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() * 0.0254 : kScreenDotsPerInch;
    size = QSizeF(picture.width() * kDotsPerInch / dpiX, picture.height() * kDotsPerInch / dpiY);
    // Limits each side separately; the aspect ratio is restored below. A 960 x 480 picture at 96
    // dpi becomes 1500 x 750, is cut to 1125 x 750, and is finally drawn at 1125 x 562.5, centred
    // with 438.75 above it.
    size = size.boundedTo(QSizeF(canvas.size()));
  }
  // Stretching also keeps the proportions: it enlarges or shrinks the picture until one side fills
  // the canvas.
  const QSizeF drawn = QSizeF(picture.size()).scaled(size, Qt::KeepAspectRatio);
  const QRectF target((canvas.width() - drawn.width()) / 2, (canvas.height() - drawn.height()) / 2, drawn.width(),
                      drawn.height());
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, picture);
  return canvas;
}

// The layout and pipelines are declared before the run that works on them, so they outlive it.
std::vector<report::Page> ImagePrintPages(const QImage& picture, const std::string& mapName, bool stretch) {
  std::unique_ptr<report::ReportModel> layout = ImagePrintLayout(mapName);
  report::PipelineSet pipelines;
  report::ReportRun run(*layout, pipelines, ImagePrintFunctions(), ImagePrintDevices(),
                        ImagePrintOptions(picture, stretch));
  return run.pages();
}

void PrintImageReport(const QImage& picture, const std::string& mapName, bool stretch) {
  std::unique_ptr<report::ReportModel> layout = ImagePrintLayout(mapName);
  report::PipelineSet pipelines;
  report::ReportRun(*layout, pipelines, ImagePrintFunctions(), ImagePrintDevices(), ImagePrintOptions(picture, stretch))
      .print();
}
