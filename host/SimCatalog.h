// The system-catalog queries of the schema reader, answered from the simulated database's state in the
// forms the server gives (systypes names, prec/xprec/scale, flags, texts in rows of 4000 characters).
#pragma once
#include <optional>
#include <string>

#include "Database.h"
#include "SimModel.h"

namespace host {

//! The answer to `sql` when it is one of the catalog queries (matched token by token, the table-name list
//! and the patterns taken from where the placeholders stand); none for any other batch.
std::optional<BatchResult> answerCatalogQuery(const std::string& sql, const SimSchema& db);

}  // namespace host
