#pragma once

class TPropTable;

// The root of every class whose properties can be read and written by name
// (row models, business objects). A class publishes its properties through
// the table its PropTable() returns.
class TPersistent {
 public:
  virtual ~TPersistent() = default;
  // The class's property table; the base has no properties.
  virtual const TPropTable& PropTable() const;
};
