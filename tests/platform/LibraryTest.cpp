// Run-time loading of libraries and the file of a module.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "com/WideString.h"
#include "os/Library.h"

namespace fs = std::filesystem;

namespace {

// Only its address is used, as a piece of code linked into the test program itself.
int functionOfTheProgram() {
  return 7;
}

TEST(Library, LoadsALibraryAndFindsItsExports) {
  std::string error;
  void* m = os::openLibrary("libm.so.6", error);
  ASSERT_NE(m, nullptr) << error;
  using Cos = double (*)(double);
  // librarySymbol returns an untyped address, so the cast must match the real signature of cos, or
  // the call is undefined.
  auto* cos = reinterpret_cast<Cos>(os::librarySymbol(m, "cos", error));
  ASSERT_NE(cos, nullptr) << error;
  EXPECT_EQ(cos(0.0), 1.0);

  // A failed lookup returns null and puts the missing name into error.
  EXPECT_EQ(os::librarySymbol(m, "no_such_export_here", error), nullptr);
  EXPECT_NE(error.find("no_such_export_here"), std::string::npos) << error;
  os::closeLibrary(m);
  // A null handle is accepted too, so a caller may close without checking that the load succeeded.
  os::closeLibrary(nullptr);
}

TEST(Library, AMissingLibraryIsNullWithTheSystemsReason) {
  std::string error;
  EXPECT_EQ(os::openLibrary("/nonexistent/folder/libnothing.so", error), nullptr);
  EXPECT_NE(error.find("/nonexistent/folder/libnothing.so"), std::string::npos) << error;
}

TEST(Library, ModulePathNamesTheProgramOrTheSharedLibraryHoldingTheCode) {
  const fs::path program = os::modulePath(reinterpret_cast<const void*>(&functionOfTheProgram));
  EXPECT_TRUE(program.is_absolute()) << program;
  // /proc/self/exe is a symbolic link, so both sides are resolved before they are compared.
  EXPECT_EQ(fs::canonical(program), fs::canonical("/proc/self/exe"));

  // The COM stand-in is a shared library of its own.
  const fs::path com = os::modulePath(reinterpret_cast<const void*>(&com::utf8Length));
  EXPECT_TRUE(com.is_absolute()) << com;
  EXPECT_EQ(com.filename(), "libobcom.so") << com;
}

}  // namespace
