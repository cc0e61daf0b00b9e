// cli/dxf_commands.cpp — edges and dxf-info: what the system reads from a drawing.
#include <cstdio>

#include "cli/command.h"
#include "dxf/flatten.h"
#include "dxf/number_format.h"

namespace umbra::cli {
namespace {

// Two subcommands that print what was read from a drawing as plain text on stdout. AddDxfCommands
// gives CLI11 references into shared option storage and queues a closure over the same storage, so
// parsing fills what the run later reads. Both runs load a DxfTables through ReadInput and stop at
// a nonzero status. RunEdges then flattens the tables in place and prints the resulting lines,
// while RunDxfInfo reports the tables as they were read.
int RunEdges(const InputOptions& input, bool noExtrude, int chords) {
  DxfTables tables;
  if (int status = ReadInput(input, tables)) return status;
  FlattenEntities(tables, chords, !noExtrude);
  // Tested after flattening, since EntityLines only then holds the rows to be printed.
  if (tables.EntityLines.empty())
    return Fail(kExitNothing, "'" + input.path + "' holds no building edges");
  std::string out;
  for (const TAcadLineBlk& line : tables.EntityLines) {
    for (long double v : {line.st.x, line.st.y, line.st.z, line.ed.x, line.ed.y, line.ed.z}) {
      out += FormatGeneral(v);
      out += ' ';
    }
    out += FormatGeneral(line.atsumi);
    out += ' ';
    out += std::to_string(line.convtype);
    out += '\n';
    // Flushed once the buffer passes 65536 characters, so memory stays bounded on large drawings.
    // The test comes after a whole row, so a chunk may run slightly over.
    if (out.size() > (1 << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return kExitOk;
}

int RunDxfInfo(const InputOptions& input) {
  DxfTables tables;
  std::string version;
  if (int status = ReadInput(input, tables, &version)) return status;
  // The sizes are taken without flattening, so a circle counts under EntityCircles and not as its
  // chords.
  const std::pair<const char*, size_t> counts[] = {
      {"LayerTable", tables.LayerTable.size()},
      {"BlockTable", tables.BlockTable.size()},
      {"ViewTable", tables.ViewTable.size()},
      {"EntityLines", tables.EntityLines.size()},
      {"EntityCircles", tables.EntityCircles.size()},
      {"EntityArcs", tables.EntityArcs.size()},
      {"EntityPolylines", tables.EntityPolylines.size()},
      {"EntityVertices", tables.EntityVertices.size()},
      {"EntityTexts", tables.EntityTexts.size()},
      {"EntityInserts", tables.EntityInserts.size()},
      {"EntityEllipses", tables.EntityEllipses.size()},
      {"BlockLines", tables.BlockLines.size()},
      {"BlockCircles", tables.BlockCircles.size()},
      {"BlockArcs", tables.BlockArcs.size()},
      {"BlockPolylines", tables.BlockPolylines.size()},
      {"BlockVertices", tables.BlockVertices.size()},
      {"BlockTexts", tables.BlockTexts.size()},
      {"BlockEllipses", tables.BlockEllipses.size()},
      {"FaceTable", tables.FaceTable.size()},
      {"PointTable", tables.PointTable.size()},
  };
  std::printf("version\t%s\n", version.c_str());
  for (const auto& [name, count] : counts) std::printf("%s\t%zu\n", name, count);
  for (const TLayer& layer : tables.LayerTable)
    std::printf("layer\t%s\t%d\n", layer.Name.c_str(), layer.color);
  return kExitOk;
}

}  // namespace

void AddDxfCommands(CLI::App& app, std::vector<Command>& commands) {
  struct Edges {
    InputOptions input;
    bool noExtrude = false;
    int chords = kChordsPerTurn;
  };
  // CLI11 writes into these members after this function has returned; the closure's shared pointer
  // keeps them alive until then.
  auto edges = std::make_shared<Edges>();
  CLI::App* edgesApp = app.add_subcommand(
      "edges", "print the building edges after flattening: x1 y1 z1 x2 y2 z2 thickness origin");
  AddInputOptions(*edgesApp, edges->input);
  edgesApp->add_flag("--no-extrude", edges->noExtrude, "do not turn thick segments into walls");
  // Three chords are the fewest that enclose an area; values outside the range are refused while
  // parsing.
  edgesApp->add_option("--chords", edges->chords, "chords per full turn of arcs and circles")
      ->check(CLI::Range(3, 100000))
      ->type_name("N");
  commands.push_back({edgesApp, [edges] { return RunEdges(edges->input, edges->noExtrude, edges->chords); }});

  auto info = std::make_shared<InputOptions>();
  CLI::App* infoApp = app.add_subcommand(
      "dxf-info", "print the DXF version, the count of every table and the layers");
  AddInputOptions(*infoApp, *info);
  commands.push_back({infoApp, [info] { return RunDxfInfo(*info); }});
}

}  // namespace umbra::cli
