#include "SimType.h"

#include <algorithm>
#include <cctype>

#include "SimTokenizer.h"

namespace host {

namespace {

struct Fixed {
  const char* name;
  int prec;
  int xprec;
  int scale;  // -1: NULL
};

const Fixed kFixed[] = {
    {"int", 10, 10, 0},
    {"bigint", 19, 19, 0},
    {"smallint", 5, 5, 0},
    {"tinyint", 3, 3, 0},
    {"bit", 1, 1, 0},
    {"float", 53, 53, -1},
    {"real", 24, 24, -1},
    {"datetime", 23, 23, 3},
    {"smalldatetime", 16, 16, 0},
    {"money", 19, 19, 4},
    {"text", 2147483647, 0, -1},
    {"ntext", 1073741823, 0, -1},
    {"image", 2147483647, 0, -1},
    {"uniqueidentifier", 16, 0, -1},
    {"sql_variant", 0, 0, -1},
};

// Returns null for a name outside the table, which includes the length-carrying and numeric types;
// callers test those families first.
const Fixed* fixed(const std::string& name) {
  for (const Fixed& f : kFixed)
    if (name == f.name) return &f;
  return nullptr;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

bool SimType::known() const {
  return hasLength() || isNumeric() || fixed(name) != nullptr;
}

bool SimType::hasLength() const {
  return name == "char" || name == "varchar" || name == "nchar" || name == "nvarchar" || name == "binary" ||
         name == "varbinary";
}

bool SimType::isText() const {
  return name == "char" || name == "varchar" || name == "nchar" || name == "nvarchar" || name == "text" ||
         name == "ntext";
}

bool SimType::isInteger() const {
  return name == "int" || name == "bigint" || name == "smallint" || name == "tinyint" || name == "bit";
}

bool SimType::isBinary() const {
  return name == "binary" || name == "varbinary" || name == "image";
}

// A MAX type reports its stored length, so the result is -1; an unknown type gives 0.
int SimType::prec() const {
  if (hasLength()) return length;
  if (isNumeric()) return precision;
  const Fixed* f = fixed(name);
  return f ? f->prec : 0;
}

int SimType::xprec() const {
  if (hasLength()) return 0;
  if (isNumeric()) return precision;
  const Fixed* f = fixed(name);
  return f ? f->xprec : 0;
}

std::optional<int> SimType::catalogScale() const {
  if (hasLength()) return std::nullopt;
  if (isNumeric()) return scale;
  const Fixed* f = fixed(name);
  // A negative scale in the table stands for NULL and must not reach the caller as a number.
  if (!f || f->scale < 0) return std::nullopt;
  return f->scale;
}

std::string SimType::bracketed() const {
  std::string s = "[" + name + "]";
  if (hasLength()) s += length < 0 ? "(max)" : "(" + std::to_string(length) + ")";
  if (isNumeric()) s += "(" + std::to_string(precision) + "," + std::to_string(scale) + ")";
  return s;
}

std::string SimType::sqlText() const {
  std::string s = upper(name);
  if (hasLength()) s += length < 0 ? "(MAX)" : "(" + std::to_string(length) + ")";
  if (isNumeric()) s += "(" + std::to_string(precision) + "," + std::to_string(scale) + ")";
  return s;
}

SimType SimType::decimalResult(const std::string& op, int p1, int s1, int p2, int s2) {
  int precision = 0, scale = 0;
  if (op == "*") {
    precision = p1 + p2 + 1;
    scale = s1 + s2;
  } else if (op == "/") {
    scale = std::max(6, s1 + p2 + 1);
    precision = p1 - s1 + s2 + scale;
  } else if (op == "%") {
    scale = std::max(s1, s2);
    precision = std::min(p1 - s1, p2 - s2) + scale;
  } else {
    scale = std::max(s1, s2);
    precision = std::max(p1 - s1, p2 - s2) + scale + 1;
  }
  if (precision > 38) {
    const int integral = precision - scale;
    scale = std::min(scale, std::max(38 - integral, std::min(scale, 6)));
    precision = 38;
  }
  return make("numeric", precision, scale);
}

// An unknown name is not refused here; the caller has to ask known().
SimType SimType::make(const std::string& name, std::optional<int> first, std::optional<int> second) {
  SimType t;
  t.name = foldCase(name);
  if (t.name == "integer") t.name = "int";
  if (t.name == "dec") t.name = "decimal";
  if (t.hasLength()) {
    // A missing length means 1, so a bare varchar becomes varchar(1).
    t.length = first.value_or(1);
  } else if (t.isNumeric()) {
    // With one number the scale stays 0: dec(9) becomes decimal(9,0).
    t.precision = first.value_or(18);
    t.scale = second.value_or(0);
  } else if (t.name == "float" && first && *first <= 24) {
    // float(24) becomes real, while float(25) stays float and reports the table's precision of 53.
    t.name = "real";
  }
  return t;
}

}  // namespace host
