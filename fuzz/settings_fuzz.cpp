// fuzz/settings_fuzz.cpp — any bytes as the settings file: read into the window's values and
// saved back over the same document; saving what the next start shows changes nothing more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ini_file.h"
#include "app/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  umbra::IniFile file = umbra::IniFile::FromBytes(bytes);
  umbra::WriteSettings(file, umbra::ReadSettings(file));
  // The first save may normalise what the file held (line breaks in a value, bytes that are
  // no text); from then on a value reads back as it was written.
  const std::string saved = file.bytes();
  umbra::IniFile next = umbra::IniFile::FromBytes(saved);
  const umbra::SettingsValues shown = umbra::ReadSettings(next);
  umbra::WriteSettings(next, shown);
  if (!(umbra::ReadSettings(umbra::IniFile::FromBytes(next.bytes())) == shown)) std::abort();
  if (next.bytes() != saved) std::abort();
  return 0;
}
