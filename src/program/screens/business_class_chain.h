#pragma once

class TStorage;

// The chain of routines that write the business classes of the tax rules
// into the storage's row-class slots, so that every row the storage makes
// for those tables and views is a business object. Each registering unit
// joins once per process and runs its predecessor before writing its own
// slots, so a later unit wins a slot written by an earlier one.
using TRegisterDAOClasses = void (*)(TStorage& storage);

// Runs the chain's head with the storage; nothing while no unit has joined.
// Called before the storage opens, at every open.
void AssignVNSClasses(TStorage& storage);

// Makes the routine the chain's head and answers the former head, which
// the routine must run first.
TRegisterDAOClasses JoinDAOClassChain(TRegisterDAOClasses routine);

// The slots of the suite's list and import rows, after the predecessor's.
void JXRegisterDAOClasses(TStorage& storage);
// The slots of the parcel, parcel-note, tax-bill, tax-period and code-table rows, after
// the predecessor's.
void VNSMainRegisterDAOClasses(TStorage& storage);

// Joins JXRegisterDAOClasses, then VNSMainRegisterDAOClasses; only the first
// call of the process does anything. The chain never shrinks.
void JoinProgramDAOClasses();

// The head of the chain; null until a unit joins.
TRegisterDAOClasses DAOClassChainHead();
