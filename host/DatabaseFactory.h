// Opens the database backend that --database names.
#pragma once
#include <memory>
#include <string>

#include "Database.h"

namespace host {

//! "sim" (empty simulated database in memory), "sim:FILE" (kept in FILE), "scripted:FILE" (a rules file).
//! Throws UsageError for an unknown kind and FileError for a file that cannot be used.
std::unique_ptr<Database> openDatabase(const std::string& spec);

}  // namespace host
