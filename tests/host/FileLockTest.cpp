#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "FileLock.h"

namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {
struct FileLockTest : ::testing::Test {
  // The process id and the test's name keep runs side by side out of each other's directory.
  fs::path dir =
      fs::temp_directory_path() / ("file-lock-test-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Built from dir, so dir has to be declared first.
  fs::path lock = dir / "state.json.lock";
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
};
}  // namespace

TEST_F(FileLockTest, OneHolderAtATimeAndTheNextOneAfterIt) {
  {
    host::FileLock first = host::FileLock::acquire(lock.string(), milliseconds(0));
    EXPECT_TRUE(first.held());
    try {
      host::FileLock::acquire(lock.string(), milliseconds(50));
      ADD_FAILURE() << "locked twice";
    } catch (const host::LockTimeout& e) {
      EXPECT_EQ(std::string(e.what()), lock.string() + " is held by another run");
    }
    host::FileLock moved = std::move(first);
    // The move empties first, yet the path stays locked until moved leaves the block.
    EXPECT_FALSE(first.held());
    EXPECT_THROW(host::FileLock::acquire(lock.string(), milliseconds(0)), host::LockTimeout);
  }
  // Released and removed: the next holder makes a new lock file.
  EXPECT_FALSE(fs::exists(lock));
  host::FileLock next = host::FileLock::acquire(lock.string(), milliseconds(0));
  EXPECT_TRUE(fs::exists(lock));
}

TEST_F(FileLockTest, ALinkPlantedAtTheLockFileIsRefused) {
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_symlink(elsewhere, lock);
  try {
    host::FileLock::acquire(lock.string(), milliseconds(0));
    ADD_FAILURE() << "followed the link";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::too_many_symbolic_link_levels);
  }
  // Had acquire opened the link and created a file, the target would now exist.
  EXPECT_FALSE(fs::exists(elsewhere));
}

TEST_F(FileLockTest, AReaderWaitsForTheHolderWithoutMakingOrRemovingTheLockFile) {
  // Nobody writes: no lock file, and the reader makes none.
  EXPECT_FALSE(host::FileLock::share(lock.string(), milliseconds(0)).held());
  EXPECT_FALSE(fs::exists(lock));
  {
    host::FileLock writer = host::FileLock::acquire(lock.string(), milliseconds(0));
    EXPECT_THROW(host::FileLock::share(lock.string(), milliseconds(50)), host::LockTimeout);
  }
  // A lock file nobody holds (left by a run that ended without removing it) is read past and stays.
  std::ofstream(lock).put('\n');
  {
    host::FileLock reader = host::FileLock::share(lock.string(), milliseconds(0));
    EXPECT_TRUE(reader.held());
    // Readers share; a writer waits for them.
    EXPECT_TRUE(host::FileLock::share(lock.string(), milliseconds(0)).held());
    EXPECT_THROW(host::FileLock::acquire(lock.string(), milliseconds(50)), host::LockTimeout);
  }
  EXPECT_TRUE(fs::exists(lock));
  EXPECT_TRUE(host::FileLock::acquire(lock.string(), milliseconds(0)).held());
}
