#include "platform/scanning/sane_scanner.h"

#include <dlfcn.h>
#include <sane/sane.h>

#include <cstring>

namespace {

using TInit = SANE_Status (*)(SANE_Int*, SANE_Auth_Callback);
using TExit = void (*)();
using TGetDevices = SANE_Status (*)(const SANE_Device***, SANE_Bool);
using TOpen = SANE_Status (*)(SANE_String_Const, SANE_Handle*);
using TClose = void (*)(SANE_Handle);
using TStart = SANE_Status (*)(SANE_Handle);
using TGetParameters = SANE_Status (*)(SANE_Handle, SANE_Parameters*);
using TRead = SANE_Status (*)(SANE_Handle, SANE_Byte*, SANE_Int, SANE_Int*);
using TCancel = void (*)(SANE_Handle);
using TStrStatus = SANE_String_Const (*)(SANE_Status);

constexpr SANE_Int kChunk = 64 * 1024;

// The page's samples as read, turned into a picture of their own format.
QImage PageImage(const SANE_Parameters& parameters, const std::vector<uchar>& bytes) {
  const int width = parameters.pixels_per_line;
  const int bytesPerLine = parameters.bytes_per_line;
  const int lines = bytesPerLine > 0 ? int(bytes.size() / size_t(bytesPerLine)) : 0;
  const bool gray = parameters.format == SANE_FRAME_GRAY;
  if (width <= 0 || lines <= 0) return QImage();
  QImage page;
  if (gray && parameters.depth == 1) {
    page = QImage(width, lines, QImage::Format_Mono);
    // SANE's set bit is black.
    page.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  } else if (gray && parameters.depth == 8) {
    page = QImage(width, lines, QImage::Format_Grayscale8);
  } else if (gray && parameters.depth == 16) {
    page = QImage(width, lines, QImage::Format_Grayscale16);
  } else if (parameters.format == SANE_FRAME_RGB && parameters.depth == 8) {
    page = QImage(width, lines, QImage::Format_RGB888);
  } else if (parameters.format == SANE_FRAME_RGB && parameters.depth == 16) {
    page = QImage(width, lines, QImage::Format_RGBX64);
    for (int y = 0; y < lines; ++y) {
      const auto* in = reinterpret_cast<const uint16_t*>(bytes.data() + size_t(y) * bytesPerLine);
      auto* out = reinterpret_cast<uint16_t*>(page.scanLine(y));
      for (int x = 0; x < width; ++x) {
        out[4 * x] = in[3 * x];
        out[4 * x + 1] = in[3 * x + 1];
        out[4 * x + 2] = in[3 * x + 2];
        out[4 * x + 3] = 0xFFFF;
      }
    }
    return page;
  } else {
    throw std::runtime_error("The scanner delivers a picture of a kind that cannot be read (frame " +
                             std::to_string(parameters.format) + ", " + std::to_string(parameters.depth) +
                             " bits).");
  }
  const size_t rowBytes = std::min<size_t>(size_t(bytesPerLine), size_t(page.bytesPerLine()));
  for (int y = 0; y < lines; ++y) std::memcpy(page.scanLine(y), bytes.data() + size_t(y) * bytesPerLine, rowBytes);
  return page;
}

}  // namespace

std::string& TSaneLibrary::LibraryName() {
  static std::string name = "libsane.so.1";
  return name;
}

TSaneLibrary::~TSaneLibrary() { UnloadLibrary(); }

template <typename F>
F TSaneLibrary::Symbol(const char* name) {
  void* symbol = FHandle ? dlsym(FHandle, name) : nullptr;
  if (!symbol) throw std::runtime_error(std::string("The scanner library has no ") + name + ".");
  return reinterpret_cast<F>(symbol);
}

void TSaneLibrary::Raise(int status, const std::string& what) {
  const char* text = Symbol<TStrStatus>("sane_strstatus")(SANE_Status(status));
  throw ESaneError(status, what + ": " + (text ? text : "unknown status") + ".");
}

bool TSaneLibrary::LoadLibrary() {
  if (FHandle) return true;
  FHandle = dlopen(LibraryName().c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!FHandle) return false;
  SANE_Int version = 0;
  void* init = dlsym(FHandle, "sane_init");
  if (!init || reinterpret_cast<TInit>(init)(&version, nullptr) != SANE_STATUS_GOOD) {
    dlclose(FHandle);
    FHandle = nullptr;
    return false;
  }
  return true;
}

void TSaneLibrary::UnloadLibrary() {
  if (!FHandle) return;
  if (void* exit = dlsym(FHandle, "sane_exit")) reinterpret_cast<TExit>(exit)();
  dlclose(FHandle);
  FHandle = nullptr;
}

std::vector<TScannerDevice> TSaneLibrary::Devices() {
  const SANE_Device** list = nullptr;
  const SANE_Status status = Symbol<TGetDevices>("sane_get_devices")(&list, SANE_FALSE);
  if (status != SANE_STATUS_GOOD) Raise(status, "The scanners could not be listed");
  std::vector<TScannerDevice> devices;
  for (int i = 0; list && list[i]; ++i)
    devices.push_back({list[i]->name ? list[i]->name : "", list[i]->model ? list[i]->model : ""});
  return devices;
}

QImage TSaneLibrary::AcquirePage(const std::string& deviceName, const std::function<void()>& betweenChunks) {
  SANE_Handle device = nullptr;
  SANE_Status status = Symbol<TOpen>("sane_open")(deviceName.c_str(), &device);
  if (status != SANE_STATUS_GOOD) Raise(status, "The scanner \"" + deviceName + "\" could not be opened");
  const auto cancel = Symbol<TCancel>("sane_cancel");
  const auto close = Symbol<TClose>("sane_close");
  struct TDeviceGuard {
    SANE_Handle Device;
    TCancel Cancel;
    TClose Close;
    ~TDeviceGuard() {
      Cancel(Device);
      Close(Device);
    }
  } guard{device, cancel, close};
  status = Symbol<TStart>("sane_start")(device);
  if (status != SANE_STATUS_GOOD) Raise(status, "The scan could not start");
  SANE_Parameters parameters{};
  status = Symbol<TGetParameters>("sane_get_parameters")(device, &parameters);
  if (status != SANE_STATUS_GOOD) Raise(status, "The scan's size could not be read");
  const auto read = Symbol<TRead>("sane_read");
  std::vector<uchar> bytes;
  if (parameters.lines > 0 && parameters.bytes_per_line > 0)
    bytes.reserve(size_t(parameters.lines) * size_t(parameters.bytes_per_line));
  std::vector<SANE_Byte> chunk(kChunk);
  for (;;) {
    SANE_Int length = 0;
    status = read(device, chunk.data(), kChunk, &length);
    if (status == SANE_STATUS_EOF) break;
    if (status != SANE_STATUS_GOOD) Raise(status, "The scan could not be read");
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + length);
    if (betweenChunks) betweenChunks();
  }
  return PageImage(parameters, bytes);
}
