/*
 * Fills the storage's row-class slots with factories, so that rows of these tables and views are
 * created as the tax-rule classes. The slots for levies, reference data, bills and periods are set
 * here, and two helpers then set those of parcels and payments. Setting a slot builds no row; that
 * happens when its factory is called.
 */
#include "taxrules/rules/rowclasses/row_class_registration.h"

#include <memory>

#include "data/storage/storage.h"
#include "taxrules/rules/levies/tax.h"
#include "taxrules/rules/parcels/parcel_row_classes.h"
#include "taxrules/rules/reference/classe.h"
#include "taxrules/rules/reference/exemption_rows.h"
#include "taxrules/rules/reference/street_index.h"
#include "taxrules/rules/rowclasses/payment_row_classes.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/rules/taxperiods/tax_period.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"

namespace {

// The lambda captures nothing, so the factory stays valid after this function returns and can be
// called repeatedly.
template <class TRow>
TModelFactory TaxRulesRow() {
  return [] { return std::make_unique<TRow>(); };
}

}  // namespace

void RegisterTaxRulesRowClasses(TStorage& storage) {
  storage.ViewTaxClass = TaxRulesRow<TTax>();
  storage.ViewClasseClass = TaxRulesRow<TClasse>();
  storage.QvStreetindexClass = TaxRulesRow<TStreetIndex>();
  storage.TaxesexemptionClass = TaxRulesRow<TTblTaxesExemption>();
  storage.ExemptioncodeClass = TaxRulesRow<TTblExemptionCode>();
  storage.ExemptionallowanceClass = TaxRulesRow<TTblExemptionAllowance>();
  storage.TaxreceiptvoidreasonClass = TaxRulesRow<TTblTaxreceiptvoidreason>();
  storage.ViewTaxperiodClass = TaxRulesRow<TTaxPeriod>();
  storage.ViewTaxunitcontrolClass = TaxRulesRow<TTaxUnitControlBO>();
  storage.ViewTaxbillsDenialClass = TaxRulesRow<TQVTaxBill>();
  storage.ViewTaxesDetailClass = TaxRulesRow<TQVTaxBillDetail>();
  RegisterParcelRowClasses(storage);
  RegisterPaymentRowClasses(storage);
}
