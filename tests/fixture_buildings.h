// tests/fixture_buildings.h — the building edges of a committed drawing, as an acquisition of
// the entities on the given layers (all of them without names) makes them.
#pragma once

#include <string>
#include <vector>

#include "dxf/flatten.h"
#include "dxf/reader.h"
#include "dxf/selection.h"
#include "fixture_path.h"

namespace umbra::test {

inline std::vector<TLineEnt> FixtureBuildings(const std::string& name,
                                              const std::vector<std::string>& layers = {}) {
  DxfTables t;
  ReadDxf(Fixture(name), t);
  KeepEntitiesOnLayers(t, layers);
  FlattenEntities(t, kChordsPerTurn, true);
  return CopyBuildingLines(t.EntityLines);
}

}  // namespace umbra::test
