// The names of SQL Server releases.
#pragma once
#include <string>

//! "MS SQL Server ..." named after the highest release the packed version reaches.
std::string NazevVerzeServeru(long long verze);
