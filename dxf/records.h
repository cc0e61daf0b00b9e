// dxf/records.h — the entity and table records that a DXF read fills.
// Reals are 64-bit as stored in the file; points are extended precision.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "geom/point.h"

namespace umbra {

inline constexpr std::int16_t kColorByLayer = 256;
inline constexpr std::int16_t kDefaultLayerColor = 7;
inline const TAcadPoint kWorldZ{0.0L, 0.0L, 1.0L};

struct TLayer {
  std::string Name;
  std::int16_t color = kDefaultLayerColor;
  std::int16_t code70 = 0;
  std::string ltype = "CONTINUOUS";  // upper-cased
  bool visible = true;
};

struct TBlockBlk {
  std::string name;
  std::string layer;
  std::string ltype;
  TAcadPoint base;
};

// LINE, and every segment that flattening appends.
struct TAcadLineBlk {
  std::string bname;  // enclosing block; empty in the ENTITIES section
  std::string layer = "0";
  std::string ltype = "BYLAYER";
  std::int16_t color = kColorByLayer;
  TAcadPoint st;
  TAcadPoint ed;
  std::int16_t code67 = 0;
  TAcadPoint code210 = kWorldZ;
  double atsumi = 0.0;        // thickness, group 39
  std::int16_t convtype = 0;  // 0 read or flattened, 1 top edge, 2 vertical edge
};

struct TCircleBlk {
  std::string bname;
  std::string layer = "0";
  std::string ltype = "BYLAYER";
  std::int16_t color = kColorByLayer;
  TAcadPoint center;
  double hankei = 0.0;  // radius
  std::int16_t code67 = 0;
  TAcadPoint code210 = kWorldZ;
  double atsumi = 0.0;
};

struct TArcBlk {
  std::string bname;
  std::string layer = "0";
  std::string ltype = "BYLAYER";
  std::int16_t color = kColorByLayer;
  TAcadPoint center;
  double hankei = 0.0;
  double st = 0.0;  // start angle, degrees, counter-clockwise in object coordinates
  double ed = 0.0;  // end angle
  std::int16_t code67 = 0;
  TAcadPoint code210 = kWorldZ;
  double atsumi = 0.0;
};

// INSERT; with more than one column or row, the array of a MINSERT.
struct TInsertBlk {
  std::string bname;  // enclosing block; empty in the ENTITIES section
  std::string name;
  std::string layer = "0";
  std::string ltype = "BYLAYER";
  TAcadPoint base;  // insertion point
  TAcadPoint scale{1.0L, 1.0L, 1.0L};
  std::int16_t color = kColorByLayer;
  double rotate = 0.0;  // degrees
  std::int16_t code66 = 0;
  std::int16_t code67 = 0;
  std::int16_t columns = 1;   // group 70
  std::int16_t rows = 1;      // group 71
  double columnSpacing = 0.0;  // group 44, along the reference's rotated x axis
  double rowSpacing = 0.0;     // group 45, along its rotated y axis
  TAcadPoint code210 = kWorldZ;
};

// Polyline header, LWPOLYLINE and POLYLINE alike.
struct TLwpBlk {
  std::string bname;
  std::string layer = "0";
  std::string ltype = "BYLAYER";
  std::int32_t ihand = 0;  // 0-based index in its own table; its vertices carry the same
  std::int16_t color = kColorByLayer;
  std::int16_t code67 = 0;
  std::int16_t code70 = 0;  // bit 1 closed, bit 8 3-D polyline
  std::int16_t code71 = 0;
  std::int16_t code72 = 0;
  std::int16_t code73 = 0;
  std::int16_t code74 = 0;
  TAcadPoint code210 = kWorldZ;
  double atsumi = 0.0;  // thickness, group 39
  double Koudo = 0.0;   // elevation, group 38
};
inline constexpr std::int16_t kPolylineClosed = 1;
inline constexpr std::int16_t kPolyline3D = 8;

struct TLwpEle {
  std::int32_t ihand = 0;
  TAcadPoint code10;
  double code42 = 0.0;  // bulge of the segment that starts here
};

// TEXT, ATTRIB and MTEXT.
struct TTextBlk {
  std::string bname;
  std::string layer;
  std::int16_t color = kColorByLayer;
  TAcadPoint pt10;
  TAcadPoint pt11;
  double code40 = 0.0;  // height
  double code41 = 1.0;  // width factor
  double code50 = 0.0;  // rotation, degrees
  std::int16_t code72 = 0;
  std::int16_t code73 = 0;
  std::int16_t code70 = 0;
  std::int16_t code71 = 0;
  std::string str;
  bool mtflag = false;
  std::int16_t code67 = 0;
  TAcadPoint code210 = kWorldZ;
};

struct TFaceBlk {
  std::string bname;
  std::string layer = "0";
  std::string ltype = "BYLAYER";
  std::int16_t color = kColorByLayer;
  std::array<TAcadPoint, 4> pt{};
  std::int16_t code67 = 0;
  std::int16_t code70 = 0;  // invisible-edge flags
  std::int16_t count = 3;
};

struct TEllipseBlk {
  std::string bname;
  std::string layer = "0";
  std::string ltype = "BYLAYER";
  std::int16_t color = kColorByLayer;
  TAcadPoint center;
  TAcadPoint endpoint;  // end of the major axis, relative to the centre
  double henpei = 0.0;  // minor to major axis ratio
  double kaisi = 0.0;   // start parameter, radians
  double owari = 0.0;   // end parameter
  TAcadPoint code210 = kWorldZ;
};

struct TViewTbl {
  std::string name;
  TAcadPoint center;
  double height = 0.0;
  double width = 0.0;
  std::int16_t code70 = 0;
};

struct TPointEnt {
  std::string layer = "0";
  TAcadPoint pt;
};

}  // namespace umbra
