// cli/boundary_commands.cpp — boundary: the 5 m and 10 m lines outside a site outline.
#include <memory>

#include "app/boundary_inputs.h"
#include "app/exported_text.h"
#include "cli/command.h"
#include "cli/progress.h"
#include "shadow/boundary.h"

namespace umbra::cli {
namespace {

struct BoundaryOptions {
  InputOptions input;
  std::string output;
};

int RunBoundary(const BoundaryOptions& options) {
  DxfTables tables;
  std::string version;
  if (int status = ReadInput(options.input, tables, &version)) return status;
  // The drawing's own text stands for the exported selection: its line types are copied.
  const auto exported = DrawingFileLines(Utf8Path(options.input.path), version);
  if (!exported) return Fail(kExitBadInput, "cannot read '" + options.input.path + "'");
  const std::vector<TLineEnt> site = SiteSegments(tables);

  TerminalProgress progress(options.input.quiet);
  progress.status("boundary lines");
  const BoundaryResult result = MakeKyoukaisen(site, *exported, progress);
  if (result.failure) return Fail(*result.failure);
  return SaveResult(options.output, result.items);
}

}  // namespace

void AddBoundaryCommands(CLI::App& app, std::vector<Command>& commands) {
  auto boundary = std::make_shared<BoundaryOptions>();
  CLI::App* command = app.add_subcommand(
      "boundary", "draw the 5 m and 10 m boundary lines outside the site outline into a DXF file");
  AddInputOptions(*command, boundary->input);
  command->add_option("-o,--output", boundary->output, "result DXF file")
      ->required()
      ->type_name("FILE");
  commands.push_back({command, [boundary] { return RunBoundary(*boundary); }});
}

}  // namespace umbra::cli
