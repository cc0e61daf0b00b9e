// cli/posix/entry.cpp — the umbrafell command line's entry point on POSIX systems.
#include "cli/run.h"

int main(int argc, char** argv) { return umbra::cli::Run(argc, argv); }
