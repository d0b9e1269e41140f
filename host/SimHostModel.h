// The host's data model the warehouse features work on: the host's document, stock, batch, inventory,
// production, location and print-form tables, the two code lists named by GUID, and the host procedures the
// plug-in's procedures and batches call, each with the smallest behaviour the plug-in relies on.
#pragma once
#include <string>
#include <vector>

namespace host {

//! The batches that add the model to a database that holds the host tables every fresh simulated database
//! has (SimDatabase.cpp); each is one batch, a procedure a batch of its own.
const std::vector<std::string>& simHostModelBatches();

}  // namespace host
