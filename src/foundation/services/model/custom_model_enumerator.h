#pragma once

// Base of the generated table and view readers.
class TCustomModelEnumerator {
 public:
  virtual ~TCustomModelEnumerator() = default;

  // True while a row was read.
  virtual bool MoveNext() = 0;
  virtual void Reset() = 0;
};
