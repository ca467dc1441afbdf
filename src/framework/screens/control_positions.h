#pragma once

#include <memory>
#include <string>
#include <vector>

class QWidget;

struct TQorControlPosition {
  std::string Name;  // upper case
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// The positions of a container's controls, recorded once so that a screen
// can restore or shift them when it rearranges a page.
class TQorControlPositions {
 public:
  // Appends the control's upper-cased name and geometry as they stand.
  void Add(const QWidget* control);
  // Records the container and then every control inside it, in child order.
  void Execute(const QWidget* container);
  int GetControlCount() const { return static_cast<int>(FPositions.size()); }
  // nullptr outside the list.
  const TQorControlPosition* GetControls(int index) const;
  // The first record of that name (case and surrounding blanks ignored);
  // raises "Control Position <name> not found" when there is none.
  const TQorControlPosition& GetControlByName(const std::string& name) const;
  const TQorControlPosition* GetFindControl(const std::string& name) const;

 private:
  std::vector<TQorControlPosition> FPositions;
};

// The blank date, December 30 1899: the date value 0.
class TQorBlankDate {
 public:
  unsigned short Day = 30;
  unsigned short Month = 12;
  unsigned short Year = 1899;
  double EncodeTheDate() const;
  double GetBlankDateAsDate() const { return EncodeTheDate(); }
};

const TQorBlankDate& QorBlankDate();
