// The one formatting function: Delphi-style format strings as the SQL templates and messages use them.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

//! One argument of `Format`: a whole number, a floating-point number or a UTF-8 text.
class TFmtArg {
 public:
  TFmtArg(int v) : v_(std::int64_t(v)) {}
  TFmtArg(long v) : v_(std::int64_t(v)) {}
  TFmtArg(long long v) : v_(std::int64_t(v)) {}
  TFmtArg(unsigned v) : v_(std::uint64_t(v)) {}
  TFmtArg(unsigned long v) : v_(std::uint64_t(v)) {}
  TFmtArg(unsigned long long v) : v_(std::uint64_t(v)) {}
  TFmtArg(short v) : v_(std::int64_t(v)) {}
  TFmtArg(unsigned short v) : v_(std::uint64_t(v)) {}
  TFmtArg(double v) : v_(v) {}
  TFmtArg(const char* v) : v_(std::string(v)) {}
  TFmtArg(std::string v) : v_(std::move(v)) {}
  TFmtArg(std::string_view v) : v_(std::string(v)) {}
  TFmtArg(bool) = delete;

  const std::variant<std::int64_t, std::uint64_t, double, std::string>& value() const { return v_; }

 private:
  std::variant<std::int64_t, std::uint64_t, double, std::string> v_;
};

/// Formats like Delphi's Format: "%" ["index:"] ["-"] [width] ["." precision] type, types d u x s f e g n m
/// p,
/// "%%" for the percent sign; width and precision may be "*". After an index specifier the following
/// plain specifiers continue from the next argument. A specifier without an argument, or with an
/// argument of another kind, throws EPlgChyba naming the format.
std::string Format(std::string_view format, const std::vector<TFmtArg>& args);
inline std::string Format(std::string_view format, std::initializer_list<TFmtArg> args) {
  return Format(format, std::vector<TFmtArg>(args));
}
