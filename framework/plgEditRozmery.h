// The record editor's window-size memory in the host table TabVelikostEditOkna: the key of an editor and
// the statements that read, write and delete its row.
#pragma once
#include <optional>
#include <string>

//! Position, size and maximized state of an editor window.
struct TRozmeryOkna {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Maximized = false;
  bool operator==(const TRozmeryOkna&) const = default;
};

//! The form's class name followed by the browse's name, cut to 100 characters, as an N'...' literal.
std::string KlicProRozmeryOkna(const std::string& jmenoTridy, const std::string& prehled);
//! Reads the remembered row of the user's editor.
std::string SqlNactiRozmery(const std::string& klic);
//! Writes the row (updated or inserted); a maximized window stores NULL for the four numbers.
std::string SqlZapisRozmery(const std::string& klic, const TRozmeryOkna& r);
//! Deletes the row.
std::string SqlSmazRozmery(const std::string& klic);
//! What the editor runs when it is destroyed: the write when the window differs from its original and
//! from the remembered size, the delete when it is back at its original and a row had been read, else "".
std::string SqlRozmeryPriZruseni(const std::string& klic, const TRozmeryOkna& aktualni,
                                 const TRozmeryOkna& original, const std::optional<TRozmeryOkna>& nactene);
