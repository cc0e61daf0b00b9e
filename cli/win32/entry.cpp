// cli/win32/entry.cpp — the umbrafell command line's entry point on Windows.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>
#include <vector>

#include "cadlink/win32/wide_text.h"
#include "cli/run.h"

// Windows hands the arguments over as UTF-16; inside, as everywhere, text is UTF-8, and the
// console is told to show it so. Output goes out as written: the same bytes as on Linux, with
// no carriage return added before each line feed.
int wmain(int argc, wchar_t** wargv) {
  SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(umbra::win32::Narrow(wargv[i]));
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return umbra::cli::Run(argc, argv.data());
}
