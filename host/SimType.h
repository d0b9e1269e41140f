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
};

}  // namespace host
