#pragma once

#include <string>

#include "ground/values/string_list.h"

// The controls of the report preferences panel as the preferences engine
// sees them, without widgets: the panel adapts its own combo boxes, trees and
// check box to these.

// A combo box of captions, each carrying a value.
class IPreferenceCombo {
 public:
  virtual ~IPreferenceCombo() = default;
  virtual void Clear() = 0;
  virtual void Add(const std::string& caption, const std::string& value) = 0;
  virtual int Count() const = 0;
  virtual std::string Caption(int index) const = 0;
  virtual std::string Value(int index) const = 0;
  // -1 when nothing is selected.
  virtual int Selected() const = 0;
  virtual void Select(int index) = 0;
};

// A tree of text nodes, each addressed by its index in tree order (a node,
// then its children, then its next sibling).
class IPreferenceTree {
 public:
  virtual ~IPreferenceTree() = default;
  virtual void Clear() = 0;
  // Adds a last child of parent (-1: a last top node) and answers its index.
  virtual int AddNode(int parent, const std::string& text) = 0;
  // Removes the node and its children.
  virtual void DeleteNode(int index) = 0;
  virtual int Count() const = 0;
  virtual std::string Text(int index) const = 0;
  virtual bool HasChildren(int index) const = 0;
  // -1 when nothing is selected.
  virtual int Selected() const = 0;
  // -1 clears the selection.
  virtual void Select(int index) = 0;
  virtual void Expand(int index) = 0;
  virtual void CollapseAll() = 0;
  // The selected node changes place with its sibling before (-1) or after
  // (+1) it, staying selected; nothing when there is no such sibling.
  virtual void MoveSelected(int step) = 0;
};

// A check box that may be hidden.
class IPreferenceCheckBox {
 public:
  virtual ~IPreferenceCheckBox() = default;
  virtual void SetChecked(bool checked) = 0;
  virtual bool Checked() const = 0;
  virtual void SetVisible(bool visible) = 0;
};

// Builds the tree from lines whose names are paths cut at "\", such as
// "Reports\Receipts\Receipt1=file": one node per part, the leaf included.
// Lines sharing a folder must follow each other.
void BuildPreferenceTree(IPreferenceTree& tree, const TStringList& lines);
