// dxf/tables.h — the tables one DXF read fills; every read replaces them wholesale.
#pragma once

#include <string_view>
#include <vector>

#include "dxf/records.h"

namespace umbra {

struct DxfTables {
  std::vector<TLayer> LayerTable;
  std::vector<TBlockBlk> BlockTable;
  std::vector<TViewTbl> ViewTable;

  std::vector<TAcadLineBlk> EntityLines;
  std::vector<TCircleBlk> EntityCircles;
  std::vector<TArcBlk> EntityArcs;
  std::vector<TLwpBlk> EntityPolylines;
  std::vector<TLwpEle> EntityVertices;
  std::vector<TTextBlk> EntityTexts;
  std::vector<TInsertBlk> EntityInserts;
  std::vector<TEllipseBlk> EntityEllipses;

  std::vector<TAcadLineBlk> BlockLines;
  std::vector<TCircleBlk> BlockCircles;
  std::vector<TArcBlk> BlockArcs;
  std::vector<TLwpBlk> BlockPolylines;
  std::vector<TLwpEle> BlockVertices;
  std::vector<TTextBlk> BlockTexts;
  std::vector<TEllipseBlk> BlockEllipses;
  std::vector<TInsertBlk> BlockInserts;  // references nested in block definitions

  std::vector<TFaceBlk> FaceTable;
  std::vector<TPointEnt> PointTable;

  void clear() { *this = DxfTables{}; }
};

// Colour of the first layer named exactly so (case-sensitive); a missing layer is added
// with colour 7 and 7 is returned.
std::int16_t FindLayerColor(DxfTables& tables, std::string_view name);

}  // namespace umbra
