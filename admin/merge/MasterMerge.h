#pragma once
// The master steps of a merge: each adds the source company's rows of one
// master table whose name the open company lacks, under new keys, with every
// reference translated by name; rows found are left as they are. Each runs as
// a savepoint of the run's transaction on the master file and writes its
// count line.
#include <string_view>
#include <vector>

#include "admin/merge/MergeRun.h"

namespace merge {

// The master steps in the order of the run, by their operation names:
// MrgCountry, MrgState, MrgCity, MrgActGrp, ImpAccounts, MrgTerm, MrgUnit,
// MrgPrdFld, ImpProducts, ImpLocation, MrgStore, MrgGodown, MrgCngeeCat,
// MrgNatRmv, MrgPack, MrgSpFld, MrgLinkDef.
const std::vector<std::string_view>& MasterSteps();
// Runs one step by name (MrgCost too, which the run never calls).
void RunMasterStep(MergeRun& run, std::string_view op);
// Every step of MasterSteps in order, then the empty log line.
void MergeMasters(MergeRun& run);

void ImpAccounts(MergeRun& run);
void ImpProducts(MergeRun& run);
// Products as ImpProducts, without their PrdSpec text (the import's step).
void ImpProductsWithout(MergeRun& run, bool withSpec);
void MrgCost(MergeRun& run);

// The product step's lookups: the open company's key, found or added by the
// source row's name; 0 for a source key of 0 or less, for a part outside 1 to
// 5, and for a source key naming no row (nothing is added then).
long MapPrdGrpMn(MergeRun& run, long srcId);
long MapPrdGrp(MergeRun& run, long srcId);
long MapPrdPart(MergeRun& run, long srcId, int part);

// The code rule: the source code unless the open company already uses it, cut.
std::string FreeCode(MergeRun& run, std::string_view table, std::string_view key, std::string_view codeColumn,
                     std::string_view companyColumn, std::string_view code);

}  // namespace merge
