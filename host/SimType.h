// Column and variable types of the simulated database and how the server's catalog reports them.
#pragma once
#include <optional>
#include <string>

namespace host {

struct SimType {
  //! The type name in lower case, as `systypes.name` gives it ("int", "nvarchar", "numeric").
  std::string name;
  //! Characters (or bytes) of a length-carrying type; -1 for MAX.
  int length = 0;
  //! Precision and scale of "numeric" and "decimal".
  int precision = 0, scale = 0;

  //! Whether the type is known to the simulated database.
  bool known() const;
  //! Types written with a length: char, varchar, nchar, nvarchar, binary, varbinary.
  bool hasLength() const;
  bool isNumeric() const { return name == "numeric" || name == "decimal"; }
  bool isText() const;
  bool isInteger() const;
  bool isBinary() const;
  //! `syscolumns.prec`, `xprec` and `scale` (no value where the server gives NULL).
  int prec() const;
  int xprec() const;
  std::optional<int> catalogScale() const;
  //! The server's form in an expression: "[int]", "[numeric](19,6)", "[nvarchar](30)".
  std::string bracketed() const;
  //! As DDL writes it: "INT", "NUMERIC(19,6)", "NVARCHAR(30)".
  std::string sqlText() const;
  //! A type from its name and the numbers written after it; fills the server's defaults (numeric is 18,0).
  static SimType make(const std::string& name, std::optional<int> first = {}, std::optional<int> second = {});
  //! The decimal that `a op b` gives for decimal operands of precision and scale p1,s1 and p2,s2 (an
  //! integer is a decimal of its digits, int (10,0)), by the server's rules: + and - the larger scale with
  //! room for the larger integral part and a carry, * p1+p2+1 and s1+s2, / the scale max(6, s1+p2+1) with
  //! p1-s1+s2 digits before it, % the smaller integral part with the larger scale. Over 38 digits the
  //! precision is 38 and the scale gives way to the integral part, down to 6 (or the scale, when smaller).
  static SimType decimalResult(const std::string& op, int p1, int s1, int p2, int s2);
};

}  // namespace host
