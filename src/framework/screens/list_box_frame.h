#pragma once

#include <functional>
#include <memory>

#include "framework/screens/ui_frame.h"

class QListWidget;
class TQorSetControlColors;

// A borderless list of links: owner-drawn items 20 pixels high in navy Arial,
// underlined by default; the item under the mouse is drawn bold with the hand
// cursor. A click, or Enter on the current item, runs OnItemClick with the
// item's row; disabled items run nothing.
class TQORListBoxFrame : public TQORFrame {
 public:
  explicit TQORListBoxFrame(QWidget* parent = nullptr);
  ~TQORListBoxFrame() override;

  bool GetUnderline() const { return FUnderline; }
  void SetUnderline(bool underline);
  // Selected items filled with the colour map's highlight; off: the list's colour.
  bool GetHighlightSelection() const { return FHighlightSelection; }
  void SetHighlightSelection(bool highlight);
  // The row under the mouse; -1 when none.
  int HotItem() const { return FHotItem; }
  TQorSetControlColors& Colors() { return *FColors; }
  const TQorSetControlColors& Colors() const { return *FColors; }

  std::function<void(int row)> OnItemClick;

  QListWidget* lbItems;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class TItemDelegate;
  void SetHotItem(int row);
  void ItemClick(int row);

  std::unique_ptr<TQorSetControlColors> FColors;
  bool FUnderline = true;
  bool FHighlightSelection = false;
  int FHotItem = -1;
};
