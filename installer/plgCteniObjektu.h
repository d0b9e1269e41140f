// Programmable objects on both sides of the comparison: the catalog's procedures, functions and triggers
// (source lists) and their texts as the database holds them (readers), keyed by the names read out of the
// texts.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "plgKontext.h"
#include "plgSchema.h"

//! A name read out of an object's text.
struct TJmenoObjektu {
  //! The key: upper case, without square brackets, "DBO." in front when the text names no owner.
  std::string Klic;
  //! Where "dbo." goes into the text (lines counted with one character per line break); npos when the owner
  //! is given.
  std::size_t Pozice = std::string::npos;
};

//! The text split at CR LF, CR or LF.
std::vector<std::string> RozdelNaRadky(const std::string& text);
//! The lines joined with CR LF.
std::string SpojRadky(const std::vector<std::string>& radky);
//! The text from the first "CREATE" (exact case) on; the whole text when there is none.
std::string OdCreate(const std::string& text);
//! Equal texts: joined with CR LF, trailing line breaks and blanks dropped, then compared exactly.
bool TextyShodne(const std::vector<std::string>& a, const std::vector<std::string>& b);

//! The procedure's name after "PROC"; an empty key when the text names none.
TJmenoObjektu JmenoUlozeneProcedury(const std::vector<std::string>& radky);
//! The function's name after "FUNCTION", up to "("; an empty key when the text names none.
TJmenoObjektu JmenoUzivatelskeFunkce(const std::vector<std::string>& radky);
//! The trigger's name after "TRIGGER" as written, without square brackets and without a leading "dbo.".
std::string JmenoTriggeru(const std::vector<std::string>& radky);
//! The table after " ON " as written, without square brackets (an owner stays).
std::string TabulkaTriggeru(const std::vector<std::string>& radky);
//! The trigger's key: table and trigger name joined, upper case.
std::string KlicTriggeru(const std::vector<std::string>& radky);
//! Puts "dbo." into the lines at a position of TJmenoObjektu.
void VlozVlastnika(std::vector<std::string>& radky, std::size_t pozice);

//! The catalog's procedures and functions of the database under test that apply to the legislation, keyed,
//! name-checked and with "dbo." put in where the text names no owner.
std::vector<TObjektVDB> ZdrojUlozenychProcedur(const TKontextInstalace& k);
std::vector<TObjektVDB> ZdrojUzivatelskychFunkci(const TKontextInstalace& k);
//! The triggers of the installable tables (FSLTabs) and, in the current database, the external triggers.
std::vector<TObjektVDB> ZdrojTriggeru(const TKontextInstalace& k);

//! The database texts of the source list's procedures or functions, each with whether PUBLIC holds its
//! grant; no query for an empty source list, no rights query when none of them exists.
std::vector<TObjektVDB> CtiUlozeneProcedury(const TKontextInstalace& k, const std::vector<TObjektVDB>& zdroj);
std::vector<TObjektVDB> CtiUzivatelskeFunkce(const TKontextInstalace& k,
                                             const std::vector<TObjektVDB>& zdroj);
//! The triggers of the installable tables (without their "et_" triggers) and the catalog's external triggers
//! on host tables, each with its disabled flag.
std::vector<TObjektVDB> CtiTriggery(const TKontextInstalace& k);
