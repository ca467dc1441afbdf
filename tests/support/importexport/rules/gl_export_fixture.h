#pragma once

#include <string>

class TStorage;
namespace db {
class Database;
}

// The worked example's bill with ledger accounts on its control row and
// levies, and three receipts posted through the payment procedures in this
// order: Ex 1 (E0001041, paid in full 02/10/2025), its void (E0001042,
// accounting date 02/12/2025) and Ex 4 (E0001043, 500.00 on 02/20/2025).
void AddGLWorkedReceipts(TStorage& storage, db::Database& database);

// GLTrans.CSV of those receipts for journal 3/2025/77 dated 02/28/2025,
// made by hand from the posting rule.
std::string ExpectedGLTrans();
