/*
 * Stands in for the preferences panel's controls with plain vectors and flags, so that rules
 * written against the control interfaces run without a window. Tests set up and inspect the public
 * fields directly, while the code under test goes through the overrides. The tree is the one with
 * real logic: it keeps its nodes in a single flat list, and adding or deleting a node renumbers
 * the parent indexes behind it. Indexes passed in are used unchecked, so callers must keep them
 * within Count.
 */
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "foundation/services/options/mem_ini_file.h"
#include "reportframework/rules/preference_controls.h"

// The report preferences panel's controls, held in memory.

class TMemoryOptions : public TQORMemIniFile {
 public:
  TMemoryOptions() = default;
  // Counts the saves instead of writing, so a test can tell whether and how often the options were
  // stored.
  void UpdateFile() override { ++Updates; }
  void LoadValues() override {}
  int Updates = 0;
};

class TFakeCombo : public IPreferenceCombo {
 public:
  void Clear() override {
    Items.clear();
    // -1 stands for no selection; adding items later does not select one.
    Index = -1;
  }
  void Add(const std::string& caption, const std::string& value) override { Items.emplace_back(caption, value); }
  int Count() const override { return static_cast<int>(Items.size()); }
  std::string Caption(int index) const override { return Items[static_cast<size_t>(index)].first; }
  std::string Value(int index) const override { return Items[static_cast<size_t>(index)].second; }
  int Selected() const override { return Index; }
  void Select(int index) override { Index = index; }

  std::vector<std::pair<std::string, std::string>> Items;
  int Index = -1;
};

// Nodes kept in tree order, each with its parent's index.
class TFakeTree : public IPreferenceTree {
 public:
  // A parent comes before its children and its whole subtree follows it without a gap; SubtreeEnd
  // relies on this. A root has a negative Parent.
  struct TNode {
    std::string Text;
    int Parent;
  };

  void Clear() override {
    Nodes.clear();
    SelectedIndex = -1;
  }
  int AddNode(int parent, const std::string& text) override {
    // A last child goes after the parent's whole subtree.
    size_t at = parent < 0 ? Nodes.size() : static_cast<size_t>(SubtreeEnd(parent));
    // Nodes from the insertion point on move up by one, so links to them must follow. With A, its
    // child B, then C with child E, adding D below A puts it at 2; C moves to 3 and E's parent
    // goes from 2 to 3.
    for (TNode& node : Nodes)
      if (node.Parent >= static_cast<int>(at)) ++node.Parent;
    Nodes.insert(Nodes.begin() + static_cast<long>(at), TNode{text, parent});
    return static_cast<int>(at);
  }
  void DeleteNode(int index) override {
    // Taken before the erase, while the parent links still match the positions.
    const int end = SubtreeEnd(index);
    Nodes.erase(Nodes.begin() + index, Nodes.begin() + end);
    // Links past the gap shrink by the number of nodes removed: deleting A and its child B from A,
    // B, C, E turns E's parent from 2 into 0.
    for (TNode& node : Nodes)
      if (node.Parent >= end) node.Parent -= end - index;
    SelectedIndex = -1;
  }
  int Count() const override { return static_cast<int>(Nodes.size()); }
  std::string Text(int index) const override { return Nodes[static_cast<size_t>(index)].Text; }
  bool HasChildren(int index) const override { return SubtreeEnd(index) > index + 1; }
  int Selected() const override { return SelectedIndex; }
  void Select(int index) override { SelectedIndex = index; }
  // Keeps a log of the calls, repeats included, rather than a state for each node.
  void Expand(int index) override { Expanded.push_back(index); }
  void CollapseAll() override { Expanded.clear(); }
  // Flat trees only, as the assigned tree is.
  void MoveSelected(int step) override {
    const int other = SelectedIndex + step;
    // Without a selection, or with a target beyond either end, nothing changes.
    if (SelectedIndex < 0 || other < 0 || other >= Count()) return;
    // Exchanges two nodes without touching parent links. A step of more than one swaps the two
    // ends and leaves those between in place.
    std::swap(Nodes[static_cast<size_t>(SelectedIndex)], Nodes[static_cast<size_t>(other)]);
    SelectedIndex = other;
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TNode& node : Nodes) texts.push_back(node.Text);
    return texts;
  }
  // The first node in tree order wins when texts repeat; -1 when none matches.
  int IndexOf(const std::string& text) const {
    for (int i = 0; i < Count(); ++i)
      if (Nodes[static_cast<size_t>(i)].Text == text) return i;
    return -1;
  }

  std::vector<TNode> Nodes;
  int SelectedIndex = -1;
  std::vector<int> Expanded;

 private:
  // One past the last node below `index`, so a leaf gives index + 1. The scan stops at the first
  // node outside the subtree.
  int SubtreeEnd(int index) const {
    int end = index + 1;
    while (end < Count() && IsBelow(end, index)) ++end;
    return end;
  }
  bool IsBelow(int node, int ancestor) const {
    // Climbs the parent links up to a root, so grandchildren count as well; a node is not below
    // itself.
    for (int parent = Nodes[static_cast<size_t>(node)].Parent; parent >= 0;
         parent = Nodes[static_cast<size_t>(parent)].Parent)
      if (parent == ancestor) return true;
    return false;
  }
};

// Checked state and visibility are independent: hiding the box keeps its check.
class TFakeCheckBox : public IPreferenceCheckBox {
 public:
  void SetChecked(bool checked) override { Checked_ = checked; }
  bool Checked() const override { return Checked_; }
  void SetVisible(bool visible) override { Visible = visible; }
  bool Checked_ = false;
  bool Visible = true;
};
