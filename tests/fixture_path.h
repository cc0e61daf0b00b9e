// tests/fixture_path.h — where the committed test files and a scratch folder are.
#pragma once

#include <filesystem>
#include <string>

namespace umbra::test {

inline std::string Fixture(const std::string& name) {
  return std::string(UMBRA_SOURCE_DIR) + "/tests/fixtures/" + name;
}

// A fresh empty folder for one test.
inline std::filesystem::path ScratchDir(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(UMBRA_TEST_TMP) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace umbra::test
