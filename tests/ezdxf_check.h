// tests/ezdxf_check.h — a DXF 2000 file as ezdxf (Debian's python3-ezdxf) reads it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace umbra::test {

// True when ezdxf reads the file without being told the encoding, its audit finds nothing to
// report or repair, the model space holds exactly the kinds given (a Python list of the sorted
// kinds, "['CIRCLE', 'LINE']") and its TEXTs read texts (a Python list, UTF-8).
inline bool EzdxfReadsClean(const std::filesystem::path& path, const std::string& kinds,
                            const std::string& texts) {
  const std::string check =
      "/usr/bin/python3 -c \"import sys, ezdxf\n"
      "d = ezdxf.readfile(sys.argv[1]); a = d.audit()\n"
      "kinds = sorted(e.dxftype() for e in d.modelspace())\n"
      "texts = [e.dxf.text for e in d.modelspace().query('TEXT')]\n"
      "ok = d.dxfversion == 'AC1015' and not a.errors and not a.fixes and texts == " + texts + "\n"
      "sys.exit(0 if ok and kinds == " + kinds + " else 1)\" '" + path.string() + "'";
  return std::system(check.c_str()) == 0;
}

}  // namespace umbra::test
