// The warehouse plug-in's stored procedures as installable T-SQL texts, in the order of their creation.
#pragma once
#include <string>
#include <vector>

//! One stored procedure of the warehouse plug-in as the procedure catalog will hold it.
struct TVorkanUProc {
  std::string Jmeno;  //!< the procedure's name with its owner, e.g. "dbo.duv_napocetPozadPreskl"
  std::string Text;   //!< the whole text, beginning "CREATE PROCEDURE "; lines separated by a single "\r"
};

//! The ten procedures (catalog indexes 1 to 10 in this order); the texts are built once, on first use.
const std::vector<TVorkanUProc>& VorkanUlozeneProcedury();
