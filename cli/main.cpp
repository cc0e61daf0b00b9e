// cli/main.cpp — the umbrafell command line: options in, the core's results out.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/progress.h"
#include "dxf/flatten.h"
#include "dxf/number_format.h"
#include "dxf/reader.h"
#include "dxf/selection.h"

namespace umbra::cli {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitNothing = 1;
constexpr int kExitBadInput = 2;

// One clear line on stderr, as every failure of this program reports itself.
int Fail(int status, const std::string& message) {
  std::cerr << "umbrafell: " << message << '\n';
  return status;
}

// Where a message of the reader goes: kept for the one line the command prints.
class KeptMessage : public MessageSink {
 public:
  void message(std::string_view text, std::string_view) override { text_ = std::string(text); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

struct InputOptions {
  std::string path;
  std::vector<std::string> layers;
  bool quiet = false;
};

// Reads the drawing as the selection of its ENTITIES section (or of the chosen layers).
// Returns an exit status other than 0 when the file cannot be read.
int ReadInput(const InputOptions& input, DxfTables& tables, DxfReadResult& result) {
  std::error_code ec;
  if (!std::filesystem::exists(input.path, ec))
    return Fail(kExitBadInput, "cannot read '" + input.path + "': no such file");
  if (std::filesystem::is_directory(input.path, ec))
    return Fail(kExitBadInput, "cannot read '" + input.path + "': it is a folder");
  TerminalProgress progress(input.quiet);
  KeptMessage report;
  DxfReadOptions options;
  options.progress = &progress;
  options.report = &report;
  result = ReadDxf(input.path, tables, options);
  if (result.error == "busy")
    return Fail(kExitBadInput, "cannot open '" + input.path + "' (in use or not permitted)");
  if (!result.error.empty())
    return Fail(kExitBadInput, "'" + input.path + "' is not a readable DXF file: pair at line " +
                                   report.text());
  KeepEntitiesOnLayers(tables, input.layers);
  return kExitOk;
}

void AddInputOptions(CLI::App& command, InputOptions& input) {
  command.add_option("INPUT", input.path, "DXF drawing to read")->required();
  command.add_option("--layer", input.layers,
                     "take only entities on this layer (repeatable)")->type_name("NAME");
  command.add_flag("--quiet", input.quiet, "no progress bar on stderr");
}

int RunEdges(const InputOptions& input, bool noExtrude, int chords) {
  DxfTables tables;
  DxfReadResult result;
  if (int status = ReadInput(input, tables, result)) return status;
  FlattenEntities(tables, chords, !noExtrude);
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
  DxfReadResult result;
  if (int status = ReadInput(input, tables, result)) return status;
  std::printf("version\t%s\n", result.version.c_str());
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
  for (const auto& [name, count] : counts) std::printf("%s\t%zu\n", name, count);
  for (const TLayer& layer : tables.LayerTable)
    std::printf("layer\t%s\t%d\n", layer.Name.c_str(), layer.color);
  return kExitOk;
}

int Main(int argc, char** argv) {
  CLI::App app{"Penumbrix: sun-and-shadow studies of building permits, on DXF drawings",
               "umbrafell"};
  app.set_version_flag("--version", std::string("umbrafell ") + UMBRA_VERSION);
  app.require_subcommand(1);

  InputOptions input;
  bool noExtrude = false;
  int chords = kChordsPerTurn;
  CLI::App* edges = app.add_subcommand(
      "edges", "print the building edges after flattening: x1 y1 z1 x2 y2 z2 thickness origin");
  AddInputOptions(*edges, input);
  edges->add_flag("--no-extrude", noExtrude, "do not turn thick segments into walls");
  edges->add_option("--chords", chords, "chords per full turn of arcs and circles")
      ->check(CLI::Range(3, 100000))
      ->type_name("N");

  CLI::App* info = app.add_subcommand(
      "dxf-info", "print the DXF version, the count of every table and the layers");
  AddInputOptions(*info, input);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return Fail(kExitBadInput, std::string(e.what()) + " (see umbrafell --help)");
  }

  if (edges->parsed()) return RunEdges(input, noExtrude, chords);
  if (info->parsed()) return RunDxfInfo(input);
  return kExitBadInput;
}

}  // namespace
}  // namespace umbra::cli

int main(int argc, char** argv) {
  try {
    return umbra::cli::Main(argc, argv);
  } catch (const std::exception& e) {
    return umbra::cli::Fail(umbra::cli::kExitBadInput, e.what());
  }
}
