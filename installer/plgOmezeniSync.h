// The constraint synchronizer: primary and unique keys (step 5), defaults and checks (step 6), foreign keys
// (step 7) and indexes (step 9) of the definitions against the database's, recorded in the phase's collector.
#pragma once
#include <vector>

#include "plgKontext.h"
#include "plgSberZmen.h"
#include "plgSchema.h"

//! Steps 5, 6, 7 and 9: read the database under test and record the differences in the phase's collector.
void KrokKlice(TKontextInstalace& k, TSberZmen& tx);
void KrokDefaultyAChecky(TKontextInstalace& k, TSberZmen& tx);
void KrokCiziKlice(TKontextInstalace& k, TSberZmen& tx);
void KrokIndexy(TKontextInstalace& k, TSberZmen& tx);

//! The comparisons of those steps with the reader's database lists. Objects that a column's change in the
//! same phase drops and creates again are left alone; nothing happens without the installation's context.
void KontrolujOmezeni_PK_UQ(TSberZmen& tx, const std::vector<TPomConstraint>& databaze);
void KontrolujDefaultyChecky(TSberZmen& tx, const std::vector<TPomConstraint>& databaze);
void KontrolujOmezeni_FK(TSberZmen& tx, const std::vector<TPomConstraintFK>& databaze);
void KontrolujIndex(TSberZmen& tx, const std::vector<TIndexKontrola>& databaze);
