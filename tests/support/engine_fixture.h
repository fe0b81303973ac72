// A fresh program for each test: Engine::Reset (no objects, time and input at zero, every
// class-wide field of the game at its start value), the log captured (not echoed), the random
// source reseeded, the settings store in memory and the screen at its default size.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

namespace ct::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// A temporary folder removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The repository root (for fixtures under tests/ and committed files).
std::filesystem::path SourceDir();

// A press and release of the pointer, a frame each, at the middle of the button at `path`,
// which must be shown and the topmost element there; fails the test otherwise.
void PressButton(const char* path);

}  // namespace ct::test
