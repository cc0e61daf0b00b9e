// app/acquisition.h — "取得": the buildings taken from the person's selection in the host
// CAD, the last two acquisitions kept as files, and taking one of them again.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cadlink/cad_channel.h"
#include "dxf/tables.h"
#include "geom/point.h"
#include "support/message_sink.h"
#include "support/run_hooks.h"

namespace umbra {

// Where the exchange file and the last two acquisitions lie ("dxfnow.dxf", "dxfpre.dxf").
struct AcquisitionFiles {
  std::filesystem::path exchange;
  std::filesystem::path current;
  std::filesystem::path previous;
};

// What an acquisition replaces, and nothing else does.
struct AcquiredBuildings {
  std::vector<std::string> exportedText;  // the export, one line per item (line types)
  std::vector<TLineEnt> BuildingLines;
  int blockReferences = 0;  // block references of the export expanded into BuildingLines
};

// The tool's window is out of the person's way while they select.
struct AcquisitionWindow {
  std::function<void()> minimise = [] {};
  std::function<void()> restore = [] {};
};

enum class AcquireOutcome { NoCad, NothingTaken, Taken };

// The person selects the buildings in the CAD; the CAD exports them into the exchange file,
// which becomes the exported text, the current acquisition (the one before it becomes the
// previous) and, its block references expanded, flattened and extruded, BuildingLines.
// Nothing changes unless something was exported that can be used: an export cut short, or
// one that CheckDrawing refuses (a coordinate no site has, a reference it cannot place),
// is told through messages and taken as nothing. NoCad has told the person so too.
AcquireOutcome AcquireBuildings(CadChannel& channel, const AcquisitionFiles& files,
                                DxfTables& tables, AcquiredBuildings& buildings,
                                MessageSink& messages, const AcquisitionWindow& window = {});

// The right-click menu of "取得": which items can be chosen before it opens.
struct AcquisitionMenu {
  bool separator = false;   // buildings have been taken
  bool useCurrent = false;  // "直前に取得した図形を採用": the current file exists
  bool usePrevious = false;  // "その１つ前に取得した図形を採用": the previous file exists
};
AcquisitionMenu AcquisitionMenuState(const AcquisitionFiles& files,
                                     const AcquiredBuildings& buildings);

// An earlier acquisition's file taken again, without the CAD and without rotating the
// files. False, buildings unchanged, when the file is missing, cannot be read or used (told
// through messages, when given) or holds no entity.
bool ReuseAcquisition(const std::filesystem::path& file, DxfTables& tables,
                      AcquiredBuildings& buildings, MessageSink* messages = nullptr);

}  // namespace umbra
