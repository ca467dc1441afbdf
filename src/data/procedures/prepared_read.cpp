/*
 * Borrows one statement for the length of a read and gives it back in the destructor, even when
 * the read throws. Values are set through Param before Run.
 */
#include "data/procedures/prepared_read.h"

#include "ground/db/statement.h"
#include "data/procedures/prepared_call_cache.h"

// lender_ is declared before statement_, so it already exists when Borrow writes to it.
TPreparedRead::TPreparedRead(TStorageCore& storage, const std::string& sql)
    : statement_(TPreparedCallCache::Borrow(storage, sql, lender_)) {}

TPreparedRead::~TPreparedRead() {
  TPreparedCallCache::Return(lender_, std::move(statement_));
}

db::Param& TPreparedRead::Param(std::string_view name) {
  return statement_->ParamByName(name);
}

void TPreparedRead::Run() {
  statement_->Execute();
}

bool TPreparedRead::HasRow() const {
  return !statement_->Eof();
}

void TPreparedRead::Next() {
  statement_->Next();
}

const db::Field& TPreparedRead::Field(size_t index) const {
  return statement_->Fields(index);
}
