#pragma once

#include <memory>
#include <vector>

// What the finders hand out (collections, results, result sets), owned here
// until the current heap is cleared or popped. PushModels starts a new heap
// for a nested piece of work; PopModels frees it and makes the saved one
// current again.
class TModelHeap {
 public:
  TModelHeap() = default;
  ~TModelHeap();
  TModelHeap(const TModelHeap&) = delete;
  TModelHeap& operator=(const TModelHeap&) = delete;

  // Takes ownership and answers the object, now on the current heap.
  template <class T>
  T* Keep(std::unique_ptr<T> object) {
    T* kept = object.get();
    current_.push_back(std::shared_ptr<void>(std::move(object)));
    return kept;
  }

  // Frees everything on the current heap, newest first.
  void Clear();
  // Frees one object of the current heap; false (nothing freed) when it is
  // not there.
  bool Release(const void* object);
  // Hands one object of the current heap over to the caller, who keeps it
  // alive past Clear and Pop; empty when it is not there.
  std::shared_ptr<void> Take(const void* object);
  bool Holds(const void* object) const;
  int Count() const { return static_cast<int>(current_.size()); }

  void Push();
  // Raises EAssertionFailed "Attempt to pop empty model heaps stack" when no
  // heap was pushed.
  void Pop();
  // Frees the current heap and every saved one (the storage closes).
  void ClearAll();

 private:
  using Heap = std::vector<std::shared_ptr<void>>;
  static void Empty(Heap& heap);

  Heap current_;
  std::vector<Heap> saved_;
};
