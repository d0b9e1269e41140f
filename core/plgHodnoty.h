// Choice of values and rounding.
#pragma once
#include <string>

#include "com/Variant.h"

using com::Variant;

//! `ano` when the condition holds, else `ne`.
Variant IfThenVar(bool podminka, const Variant& ano, const Variant& ne);
//! `ano` when the condition holds, else `ne`.
std::string IfThenStr(bool podminka, const std::string& ano, const std::string& ne);
//! The replacement when the value is Null or Empty, else the value.
Variant NvlVar(const Variant& hodnota, const Variant& nahrada);
//! Rounded half away from zero to `desetin` decimals, or truncated toward zero with `oriznout`.
double RoundToDecimals(double hodnota, int desetin, bool oriznout = false);
