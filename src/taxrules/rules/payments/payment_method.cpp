/*
 * Gives payment methods their meaning from reserved codes, finds default methods, validates an
 * edited row and keeps one cached list for the program. The cache calls FetchTable through the
 * loader's hooks, which reads all rows in code order, and gPaymentMethods() hands out the current
 * list. The default lookups walk that list in order, so when several rows match, the list order
 * decides which id is returned.
 */
#include "taxrules/rules/payments/payment_method.h"

#include <memory>

#include "foundation/services/observers/cached_models_registry.h"
#include "ground/values/qor_strings_flags.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/text_basics.h"
#include "data/models/rows/paymentmethods.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/reference/classe.h"

namespace {

bool MethodIsCashDrawer(const TTblPaymentMethod& method) {
  return method.GetCashdrawer();
}
bool MethodIsPILT(const TTblPaymentMethod& method) {
  return method.GetPaymentmethodcode() == "ZPLT";
}
bool MethodIsEscrow(const TTblPaymentMethod& method) {
  return method.GetPaymentmethodcode() == "EPAY";
}

// The hooks call gCachedPaymentMethods() only when they run, not while the loader is built. The
// loader is created inside the constructor that initialises that function's static, and entering
// the function again at that point would be undefined behaviour.
TCachedTableLoader PaymentMethodsLoader() {
  TCachedTableLoader loader;
  loader.FetchTable = [] { return static_cast<TCustomModels*>(gCachedPaymentMethods().FetchTable()); };
  loader.NewRows = [] { return std::make_unique<TTblPaymentMethods>(); };
  loader.ClearSpecificModel = [](TCustomModels* fetched) { RequiredStorage().ClearSpecificModel(fetched); };
  return loader;
}

}  // namespace

const TPropTable& TTblPaymentMethod::PropTable() const {
  using T = TTblPaymentMethod;
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::Boolean, &T::GetCashdrawer, &T::SetCashdrawer>("Cashdrawer"),
      MakeProp<TPropKind::Boolean, &T::GetPayAsPIF, nullptr>("PayAsPIF"),
      MakeProp<TPropKind::Boolean, &T::GetSettlementAdj, nullptr>("SettlementAdj"),
      MakeProp<TPropKind::Boolean, &T::GetPILTPIF, nullptr>("PILTPIF"),
      MakeProp<TPropKind::Boolean, &T::GetNPHPPIF, nullptr>("NPHPPIF"),
      MakeProp<TPropKind::Boolean, &T::GetWGCleanUpMethod, nullptr>("WGCleanUpMethod"),
      MakeProp<TPropKind::String, &T::GetPaymentMethodCodeAndDesc, nullptr>("PaymentMethodCodeAndDesc"),
  };
  static const TPropTable table("TTblPaymentMethod", &TCustomPaymentmethod::PropTable(), properties);
  return table;
}

bool TTblPaymentMethod::GetCashdrawer() const {
  return StrYNToBoolean(GetCashdraweryn());
}
void TTblPaymentMethod::SetCashdrawer(bool value) {
  SetCashdraweryn(value ? "Y" : "N");
}

// Overlaps with the narrower tests below: a "ZPLT" method answers true here and in GetPILTPIF(), a
// "ZNPH" method here and in GetNPHPPIF(). Pay entries use this answer to treat a shortfall as a
// write-off.
bool TTblPaymentMethod::GetPayAsPIF() const {
  const std::string code = GetPaymentmethodcode();
  return code == "ZPIF" || code == "ZPLT" || code == "ZNPH";
}
bool TTblPaymentMethod::GetSettlementAdj() const {
  return GetPaymentmethodcode() == "ZSET";
}
bool TTblPaymentMethod::GetPILTPIF() const {
  return GetPaymentmethodcode() == "ZPLT";
}
bool TTblPaymentMethod::GetNPHPPIF() const {
  return GetPaymentmethodcode() == "ZNPH";
}
// Not the same set as GetPayAsPIF(): "ZSET" counts here, while "ZPLT" and "ZNPH" do not.
bool TTblPaymentMethod::GetWGCleanUpMethod() const {
  const std::string code = GetPaymentmethodcode();
  return code == "ZPIF" || code == "ZSET";
}

std::string TTblPaymentMethod::GetPaymentMethodCodeAndDesc() const {
  // A four-character code such as "ZPIF" with " - " fills the 7 characters exactly, which leaves
  // 15 of the 22 for the description.
  return CodeAndDescription(GetPaymentmethodcode(), " - ", GetPaymentmethoddesc(), 7, 22);
}

// The inherent flag and the payment category keep their values. The cash-drawer column becomes
// "N", not an empty text.
void TTblPaymentMethod::Clear() {
  SetPaymentmethodcode("");
  SetPaymentmethoddesc("");
  SetPaymentmethodid(0);
  SetCashdrawer(false);
}

TTblPaymentMethods::TTblPaymentMethods() : TPaymentmethods(RowClass<TTblPaymentMethod>()) {}

TTblPaymentMethod* TTblPaymentMethods::GetItem(int index) const {
  // The cast holds because the constructor names TTblPaymentMethod as the row class; rows of
  // another class must not be put in this list.
  return static_cast<TTblPaymentMethod*>(TPaymentmethods::GetItem(index));
}

TTblPaymentMethod* TTblPaymentMethods::FindMethodID(int32_t methodID) const {
  for (int i = Count() - 1; i >= 0; --i)
    if (GetItem(i)->GetPaymentmethodid() == methodID) return GetItem(i);
  return nullptr;
}

bool TTblPaymentMethods::CheckExists(const TCustomPaymentmethod& method) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->GetPaymentmethodcode() == method.GetPaymentmethodcode()) return true;
  return false;
}

// Returns the id of the first row that passes the test. The -1 means that no row matched, so
// callers must check for it before using the result as an id.
int32_t TTblPaymentMethods::FirstMethodID(bool (*matches)(const TTblPaymentMethod&)) const {
  for (int i = 0; i < Count(); ++i)
    if (matches(*GetItem(i))) return GetItem(i)->GetPaymentmethodid();
  return -1;
}

int32_t TTblPaymentMethods::GetDefaultCashDrawerMethodID() const {
  return FirstMethodID(MethodIsCashDrawer);
}
int32_t TTblPaymentMethods::GetDefaultPILTMethodID() const {
  return FirstMethodID(MethodIsPILT);
}
int32_t TTblPaymentMethods::GetDefaultEscrowMethodID() const {
  return FirstMethodID(MethodIsEscrow);
}

TTblPaymentMethodBusinessRules::TTblPaymentMethodBusinessRules(TTblPaymentMethod* method)
    : TQORBusinessRulesWithPublisher(method), FMethod(method) {
  // A null method is accepted here, but Validate() reads the row and needs one.
  if (FMethod) FMethod->SetModelReadOnly(true);
}

void TTblPaymentMethodBusinessRules::Validate() {
  // Starts from an empty list, so that validating again does not repeat earlier messages.
  GetValidateErrors().Clear();
  // Only a new row is compared with the collection: an existing row would find its own code there
  // and be reported as a duplicate. For the same reason a new row must not be added to the
  // collection before it is validated.
  if (FParentCollection && EditState == esNew)
    BRCheck(!FParentCollection->CheckExists(*FMethod),
            "paymentmethodcode=Method Code '" + FMethod->GetPaymentmethodcode() + "' already exists");
  BRCheck(!Trim(FMethod->GetPaymentmethodcode()).empty(), "paymentmethodcode=Method Code may not be blank");
  BRCheck(!Trim(FMethod->GetPaymentmethoddesc()).empty(), "paymentmethoddesc=Method Description may not be blank");
}

TCachedPaymentMethods::TCachedPaymentMethods() : TCachedCustomModel("vns_chg_paym", PaymentMethodsLoader()) {}

// Read afresh, past the storage's table cache, which keeps rows as first
// read: the list must show what other connections changed.
TTblPaymentMethods* TCachedPaymentMethods::FetchTable() {
  TStorage& storage = RequiredStorage();
  // The storage's model heap owns the list, so callers borrow the pointer and must not delete it.
  TTblPaymentMethods* rows = storage.ModelHeap().Keep(std::make_unique<TTblPaymentMethods>());
  auto query = storage.GetNewQuery();
  query->SetSql(
      "select PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, CASHDRAWERYN, INHERENTYN, "
      "PAYMENTCATEGORYID from PAYMENTMETHODS order by PAYMENTMETHODCODE");
  for (query->Execute(); !query->Eof(); query->Next()) {
    auto* row = static_cast<TTblPaymentMethod*>(rows->Add());
    row->SetPaymentmethodid(query->FieldByName("PAYMENTMETHODID").AsInteger());
    row->SetPaymentmethodcode(query->FieldByName("PAYMENTMETHODCODE").AsString());
    row->SetPaymentmethoddesc(query->FieldByName("PAYMENTMETHODDESC").AsString());
    row->SetCashdraweryn(query->FieldByName("CASHDRAWERYN").AsString());
    row->SetInherentyn(query->FieldByName("INHERENTYN").AsString());
    row->SetPaymentcategoryid(query->FieldByName("PAYMENTCATEGORYID").AsInteger());
  }
  query->Close();
  return rows;
}

TCachedPaymentMethods& gCachedPaymentMethods() {
  // The static reference makes registration happen once, on the first call; the registry receives
  // the object itself.
  static TCachedPaymentMethods& instance = RegisterCachedModel(std::make_unique<TCachedPaymentMethods>());
  return instance;
}

TTblPaymentMethods* gPaymentMethods() {
  // The cast is valid because both loader hooks, FetchTable and NewRows, produce a
  // TTblPaymentMethods.
  return static_cast<TTblPaymentMethods*>(gCachedPaymentMethods().GetDataSet());
}

namespace {
// Registered when the program starts, so that its event joins the database events.
[[maybe_unused]] TCachedPaymentMethods& PaymentMethodsAtStartUp = gCachedPaymentMethods();
}  // namespace
