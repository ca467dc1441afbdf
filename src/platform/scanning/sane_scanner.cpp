/*
 * Loads the SANE library at run time, lists and opens scanners, reads and writes their options and
 * scans a page into a QImage. Each SANE function is looked up by name in the loaded handle, so
 * LoadLibrary must succeed before devices are listed or opened. A TSaneDevice borrows its
 * library's handle for all its calls, including those in its destructor, and so must be destroyed
 * before the library is unloaded. Statuses other than good become ESaneError through Raise, while
 * a missing function is a plain runtime_error.
 */
#include "platform/scanning/sane_scanner.h"

#include <dlfcn.h>
#include <sane/sane.h>

#include <algorithm>
#include <cmath>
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
using TGetOptionDescriptor = const SANE_Option_Descriptor* (*)(SANE_Handle, SANE_Int);
using TControlOption = SANE_Status (*)(SANE_Handle, SANE_Int, SANE_Action, void*, SANE_Int*);

// The most bytes asked of one sane_read; the backend may deliver fewer.
constexpr SANE_Int kChunk = 64 * 1024;

// The page's samples as read, turned into a picture of their own format.
QImage PageImage(const SANE_Parameters& parameters, const std::vector<uchar>& bytes) {
  const int width = parameters.pixels_per_line;
  const int bytesPerLine = parameters.bytes_per_line;
  // The height comes from the bytes received, not from the announced line count, which SANE may
  // give as -1 for unknown. An incomplete last line is dropped: 1000 bytes at 300 a line make 3
  // lines.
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
    // SANE packs three 16-bit samples to a pixel and this Qt format four, so rows cannot be copied
    // whole. Pixel 2 reads samples 6 to 8, writes 8 to 10 and sets 11 to full.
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
    // Separate red, green and blue frames end here too, as does colour of 1 bit.
    throw std::runtime_error("The scanner delivers a picture of a kind that cannot be read (frame " +
                             std::to_string(parameters.format) + ", " + std::to_string(parameters.depth) +
                             " bits).");
  }
  // Either side may pad its rows, so the shorter length bounds the copy. An 8-bit gray row of 101
  // pixels takes 104 bytes in Qt; if SANE sends 101, then 101 are copied.
  const size_t rowBytes = std::min<size_t>(size_t(bytesPerLine), size_t(page.bytesPerLine()));
  for (int y = 0; y < lines; ++y) std::memcpy(page.scanLine(y), bytes.data() + size_t(y) * bytesPerLine, rowBytes);
  return page;
}

const char* UnitName(SANE_Unit unit) {
  switch (unit) {
    case SANE_UNIT_PIXEL:
      return "pixels";
    case SANE_UNIT_BIT:
      return "bits";
    case SANE_UNIT_MM:
      return "mm";
    case SANE_UNIT_DPI:
      return "dpi";
    case SANE_UNIT_PERCENT:
      return "%";
    case SANE_UNIT_MICROSECOND:
      return "us";
    default:
      return "";
  }
}

double FromWord(SANE_Word word, bool fixed) { return fixed ? SANE_UNFIX(word) : double(word); }

// A SANE fixed number has 16 fraction bits, so 1.5 becomes 98304. Rounding instead of truncating
// keeps a value such as 25.4 at the nearest word.
SANE_Word ToWord(double value, bool fixed) {
  return SANE_Word(std::llround(fixed ? value * (1 << SANE_FIXED_SCALE_SHIFT) : value));
}

}  // namespace

// The reference is to one shared string: assigning to it changes what later LoadLibrary calls
// open, not a library already loaded.
std::string& TSaneLibrary::LibraryName() {
  static std::string name = "libsane.so.1";
  return name;
}

TSaneLibrary::~TSaneLibrary() { UnloadLibrary(); }

template <typename F>
F TSaneLibrary::Symbol(const char* name) {
  // An unloaded library takes the same path as a missing function, so callers get an exception and
  // never a null pointer to call.
  void* symbol = FHandle ? dlsym(FHandle, name) : nullptr;
  if (!symbol) throw std::runtime_error(std::string("The scanner library has no ") + name + ".");
  return reinterpret_cast<F>(symbol);
}

void TSaneLibrary::Raise(int status, const std::string& what) {
  const char* text = Symbol<TStrStatus>("sane_strstatus")(SANE_Status(status));
  // The number travels with the message so that a caller can tell a busy device from other
  // failures.
  throw ESaneError(status, what + ": " + (text ? text : "unknown status") + ".");
}

bool TSaneLibrary::LoadLibrary() {
  // A repeated call must not run sane_init again.
  if (FHandle) return true;
  // RTLD_NOW resolves the library's undefined symbols here, so a broken installation fails at
  // loading and not in the middle of a scan.
  FHandle = dlopen(LibraryName().c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!FHandle) return false;
  SANE_Int version = 0;
  void* init = dlsym(FHandle, "sane_init");
  // On failure the handle is cleared as well as closed; otherwise Loaded() would answer true and
  // UnloadLibrary would call sane_exit without a successful sane_init.
  if (!init || reinterpret_cast<TInit>(init)(&version, nullptr) != SANE_STATUS_GOOD) {
    dlclose(FHandle);
    FHandle = nullptr;
    return false;
  }
  return true;
}

void TSaneLibrary::UnloadLibrary() {
  if (!FHandle) return;
  // sane_exit has to run while the library's code is still mapped, hence before dlclose.
  if (void* exit = dlsym(FHandle, "sane_exit")) reinterpret_cast<TExit>(exit)();
  dlclose(FHandle);
  FHandle = nullptr;
}

std::vector<TScannerDevice> TSaneLibrary::Devices() {
  const SANE_Device** list = nullptr;
  // SANE_FALSE means not only local devices, so network scanners are listed too.
  const SANE_Status status = Symbol<TGetDevices>("sane_get_devices")(&list, SANE_FALSE);
  if (status != SANE_STATUS_GOOD) Raise(status, "The scanners could not be listed");
  std::vector<TScannerDevice> devices;
  // The array ends with a null pointer. Its strings belong to SANE and last only until the next
  // listing or sane_exit, so they are copied.
  for (int i = 0; list && list[i]; ++i)
    devices.push_back({list[i]->name ? list[i]->name : "", list[i]->model ? list[i]->model : ""});
  return devices;
}

std::unique_ptr<TSaneDevice> TSaneLibrary::Open(const std::string& deviceName) {
  SANE_Handle device = nullptr;
  const SANE_Status status = Symbol<TOpen>("sane_open")(deviceName.c_str(), &device);
  if (status != SANE_STATUS_GOOD) Raise(status, "The scanner \"" + deviceName + "\" could not be opened");
  // The constructor is private and open to this class as a friend, which make_unique is not.
  return std::unique_ptr<TSaneDevice>(new TSaneDevice(*this, device));
}

QImage TSaneLibrary::AcquirePage(const std::string& deviceName, const std::function<void()>& betweenChunks) {
  // The temporary device lives until the page has been read, then closes.
  return Open(deviceName)->AcquirePage(betweenChunks);
}

TSaneDevice::~TSaneDevice() {
  // Looked up with dlsym directly because Symbol throws, which a destructor must not do.
  // Cancelling comes before closing, as the handle is invalid afterwards.
  if (void* cancel = dlsym(FLibrary.FHandle, "sane_cancel")) reinterpret_cast<TCancel>(cancel)(FHandle);
  if (void* close = dlsym(FLibrary.FHandle, "sane_close")) reinterpret_cast<TClose>(close)(FHandle);
}

TScannerOption TSaneDevice::Describe(int number) {
  const SANE_Option_Descriptor* descriptor =
      FLibrary.Symbol<TGetOptionDescriptor>("sane_get_option_descriptor")(FHandle, number);
  TScannerOption option;
  option.Number = number;
  // Without a descriptor the option keeps its defaults: an inactive Group with only its number
  // set.
  if (!descriptor) return option;
  option.Name = descriptor->name ? descriptor->name : "";
  option.Title = descriptor->title ? descriptor->title : "";
  option.Description = descriptor->desc ? descriptor->desc : "";
  // The cast relies on TKind listing its values in the same order as SANE_Value_Type; reordering
  // either breaks it.
  option.Kind = TScannerOption::TKind(descriptor->type);
  option.Unit = UnitName(descriptor->unit);
  option.Settable = SANE_OPTION_IS_SETTABLE(descriptor->cap);
  option.Active = SANE_OPTION_IS_ACTIVE(descriptor->cap);
  option.Size = descriptor->size;
  const bool fixed = descriptor->type == SANE_TYPE_FIXED;
  switch (descriptor->constraint_type) {
    case SANE_CONSTRAINT_RANGE:
      option.Constraint = TScannerOption::Range;
      option.Minimum = FromWord(descriptor->constraint.range->min, fixed);
      option.Maximum = FromWord(descriptor->constraint.range->max, fixed);
      option.Step = FromWord(descriptor->constraint.range->quant, fixed);
      break;
    case SANE_CONSTRAINT_WORD_LIST:
      // The list's first word is its length.
      option.Constraint = TScannerOption::NumberList;
      for (SANE_Int i = 1; i <= descriptor->constraint.word_list[0]; ++i)
        option.NumberChoices.push_back(FromWord(descriptor->constraint.word_list[i], fixed));
      break;
    case SANE_CONSTRAINT_STRING_LIST:
      option.Constraint = TScannerOption::TextList;
      // Unlike the word list, this list has no length and ends with a null pointer.
      for (int i = 0; descriptor->constraint.string_list[i]; ++i)
        option.TextChoices.push_back(descriptor->constraint.string_list[i]);
      break;
    default:
      break;
  }
  // A value set only on the scanner itself may not be readable by software.
  const bool readable = option.Kind != TScannerOption::Button && option.Kind != TScannerOption::Group &&
                        (descriptor->cap & SANE_CAP_SOFT_DETECT) != 0;
  // Such options are returned with their description but no value, since SANE would refuse to read
  // it.
  if (!readable || !option.Active || option.Size <= 0) return option;
  // Whole words give the alignment SANE needs for numbers, and the extra one covers sizes that are
  // not a multiple of four: 10 bytes get 3 words, or 12 bytes.
  std::vector<SANE_Word> words(size_t(option.Size) / sizeof(SANE_Word) + 1);
  const SANE_Status status = FLibrary.Symbol<TControlOption>("sane_control_option")(
      FHandle, number, SANE_ACTION_GET_VALUE, words.data(), nullptr);
  if (status != SANE_STATUS_GOOD) FLibrary.Raise(status, "The setting \"" + option.Title + "\" could not be read");
  if (option.Kind == TScannerOption::String) {
    const char* text = reinterpret_cast<const char*>(words.data());
    // The length is bounded by the option's size in case the backend writes no closing null.
    option.Text.assign(text, strnlen(text, size_t(option.Size)));
  } else {
    for (size_t i = 0; i < size_t(option.Size) / sizeof(SANE_Word); ++i)
      option.Values.push_back(FromWord(words[i], fixed));
  }
  return option;
}

std::vector<TScannerOption> TSaneDevice::Options() {
  // Option 0 holds the number of options, itself included.
  const TScannerOption count = Describe(0);
  std::vector<TScannerOption> options;
  // A count of 5 yields options 1 to 4; an unreadable count yields an empty list.
  const int total = count.Values.empty() ? 0 : int(count.Values[0]);
  for (int number = 1; number < total; ++number) options.push_back(Describe(number));
  return options;
}

void TSaneDevice::SetOption(const TScannerOption& option) {
  // The buffer starts as zeros, which supplies the closing null of a text shorter than its room. A
  // negative size counts as 0 and still leaves one word.
  std::vector<SANE_Word> words(size_t(std::max(option.Size, 0)) / sizeof(SANE_Word) + 1);
  void* value = words.data();
  if (option.Kind == TScannerOption::Button) {
    value = nullptr;
  } else if (option.Kind == TScannerOption::String) {
    // The text is cut to the option's room, its end included.
    char* text = reinterpret_cast<char*>(words.data());
    // One byte is kept for the closing null: a size of 8 takes at most 7 characters.
    const size_t room = option.Size > 0 ? size_t(option.Size) - 1 : 0;
    std::memcpy(text, option.Text.data(), std::min(option.Text.size(), room));
  } else {
    const bool fixed = option.Kind == TScannerOption::Fixed;
    // Values beyond the buffer are dropped, and words without a value stay 0.
    for (size_t i = 0; i < option.Values.size() && i < words.size(); ++i) words[i] = ToWord(option.Values[i], fixed);
  }
  SANE_Int info = 0;
  const SANE_Status status = FLibrary.Symbol<TControlOption>("sane_control_option")(
      FHandle, option.Number, SANE_ACTION_SET_VALUE, value, &info);
  if (status != SANE_STATUS_GOOD) FLibrary.Raise(status, "The setting \"" + option.Title + "\" was refused");
}

QImage TSaneDevice::AcquirePage(const std::function<void()>& betweenChunks) {
  SANE_Handle device = FHandle;
  // Looked up before sane_start, so a library lacking it throws before the scanner begins to move.
  const auto cancel = FLibrary.Symbol<TCancel>("sane_cancel");
  // The device is ready for its next page however this one ends.
  struct TScanGuard {
    SANE_Handle Device;
    TCancel Cancel;
    ~TScanGuard() { Cancel(Device); }
  } guard{device, cancel};
  SANE_Status status = FLibrary.Symbol<TStart>("sane_start")(device);
  if (status != SANE_STATUS_GOOD) FLibrary.Raise(status, "The scan could not start");
  SANE_Parameters parameters{};
  // Asked after sane_start because SANE promises exact parameters only then; earlier ones are
  // estimates.
  status = FLibrary.Symbol<TGetParameters>("sane_get_parameters")(device, &parameters);
  if (status != SANE_STATUS_GOOD) FLibrary.Raise(status, "The scan's size could not be read");
  const auto read = FLibrary.Symbol<TRead>("sane_read");
  std::vector<uchar> bytes;
  // An unknown height skips the reservation and the buffer simply grows. Widening before the
  // multiplication keeps large pages from overflowing int.
  if (parameters.lines > 0 && parameters.bytes_per_line > 0)
    bytes.reserve(size_t(parameters.lines) * size_t(parameters.bytes_per_line));
  std::vector<SANE_Byte> chunk(kChunk);
  for (;;) {
    SANE_Int length = 0;
    status = read(device, chunk.data(), kChunk, &length);
    // End of file is the normal end of a page; other statuses that are not good throw, and the
    // guard still cancels.
    if (status == SANE_STATUS_EOF) break;
    if (status != SANE_STATUS_GOOD) FLibrary.Raise(status, "The scan could not be read");
    // Blocks need not end at a line's end, so the bytes are joined first and divided into lines
    // only in PageImage.
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + length);
    if (betweenChunks) betweenChunks();
  }
  return PageImage(parameters, bytes);
}
