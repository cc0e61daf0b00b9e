// tests/golden.h — byte-exact comparison of result files with tests/golden/; with
// UMBRA_UPDATE_GOLDEN=1 (make golden) the references are rewritten instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/file_saving.h"

namespace umbra::test {

// The first line where two texts differ, for a readable failure.
inline std::string FirstDifference(const std::string& got, const std::string& want) {
  // Both texts agree up to i, so one start index serves for both and the whole line can be quoted.
  // Without a further line end, find returns npos and substr runs to the end of the text.
  size_t line = 1, start = 0;
  for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
    if (got[i] != want[i])
      return "line " + std::to_string(line) + ": got \"" +
             got.substr(start, got.find('\n', start) - start) + "\", want \"" +
             want.substr(start, want.find('\n', start) - start) + "\"";
    if (got[i] == '\n') {
      ++line;
      start = i + 1;
    }
  }
  // Reached when one text is the beginning of the other.
  return "lengths " + std::to_string(got.size()) + " and " + std::to_string(want.size());
}

inline void ExpectGolden(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path =
      std::filesystem::path(UMBRA_SOURCE_DIR) / "tests" / "golden" / name;
  const char* update = std::getenv("UMBRA_UPDATE_GOLDEN");
  // Nothing is compared in this mode, so a run with it says nothing about the results.
  if (update != nullptr && std::string(update) == "1") {
    const FileResult saved = SaveFileAtomically(path, bytes);
    EXPECT_TRUE(saved.ok()) << saved.error;
    return;
  }
  // Binary mode keeps CR LF as stored, which a byte-exact comparison needs.
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << path << " is missing; `make golden` writes it";
  std::ostringstream want;
  want << in.rdbuf();
  // Comparing inside EXPECT_TRUE keeps whole files out of the failure message; the first differing
  // line is shown instead.
  EXPECT_TRUE(bytes == want.str()) << name << ": " << FirstDifference(bytes, want.str());
}

}  // namespace umbra::test
