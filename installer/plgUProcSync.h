// The programmable-object synchronizer: the catalog's procedures (step 11), functions (step 12) and triggers
// (step 8) against the database's texts, as CREATE, ALTER, DROP, ENABLE and rights statements in the phase's
// collector.
#pragma once
#include <vector>

#include "plgKontext.h"
#include "plgSberZmen.h"
#include "plgSchema.h"

//! Steps 8, 11 and 12: read the database under test and record the differences in the phase's collector.
void KrokTriggery(TKontextInstalace& k, TSberZmen& tx);
void KrokUlozeneProcedury(TKontextInstalace& k, TSberZmen& tx);
void KrokUzivatelskeFunkce(TKontextInstalace& k, TSberZmen& tx);

//! The comparisons of those steps. Procedures and functions the catalog does not know stay in the database;
//! triggers build their source list from the collector's installation context, which they need.
void KontrolujUlozeneProcedury(TSberZmen& tx, const std::vector<TObjektVDB>& databaze,
                               const std::vector<TObjektVDB>& zdroj);
void KontrolujUzivatelskeFunkce(TSberZmen& tx, const std::vector<TObjektVDB>& databaze,
                                const std::vector<TObjektVDB>& zdroj);
void KontrolujTriggers(TSberZmen& tx, const std::vector<TObjektVDB>& databaze);
