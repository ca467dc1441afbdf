#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// One scanner as SANE lists it: the device name that opens it and the model
// shown to the user.
struct TScannerDevice {
  std::string Name;
  std::string Model;
};

// A SANE call that answered a status other than good; Status is SANE's number.
class ESaneError : public std::runtime_error {
 public:
  ESaneError(int status, const std::string& message) : std::runtime_error(message), Status(status) {}
  int Status;
};

// SANE's "device busy" status: the scanner is warming up or in use.
inline constexpr int SaneStatusDeviceBusy = 3;

// One option of an open scanner as its backend describes it, with its value
// (read only while the option is active and software can read it).
struct TScannerOption {
  enum TKind { Bool, Int, Fixed, String, Button, Group };
  enum TConstraint { Unconstrained, Range, NumberList, TextList };

  int Number = 0;  // the option's position on the device
  std::string Name;
  std::string Title;
  std::string Description;
  TKind Kind = Group;
  std::string Unit;  // "dpi", "mm", "%", "pixels", "bits", "us" or empty
  bool Settable = false;
  bool Active = false;
  TConstraint Constraint = Unconstrained;
  double Minimum = 0;
  double Maximum = 0;
  double Step = 0;  // 0: any value of the range
  std::vector<double> NumberChoices;
  std::vector<std::string> TextChoices;
  int Size = 0;                // bytes of the value (a text's room with its end)
  std::vector<double> Values;  // a Bool, Int or Fixed option: one value or more
  std::string Text;            // a String option
};

class TSaneLibrary;

// One scanner opened through the library, closed when destroyed (the library
// must outlive it). Its options are set before a page is read.
class TSaneDevice {
 public:
  ~TSaneDevice();
  TSaneDevice(const TSaneDevice&) = delete;
  TSaneDevice& operator=(const TSaneDevice&) = delete;

  // Every option but the count, in the device's order, with current values.
  std::vector<TScannerOption> Options();
  // Writes Option's Values or Text (presses a button); the device may round
  // the value or change other options, so callers read the options again.
  void SetOption(const TScannerOption& option);
  // Reads one page: gray or colour of 1, 8 or 16 bits. BetweenChunks runs
  // after each block read (the caller processes events).
  QImage AcquirePage(const std::function<void()>& betweenChunks = {});

 private:
  friend class TSaneLibrary;
  TSaneDevice(TSaneLibrary& library, void* handle) : FLibrary(library), FHandle(handle) {}
  TScannerOption Describe(int number);

  TSaneLibrary& FLibrary;
  void* FHandle;
};

// The SANE library for one listing or one acquisition: loaded on request and
// unloaded (after sane_exit) when done or destroyed, so that a missing library
// is found each time.
class TSaneLibrary {
 public:
  TSaneLibrary() = default;
  ~TSaneLibrary();
  TSaneLibrary(const TSaneLibrary&) = delete;
  TSaneLibrary& operator=(const TSaneLibrary&) = delete;

  // The file loaded: "libsane.so.1" unless set otherwise.
  static std::string& LibraryName();

  // False when the library cannot be loaded or initialised.
  bool LoadLibrary();
  void UnloadLibrary();
  bool Loaded() const { return FHandle != nullptr; }

  // The scanners attached and on the network, in SANE's order.
  std::vector<TScannerDevice> Devices();
  // Opens the device by its name.
  std::unique_ptr<TSaneDevice> Open(const std::string& deviceName);
  // Opens the device and reads one page with its settings as they stand.
  QImage AcquirePage(const std::string& deviceName, const std::function<void()>& betweenChunks = {});

 private:
  friend class TSaneDevice;
  template <typename F>
  F Symbol(const char* name);
  [[noreturn]] void Raise(int status, const std::string& what);

  void* FHandle = nullptr;
};
