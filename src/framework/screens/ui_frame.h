#pragma once

#include <QFrame>
#include <memory>

#include "framework/screens/binder_forwarding.h"

class QLabel;
class QTableView;
class TStringList;

// The base of every frame; the property qorContainer lets the binder and the
// enabler treat it as a container of controls.
class TQORFrame : public QFrame {
 public:
  explicit TQORFrame(QWidget* parent = nullptr);
};

// A frame with its own binder, made on first use from the controls the frame
// holds at that moment. Its edits hand their values to the rules when the
// focus leaves them.
class TQORUIFrame : public TQORFrame, public TQORBinderForwarding {
 public:
  explicit TQORUIFrame(QWidget* parent = nullptr);
  ~TQORUIFrame() override;

  // The focused row of a grid bound to a collection checks itself; its
  // messages raise.
  virtual void ValidateGridRowBeforePost(QTableView* grid);
  // Binds every mapped control inside container, grids left out.
  virtual void BindContainerAndValidate(QWidget* container);
  // Raises EValidationException with the messages as its text.
  [[noreturn]] virtual void DoRaiseException(const TStringList& messages);
};

// The header of parcel screens: "Parcel Number:" and the parcel number of
// the bound data (parcelnbr).
class TVNSHeaderParcelNumberFrame : public TQORUIFrame {
 public:
  explicit TVNSHeaderParcelNumberFrame(QWidget* parent = nullptr);
  QLabel* lblParcelNbrCaption;
  QLabel* lblParcelNbr;
};
