#pragma once

#include <QImage>
#include <functional>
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
  // Opens the device and reads one page: gray or colour of 1, 8 or 16 bits.
  // BetweenChunks runs after each block read (the caller processes events).
  QImage AcquirePage(const std::string& deviceName, const std::function<void()>& betweenChunks = {});

 private:
  template <typename F>
  F Symbol(const char* name);
  [[noreturn]] void Raise(int status, const std::string& what);

  void* FHandle = nullptr;
};
