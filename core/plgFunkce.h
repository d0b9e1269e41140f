// Small common functions: choice of values, SQL literals for texts and date-times, rounding, the Czech
// message dialog, states of edit controls, and three SQL helpers that run through the host.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "com/Variant.h"
#include "plgOrbeno.h"

class QProgressBar;
class QWidget;

//! Kind of a message dialog; its caption ends with the kind's Czech word.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
//! Buttons of a message dialog, combined with "|".
enum TMsgDlgBtn : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbAbort = 16, mbRetry = 32, mbIgnore = 64 };
using TMsgDlgButtons = unsigned;
//! The modal result of a dialog.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

//! A date-time taken apart; `RozlozDatumCas` rounds to whole milliseconds.
struct TDatumCas {
  int Rok = 1899, Mesic = 12, Den = 30, Hodina = 0, Minuta = 0, Sekunda = 0, Milisekunda = 0;
};
//! Splits a date-time (days since 1899-12-30, the time as the fraction) into its parts.
TDatumCas RozlozDatumCas(com::DateTime d);
//! The date-time of the given parts.
com::DateTime SlozDatumCas(const TDatumCas& d);

//! `ano` when the condition holds, else `ne`.
Variant IfThenVar(bool podminka, const Variant& ano, const Variant& ne);
//! `ano` when the condition holds, else `ne`.
std::string IfThenStr(bool podminka, const std::string& ano, const std::string& ne);
//! The replacement when the value is Null or Empty, else the value.
Variant NvlVar(const Variant& hodnota, const Variant& nahrada);
//! `pocet` copies of the character; empty for a count of 0 or less.
std::string DupeChar(int pocet, char32_t znak);
//! Every "\r\n", then every remaining "\r", replaced by `nahrada`.
std::string ReplaceLineBreaks(const std::string& text, const std::string& nahrada);
//! The Unicode literal N'...' with inner single quotes doubled.
std::string SqlNStr(std::string_view text);
//! "NULL" when the text is only blanks, else `SqlNStr` of the untrimmed text.
std::string SqlNStrOrNull(std::string_view text);
//! "yyyymmdd hh:nn:ss".
std::string SqlDateTimeText(com::DateTime d);
//! `SqlDateTimeText` in single quotes.
std::string SqlDateTimeQuoted(com::DateTime d);
//! Rounded half away from zero to `desetin` decimals, or truncated toward zero with `oriznout`.
double RoundToDecimals(double hodnota, int desetin, bool oriznout = false);
//! prvni + oddelovac + druhy when both are non-blank, else prvni + druhy.
std::string JoinNonEmpty(const std::string& prvni, const std::string& druhy, const std::string& oddelovac);
//! A modal message box with Czech caption and button texts; returns the TModalResult of the button.
int ShowMessageDialog(const std::string& zprava, TMsgDlgType typ, TMsgDlgButtons tlacitka);
//! Read-only for edits (with the read-only colour), disabled for buttons, date pickers and the rest.
void SetControlReadOnly(QWidget* control, bool readOnly);
//! Moves the bar to the position (clamped) so that it is drawn at once.
void SetProgressPosition(QProgressBar* bar, int pozice);
//! Repaints every visible top-level window of the application.
void RepaintAllForms();
//! True when the table or view has a row (satisfying the condition, when it is not blank).
bool RecordExists(const TOrbeno& H, const std::string& nazev, const std::string& podminka);
//! Creates or empties the temporary table (column ID) and inserts the IDs of the comma-separated list.
void FillIdTempTable(const TOrbeno& H, const std::string& idcka, const std::string& tabulka);
//! The marked rows' IDs as "1,2,3"; without marked rows the current row's ID ("0" for none).
std::string GetMarkedIds(const TOrbeno& H);

//! The IDs of a comma-separated list of whole numbers (blanks around items allowed); throws EPlgChyba
//! for any other text, so that nothing but numbers reaches SQL.
std::vector<long long> RozeberSeznamID(const std::string& idcka);
