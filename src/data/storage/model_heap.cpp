/*
 * Keeps objects of any type alive on a current heap, with a stack of saved heaps under it.
 * Release, Take and Holds search the current heap only, so an object kept before Push is out of
 * their reach until the matching Pop.
 */
#include "data/storage/model_heap.h"

#include <algorithm>

#include "ground/values/assertion_failed.h"

TModelHeap::~TModelHeap() {
  ClearAll();
}

void TModelHeap::ClearAll() {
  Empty(current_);
  while (!saved_.empty()) {
    Empty(saved_.back());
    saved_.pop_back();
  }
}

// Pops from the back because the order in which vector::clear destroys elements is not specified.
void TModelHeap::Empty(Heap& heap) {
  while (!heap.empty()) heap.pop_back();
}

void TModelHeap::Clear() {
  Empty(current_);
}

bool TModelHeap::Release(const void* object) {
  auto found = std::find_if(current_.begin(), current_.end(),
                            [object](const std::shared_ptr<void>& kept) { return kept.get() == object; });
  if (found == current_.end()) return false;
  current_.erase(found);
  return true;
}

std::shared_ptr<void> TModelHeap::Take(const void* object) {
  auto found = std::find_if(current_.begin(), current_.end(),
                            [object](const std::shared_ptr<void>& kept) { return kept.get() == object; });
  if (found == current_.end()) return nullptr;
  // The owner is moved out first, since erasing it in place would free the object.
  std::shared_ptr<void> taken = std::move(*found);
  current_.erase(found);
  return taken;
}

bool TModelHeap::Holds(const void* object) const {
  return std::any_of(current_.begin(), current_.end(),
                     [object](const std::shared_ptr<void>& kept) { return kept.get() == object; });
}

void TModelHeap::Push() {
  saved_.push_back(std::move(current_));
  current_.clear();
}

void TModelHeap::Pop() {
  if (saved_.empty()) throw EAssertionFailed("Attempt to pop empty model heaps stack");
  // The nested objects are freed before the saved heap takes their place.
  Empty(current_);
  current_ = std::move(saved_.back());
  saved_.pop_back();
}
