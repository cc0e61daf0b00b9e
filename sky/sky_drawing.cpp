// sky/sky_drawing.cpp — the sky map, its result files and the two tables.
#include "sky/sky_drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "dxf/number_format.h"
#include "geom/text.h"
#include "geom/tolerance.h"
#include "sky/sky_map.h"

namespace umbra {
namespace {

// The probe rays of the hatch stop this far inside the circle, drawing units, so that they
// meet the skyline and not the horizon arc on the circle.
constexpr double kHatchProbeInset = 1.0;
// A position row and a skyline corner lie in the same direction when their azimuths differ
// by less than this, degrees.
constexpr long double kSameDirectionDeg = 1e-5L;
// Two position rows describe one point when distance, height, azimuth and elevation each
// differ by less than this (drawing units and degrees alike).
constexpr double kSamePositionRow = 0.001;
// The largest angle of a triangle of the fan, degrees, quoted in the triangle table.
constexpr const char* kLargestTriangleAngle = "10";

// Sizes relative to the map radius R.
constexpr double kTriangleLabelRatio = 0.02;  // triangle number circle and text
constexpr double kMarkCircleRatio = 0.01;     // position mark circle
constexpr double kMarkOffsetRatio = 0.02;     // position mark text right of the corner
constexpr double kMarkTextRatio = 0.03;       // position mark text height
// Compass ticks and letters, in text heights T.
constexpr double kCompassTick = 0.8;
constexpr double kCompassLetter = 1.0;

// How one coordinate of an entity is written.
enum class Num {
  Zero,     // the constant 0 of a template: "0.0" (a placed file writes the placed value)
  General,  // the general format
  Fixed4,   // "%.4f"
};

std::string Rotation(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  return FormatGeneral(a);
}

// A fixed-decimal value in a text that people read: a value that rounds to zero is "0.000",
// never "-0.000".
std::string TextFixed(long double value, int decimals) {
  std::string s = FormatFixed(value, decimals);
  if (!s.empty() && s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos)
    s.erase(0, 1);
  return s;
}

// The entities of one file, written at a placement.
class Sheet {
 public:
  Sheet(DxfItems& items, const SkyPlacement& at, std::optional<int> colour)
      : items_(items), at_(at), same_(at.identity()), colour_(colour) {
    const long double a = static_cast<long double>(at.turn) * kDegToRad;
    // Quarter turns are exact, as the CAD writes them.
    if (std::fmod(at.turn, 90.0) == 0) {
      const long q = std::lround(std::fmod(at.turn, 360.0) / 90.0);
      const long k = ((q % 4) + 4) % 4;
      cos_ = k == 0 ? 1 : (k == 2 ? -1 : 0);
      sin_ = k == 1 ? 1 : (k == 3 ? -1 : 0);
    } else {
      cos_ = std::cos(a);
      sin_ = std::sin(a);
    }
  }

  DxfItems& items() { return items_; }
  std::optional<int> colour() const { return colour_; }

  TAcadPoint place(const TAcadPoint& p) const {
    if (same_) return p;
    return {at_.base.x + p.x * cos_ - p.y * sin_, at_.base.y + p.x * sin_ + p.y * cos_, p.z};
  }

  std::string number(long double value, Num how) const {
    switch (how) {
      case Num::Zero:
        return same_ ? std::string(kDxfZero) : FormatGeneral(value);
      case Num::General:
        return FormatGeneral(value);
      case Num::Fixed4:
        return FormatFixed(value, 4);
    }
    return {};
  }

  // The x and y of a point of the file, placed.
  std::pair<std::string, std::string> xy(const TAcadPoint& p, Num nx, Num ny) const {
    const TAcadPoint q = place(p);
    return {number(q.x, nx), number(q.y, ny)};
  }

  // A text rotation: literal is what the file writes unplaced (none: no rotation group).
  std::optional<std::string> rotation(const char* literal, double degrees) const {
    if (same_ || at_.turn == 0) {
      if (literal == nullptr) return std::nullopt;
      return std::string(literal);
    }
    return Rotation(degrees + at_.turn);
  }

  void line(const std::string& layer, const TAcadPoint& a, Num ax, Num ay, const TAcadPoint& b,
            Num bx, Num by, bool withZ, bool hidden2 = false) {
    DxfLine l;
    l.layer = layer;
    l.color = colour_;
    l.hidden2 = hidden2;
    std::tie(l.x1, l.y1) = xy(a, ax, ay);
    std::tie(l.x2, l.y2) = xy(b, bx, by);
    if (withZ) l.z1 = l.z2 = std::string(kDxfZero);
    AddLine(items_, l);
  }

  void circle(const std::string& layer, const TAcadPoint& c, Num n, bool withZ,
              long double radius, bool hidden2 = false) {
    DxfCircle k;
    k.layer = layer;
    k.color = colour_;
    k.hidden2 = hidden2;
    std::tie(k.x, k.y) = xy(c, n, n);
    if (withZ) k.z = std::string(kDxfZero);
    k.radius = FormatGeneral(radius);
    AddCircle(items_, k);
  }

  // A text whose insertion and alignment points are both at p.
  struct TextAt {
    const std::string* layer;
    TAcadPoint p;
    Num nx = Num::General, ny = Num::General;
    std::string height;
    std::string text;
    int horizontal = 0, vertical = 0;
    bool withZ = false;
    bool aligned = true;  // writes the alignment point (groups 11, 21, 31)
    const char* rotation = nullptr;
    double rotationDegrees = 0.0;
    const char* width = "0.8";
  };

  void text(const TextAt& t) {
    DxfText x;
    x.layer = *t.layer;
    x.color = colour_;
    std::tie(x.x, x.y) = xy(t.p, t.nx, t.ny);
    if (t.withZ) x.z = std::string(kDxfZero);
    if (t.aligned) {
      x.x2 = x.x;
      x.y2 = x.y;
      if (t.withZ) x.z2 = std::string(kDxfZero);
    }
    x.height = t.height;
    x.text = t.text;
    x.widthFactor = t.width;
    x.rotation = rotation(t.rotation, t.rotationDegrees);
    x.horizontal = t.horizontal;
    x.vertical = t.vertical;
    AddText(items_, x);
  }

 private:
  DxfItems& items_;
  SkyPlacement at_;
  bool same_;
  std::optional<int> colour_;
  long double cos_ = 1, sin_ = 0;
};

// A point of the map turned counterclockwise by the map turn about the centre, when the map
// is turned; the way the projection turns the map to true north.
TAcadPoint TurnWithMap(const TAcadPoint& p, const SkyMapStyle& style) {
  if (!style.rotate) return p;
  TAcadPoint q = PolarPoint(kMapCentre, static_cast<double>(PointDistance(kMapCentre, p)),
                            static_cast<double>(DirectionAngle(kMapCentre, p) +
                                                static_cast<long double>(style.turn) * kDegToRad));
  q.z = 0;
  return q;
}

double Radians(double degrees) { return static_cast<double>(degrees * kDegToRad); }

std::string PlaneElevation(const SkyMapStyle& style) {
  return FormatGeneral(SkyPlaneHeightMetres(style.planeHeight) * 1000.0);
}

// The hatch of the hidden sky: along each hatch direction, from the skyline to the circle.
void AddHatch(Sheet& sheet, const std::vector<TLineEnt>& outline, const SkyMapStyle& style) {
  const double step = style.hatchInterval;
  if (!(step > 0)) return;
  const double R = style.R();
  const double l = R * kOnCircle;  // nearer the circle: on the horizon
  const long count = static_cast<long>(std::trunc(359.0 / step));
  for (long i = 0; i <= count; ++i) {
    const double theta = Radians(static_cast<double>(i) * step);
    TAcadPoint q = PolarPoint(kMapCentre, R - kHatchProbeInset, theta);
    for (const TLineEnt& s : outline) {
      TAcadPoint p;
      if (!SegmentIntersection(kMapCentre, q, s.st, s.ed, true, p)) continue;
      if (!(PointDistance(kMapCentre, p) < R - l)) continue;
      p.z = 0;
      q = PolarPoint(kMapCentre, R, theta);
      sheet.line(style.layers.thatch, TurnWithMap(p, style), Num::General, Num::General,
                 TurnWithMap(q, style), Num::General, Num::General, true);
      break;
    }
  }
}

void AddPositionMarks(Sheet& sheet, const PositionMatch& positions, const SkyMapStyle& style) {
  const double R = style.R();
  const std::string& layer = style.layers.ttateiti;
  for (const PositionMark& m : positions.marks) {
    sheet.circle(layer, m.at, Num::General, false, R * kMarkCircleRatio);
    Sheet::TextAt t;
    t.layer = &layer;
    t.p = {m.at.x + static_cast<long double>(R * kMarkOffsetRatio), m.at.y, 0};
    t.height = FormatGeneral(R * kMarkTextRatio);
    t.text = "[" + FormatInt(m.no) + "]";
    t.aligned = false;  // left, baseline: the insertion point is the text's point
    t.rotation = "0.0";
    sheet.text(t);
  }
}

void AddTriangles(Sheet& sheet, const SkyFactorResult& result, const SkyMapStyle& style) {
  const double R = style.R();
  const std::string& layer = style.layers.tsansya;
  const std::string labelHeight = FormatGeneral(R * kTriangleLabelRatio);
  for (const SkyTriangle& tri : result.triangles) {
    const TAcadPoint& F = tri.nearApex;
    const TAcadPoint mid{(F.x + tri.foot.x) / 2, (F.y + tri.foot.y) / 2, 0};
    const TAcadPoint label = TurnWithMap(
        PolarPoint(mid, tri.row.takasa, static_cast<double>(DirectionAngle(mid, kMapCentre))), style);
    const TAcadPoint p = TurnWithMap(tri.foot, style);
    const TAcadPoint e = TurnWithMap(tri.farApex, style);
    const TAcadPoint f = TurnWithMap(F, style);
    sheet.circle(layer, label, Num::General, false, R * kTriangleLabelRatio);
    Sheet::TextAt t;
    t.layer = &layer;
    t.p = label;
    t.height = labelHeight;
    t.text = FormatInt(tri.row.no);
    t.withZ = true;
    t.rotation = "0.0";
    t.horizontal = 1;
    t.vertical = 2;
    sheet.text(t);
    auto side = [&](const TAcadPoint& a, const TAcadPoint& b) {
      sheet.line(layer, a, Num::Fixed4, Num::Fixed4, b, Num::Fixed4, Num::Fixed4, false);
    };
    side(f, p);
    side(f, e);
    side(kMapCentre, e);
    side(kMapCentre, f);
  }
}

// The six texts below the map: scale, latitude, plane height, areas, sky factor, point.
void AddTextsBelowMap(Sheet& sheet, const SkyMapStyle& style, double circle, double projected,
                      double factor) {
  const double R = style.R();
  const double h = 2.0 * style.T();
  const std::string height = FormatGeneral(style.T());
  const std::pair<double, std::string> lines[] = {
      {0.5, "目盛間隔 " + style.scaleText + "%%d"},
      {1.25, "緯度 = " + style.latitudeDegrees + "%%d" + style.latitudeMinutes + "'" +
                 style.latitudeSeconds + "\""},
      {2.0, "正射影 測定面高さ = " + TextFixed(SkyPlaneHeightMetres(style.planeHeight), 3) + " m"},
      {2.75, "水平円射影面積 " + TextFixed(circle, 3) + " , " + TextFixed(projected, 3)},
      {3.5, "天空率 = " + TextFixed(factor, 3) + "%"},
      {4.25, "測定点 " + style.pointName},
  };
  for (const auto& [k, string] : lines) {
    Sheet::TextAt t;
    t.layer = &style.layers.tenku;
    t.p = {0, -1.25 * R - (k + style.textsBelowShift) * h, 0};
    t.nx = Num::Zero;
    t.height = height;
    t.text = string;
    t.withZ = true;
    t.rotation = "0.0";
    t.horizontal = 1;
    t.vertical = 2;
    sheet.text(t);
  }
}

// The projected edges on the map's layer at the plane's elevation, one polyline each.
void AddProjectedEdges(Sheet& sheet, const SkyProjection& projection, const SkyMapStyle& style) {
  const std::string elevation = PlaneElevation(style);
  const std::string& map = style.layers.tenku;
  for (const std::vector<TAcadPoint>& polyline : projection.polylines) {
    DxfPolyline head;
    head.layer = map;
    head.color = sheet.colour();
    head.elevation = elevation;
    AddPolyline(sheet.items(), head);
    for (const TAcadPoint& v : polyline) {
      DxfVertex vertex;
      vertex.layer = map;
      std::tie(vertex.x, vertex.y) = sheet.xy(v, Num::Fixed4, Num::Fixed4);
      AddVertex(sheet.items(), vertex);
    }
    AddSeqend(sheet.items());
  }
}

// The heading lines above both tables: scale, plane height, radius, title.
std::vector<std::string> TableHeading(const SkyMapStyle& style, const std::string& radiusUnit,
                                      const std::string& title) {
  return {
      "目盛間隔 " + style.scaleText + "%%d",
      "正射影　測定面高さ = " + TextFixed(SkyPlaneHeightMetres(style.planeHeight), 3) + " m",
      "天空図半径(R) = " + TextFixed(style.R() / style.scale, 3) + radiusUnit,
      title,
  };
}

}  // namespace

double SkyMapTurn(const std::string& trueNorthText, bool rotate) {
  if (!rotate) return 0.0;
  const auto north = ParseReal(trueNorthText);
  const double theta = north && std::isfinite(static_cast<double>(*north))
                           ? static_cast<double>(*north)
                           : 90.0;
  return theta - 90.0;
}

double SkyPlaneHeightMetres(const std::string& planeHeight) {
  const auto v = ParseReal(planeHeight);
  if (!v || !std::isfinite(static_cast<double>(*v))) return 0.0;
  return static_cast<double>(*v);
}

DxfItems SkyEntities(const DxfItems& file) {
  const auto start = std::find(file.begin(), file.end(), kDxfEntitiesStart);
  if (start == file.end() || file.back() != kDxfFileEnd) return {};
  return DxfItems(start + 1, file.end() - 1);
}

DxfItems GatherSkyFiles(const std::vector<DxfItems>& files) {
  DxfItems out;
  BeginDxfWithHidden2(out);
  for (const DxfItems& file : files) {
    const DxfItems entities = SkyEntities(file);
    out.insert(out.end(), entities.begin(), entities.end());
  }
  EndDxf(out);
  return out;
}

DxfItems SkyMapFile(const SkyProjection& projection, const SkyMapStyle& style,
                    const SkyPlacement& at) {
  DxfItems items;
  BeginDxfWithHidden2(items);
  Sheet sheet(items, at, style.colour);
  const double R = style.R(), T = style.T();
  const std::string& map = style.layers.tenku;
  const std::string& scale = style.layers.tmemori;
  using N = Num;

  sheet.circle(map, kMapCentre, N::Zero, true, R);

  const double tick = R + kCompassTick * T;
  sheet.line(map, {0, R, 0}, N::Zero, N::General, {0, tick, 0}, N::Zero, N::General, true);
  sheet.line(map, {-R, 0, 0}, N::General, N::Zero, {-tick, 0, 0}, N::General, N::Zero, true);
  sheet.line(map, {R, 0, 0}, N::General, N::Zero, {tick, 0, 0}, N::General, N::Zero, true);
  sheet.line(map, {0, -R, 0}, N::Zero, N::General, {0, -tick, 0}, N::Zero, N::General, true);

  const double letter = R + kCompassLetter * T;
  struct Letter {
    const char* text;
    TAcadPoint p;
    bool onYAxis;
    const char* rotation;
    double degrees;
  };
  const Letter letters[] = {
      {"N", {0, letter, 0}, true, nullptr, 0.0},
      {"W", {-letter, 0, 0}, false, "90", 90.0},
      {"E", {letter, 0, 0}, false, "270", 270.0},
      {"S", {0, -letter, 0}, true, "180", 180.0},
  };
  const std::string letterHeight = FormatGeneral(kCompassTick * T);
  for (const Letter& l : letters) {
    Sheet::TextAt t;
    t.layer = &map;
    t.p = l.p;
    t.nx = l.onYAxis ? N::Zero : N::General;
    t.ny = l.onYAxis ? N::General : N::Zero;
    t.height = letterHeight;
    t.text = l.text;
    t.rotation = l.rotation;
    t.rotationDegrees = l.degrees;
    t.horizontal = 1;
    t.vertical = 1;
    sheet.text(t);
  }

  // Every third scale line and ring is continuous (0°, 90°, 180°, 270° at a 30° interval).
  const double delta = style.scaleInterval;
  if (delta > 0) {
    const long lines = static_cast<long>(std::trunc(359.0 / delta));
    for (long i = 0; i <= lines; ++i) {
      const TAcadPoint end = PolarPoint(kMapCentre, R, Radians(static_cast<double>(i) * delta));
      sheet.line(scale, kMapCentre, N::Zero, N::Zero, end, N::General, N::General, true, i % 3 != 0);
    }
    const long rings = static_cast<long>(std::trunc(89.0 / delta)) - 1;
    for (long i = 1; i <= rings; ++i) {
      const double radius = R * std::cos(Radians(90.0 - static_cast<double>(i) * delta));
      sheet.circle(scale, kMapCentre, N::Zero, true, radius, i % 3 != 0);
    }
  }

  AddProjectedEdges(sheet, projection, style);
  EndDxf(items);
  return items;
}

DxfItems SkyProjectionFile(const SkyProjection& projection, const SkyMapStyle& style,
                           const SkyPlacement& at) {
  DxfItems items;
  BeginDxfWithHidden2(items);
  Sheet sheet(items, at, style.colour);
  AddProjectedEdges(sheet, projection, style);
  EndDxf(items);
  return items;
}

PositionMatch MatchPositionRows(const std::vector<TTateiti>& rows,
                                const std::vector<TAcadPoint>& corners, const SkyMapStyle& style) {
  PositionMatch match;
  match.rows = rows;
  const double R = style.R();
  // The map has true north along +Y; this brings a map direction back to the drawing's.
  const long double shift = static_cast<long double>(Radians(style.trueNorth)) - kHalfPi;
  std::vector<long double> azimuth(corners.size()), distance(corners.size());
  for (size_t k = 0; k < corners.size(); ++k) {
    long double a = DirectionAngle(kMapCentre, corners[k]) + shift;
    while (a > kTwoPi) a -= kTwoPi;
    while (a < 0) a += kTwoPi;
    azimuth[k] = a * static_cast<long double>(kRadToDeg);
    distance[k] = PointDistance(kMapCentre, corners[k]);
  }
  std::vector<char> taken(corners.size(), 0);
  for (TTateiti& row : match.rows) {
    row.no = 0;
    long double best = R;
    std::optional<size_t> chosen;
    for (size_t k = 0; k < corners.size(); ++k) {
      if (taken[k]) continue;
      // Directions on either side of the drawing's +X axis (0° and just under 360°) are
      // the same direction.
      long double diff = std::fabs(static_cast<long double>(row.houido) - azimuth[k]);
      diff = std::min(diff, 360.0L - diff);
      if (diff < kSameDirectionDeg && best > distance[k]) {
        chosen = k;
        best = distance[k];
      }
    }
    // Only the corner finally named is taken: a farther corner passed over on the way stays
    // free for the row that describes it.
    if (chosen) {
      row.no = static_cast<std::int32_t>(*chosen + 1);
      taken[*chosen] = 1;
    }
  }

  // A building corner shared by several edges is listed once.
  for (size_t i = 0; i < match.rows.size(); ++i) {
    const TTateiti& a = match.rows[i];
    if (a.no <= 0) continue;
    for (size_t j = i + 1; j < match.rows.size(); ++j) {
      TTateiti& b = match.rows[j];
      if (b.no <= 0) continue;
      if (std::fabs(a.kyori - b.kyori) < kSamePositionRow &&
          std::fabs(a.takasa - b.takasa) < kSamePositionRow &&
          std::fabs(a.houido - b.houido) < kSamePositionRow &&
          std::fabs(a.miagedo - b.miagedo) < kSamePositionRow)
        b.no = 0;
    }
  }

  for (const TTateiti& row : match.rows)
    if (row.no > 0)
      match.marks.push_back({row.no, TurnWithMap(corners[static_cast<size_t>(row.no - 1)], style)});
  return match;
}

DxfItems SkyResultFile(const std::vector<TLineEnt>& outline, const SkyFactorResult& result,
                       const PositionMatch& positions, const SkyMapStyle& style, bool drawings,
                       const std::vector<std::string>& exported, const SkyPlacement& at) {
  if (!result.computed) return {};
  DxfItems items;
  BeginDxfWithCopiedLineTypes(items, exported);
  Sheet sheet(items, at, style.colour);
  AddHatch(sheet, outline, style);
  if (drawings && style.positionTable) AddPositionMarks(sheet, positions, style);
  if (drawings && style.triangleTable) AddTriangles(sheet, result, style);
  const SkyFactorValues& v = result.values;
  AddTextsBelowMap(sheet, style, v.circle3, v.sector - v.triangleSum, v.factor);
  EndDxf(items);
  return items;
}

DxfItems SkyAreaOutlineFile(const std::vector<TLineEnt>& outline, const SkyMapStyle& style,
                            const std::vector<std::string>& exported, const SkyPlacement& at) {
  DxfItems items;
  BeginDxfWithCopiedLineTypes(items, exported);
  Sheet sheet(items, at, style.colour);
  AddHatch(sheet, outline, style);
  if (!outline.empty()) {
    DxfPolyline head;
    head.layer = style.layers.tenku;
    head.color = style.colour;
    head.elevation = PlaneElevation(style);
    head.closed = true;
    AddPolyline(items, head);
    for (const TLineEnt& s : outline) {
      DxfVertex vertex;
      vertex.layer = style.layers.tenku;
      std::tie(vertex.x, vertex.y) = sheet.xy(TurnWithMap(s.st, style), Num::Fixed4, Num::Fixed4);
      AddVertex(items, vertex);
    }
    AddSeqend(items);
  }
  EndDxf(items);
  return items;
}

double AreaModeSkyFactor(double measured, const SkyMapStyle& style) {
  const double r = style.R() / style.scale;
  const double circle = r * r * static_cast<double>(kPi);
  return (circle - measured / (style.scale * style.scale)) / circle * 100.0;
}

DxfItems DrawTenkuText(double measured, const SkyMapStyle& style,
                       const std::vector<std::string>& exported, const SkyPlacement& at) {
  DxfItems items;
  BeginDxfWithCopiedLineTypes(items, exported);
  Sheet sheet(items, at, style.colour);
  const double r = style.R() / style.scale;
  const double circle = r * r * static_cast<double>(kPi);
  AddTextsBelowMap(sheet, style, circle, measured / (style.scale * style.scale),
                   AreaModeSkyFactor(measured, style));
  EndDxf(items);
  return items;
}

DxfItems SkyTriangleTableFile(const SkyFactorResult& result, const SkyMapStyle& style,
                              const std::vector<std::string>& exported, const SkyPlacement& at) {
  if (!result.computed) return {};
  DxfItems items;
  BeginDxfWithCopiedLineTypes(items, exported);
  Sheet sheet(items, at, style.colour);
  const std::string& layer = style.layers.tsansya;
  const double S = style.scale;
  const double h = 2.0 * style.T();
  const std::string height = FormatGeneral(style.T());
  const long n = static_cast<long>(result.triangles.size());
  using N = Num;
  // Rows go down from 0; written as 0 - k h so that the top line reads 0.0000, not -0.0000.
  auto down = [&](double k) { return 0.0 - k * h; };

  for (long i = 0; i <= n + 2; ++i)
    sheet.line(layer, {0, down(static_cast<double>(i)), 0}, N::Fixed4, N::Fixed4,
               {16 * h, down(static_cast<double>(i)), 0}, N::Fixed4, N::Fixed4, false);
  // The columns of the number, the base and the height stop above the total row.
  for (long j = 0; j <= 4; ++j) {
    const double x = 4 * h * static_cast<double>(j);
    const double y1 = (j == 1 || j == 2) ? down(static_cast<double>(n + 1))
                                         : down(static_cast<double>(n + 2));
    sheet.line(layer, {x, 0, 0}, N::General, N::Fixed4, {x, y1, 0}, N::General, N::Fixed4, false);
  }

  auto text = [&](double x, double y, const std::string& string, int horizontal) {
    Sheet::TextAt t;
    t.layer = &layer;
    t.p = {x, y, 0};
    t.height = height;
    t.text = string;
    t.withZ = true;
    t.rotation = "0.0";
    t.horizontal = horizontal;
    t.vertical = 2;
    sheet.text(t);
  };
  constexpr int kLeft = 0, kCentred = 1, kRight = 2;

  const std::vector<std::string> heading =
      TableHeading(style, "(図寸mm)", std::string("三斜計算　最大分割角 = ") +
                                          kLargestTriangleAngle + "%%d");
  for (size_t k = 0; k < heading.size(); ++k)
    text(h, (3.5 - static_cast<double>(k)) * h, heading[k], kLeft);

  text(2 * h, down(0.5), "三角形No.", kCentred);
  text(7 * h, down(0.5), "底辺(mm)", kRight);
  text(11 * h, down(0.5), "高さ(mm)", kRight);
  text(15.5 * h, down(0.5), "面積(mm2)", kRight);

  for (long i = 0; i < n; ++i) {
    const TSansya& row = result.triangles[static_cast<size_t>(i)].row;
    const double y = down(static_cast<double>(i) + 1.5);
    text(2 * h, y, FormatInt(row.no), kCentred);
    text(7.5 * h, y, TextFixed(row.teihen / S, 5), kRight);
    text(11.5 * h, y, TextFixed(row.takasa / S, 5), kRight);
    text(15.5 * h, y, TextFixed(row.menseki, 3), kRight);
  }

  const SkyFactorValues& v = result.values;
  const double projected = v.sector - v.triangleSum;
  const double below = static_cast<double>(n);
  text(h, down(below + 1.5), "三斜面積合計", kLeft);
  text(15.5 * h, down(below + 1.5), TextFixed(v.triangleSum, 3), kRight);
  text(0.5 * h, down(below + 2.5), "扇形面積 (扇形中心角 = " + TextFixed(v.span, 3) + "%%d)", kLeft);
  text(15.5 * h, down(below + 2.5), TextFixed(v.sector, 3), kRight);
  text(0.5 * h, down(below + 3.5), "扇形面積 - 三斜面積合計 = 水平円射影面積", kLeft);
  text(15.5 * h, down(below + 3.5), TextFixed(projected, 3), kRight);
  text(0.5 * h, down(below + 4.5), "天空図円面積", kLeft);
  text(15.5 * h, down(below + 4.5), TextFixed(v.circle3, 3), kRight);
  text(0.5 * h, down(below + 5.5), "三斜計算　　天空率", kLeft);
  text(0.5 * h, down(below + 6.5),
       "(" + TextFixed(v.circle3, 3) + " - " + TextFixed(projected, 3) + " ) / " +
           TextFixed(v.circle3, 3) + " * 100 = " + TextFixed(v.factor, 3) + "%",
       kLeft);
  EndDxf(items);
  return items;
}

double MapAzimuth(double houido, double trueNorth) {
  double a = 90.0 - trueNorth + houido;
  while (a > 360.0) a -= 360.0;
  while (a < 0.0) a += 360.0;
  if (a > 270.0) a -= 360.0;  // east of south reads negative: (-90, 270]
  return a;
}

DxfItems DrawTateiti(const std::vector<TTateiti>& rows, const SkyMapStyle& style,
                     const std::vector<std::string>& exported, const SkyPlacement& at) {
  std::vector<TTateiti> listed;
  for (const TTateiti& r : rows)
    if (r.no > 0) listed.push_back(r);
  if (listed.empty()) return {};
  std::stable_sort(listed.begin(), listed.end(),
                   [](const TTateiti& a, const TTateiti& b) { return a.no < b.no; });

  DxfItems items;
  BeginDxfWithCopiedLineTypes(items, exported);
  Sheet sheet(items, at, style.colour);
  const std::string& layer = style.layers.ttateiti;
  const double S = style.scale;
  const double p = 2.0 * style.T();
  const std::string height = FormatGeneral(style.T());
  const long n = static_cast<long>(listed.size());
  using N = Num;
  auto down = [&](double k) { return 0.0 - k * p; };
  auto line = [&](double x1, double y1, double x2, double y2) {
    sheet.line(layer, {x1, y1, 0}, N::Fixed4, N::Fixed4, {x2, y2, 0}, N::Fixed4, N::Fixed4, false);
  };

  // The header is a group row (0 to -p) over the plan and map columns and a two-line column
  // header (-p to -3p); the number column's header spans both.
  for (long i = 0; i <= n + 3; ++i) {
    if (i == 2) continue;
    line(i == 1 ? 3 * p : 0.0, down(static_cast<double>(i)), 18 * p, down(static_cast<double>(i)));
  }
  for (long j = 0; j <= 6; ++j) {
    const double x = 3 * p * static_cast<double>(j);
    line(x, (j == 2 || j == 4 || j == 5) ? down(1) : 0.0, x, down(static_cast<double>(n + 3)));
  }

  auto text = [&](double x, double y, const std::string& string, int horizontal,
                  const char* width = "0.8") {
    Sheet::TextAt t;
    t.layer = &layer;
    t.p = {x, y, 0};
    t.height = height;
    t.text = string;
    t.horizontal = horizontal;
    t.vertical = 2;
    t.width = width;
    sheet.text(t);
  };
  constexpr int kLeft = 0, kCentred = 1, kRight = 2;
  constexpr const char* kNarrow = "0.75";

  const std::vector<std::string> heading = TableHeading(style, " (図寸mm)", "建物位置確認表");
  for (size_t k = 0; k < heading.size(); ++k)
    text(p, (3.5 - static_cast<double>(k)) * p, heading[k], kLeft);

  const struct {
    double x, y;
    const char* text;
    const char* width;
  } headers[] = {
      {1.5, 1, "位置", "0.8"},          {1.5, 2, "No.", "0.8"},
      {6, 0.5, "配置図", "0.8"},        {4.5, 1.5, "距離", "0.8"},
      {4.5, 2.5, "(実寸m)", "0.8"},     {7.5, 1.5, "高さ", "0.8"},
      {7.5, 2.5, "(実寸m)", "0.8"},     {13.5, 0.5, "天空図", "0.8"},
      {10.5, 1.5, "方位角", "0.8"},     {10.5, 2.5, "(%%d)", "0.8"},
      {13.5, 1.5, "仰角:h", "0.8"},     {13.5, 2.5, "(%%d)", "0.8"},
      {16.5, 1.5, "R*cos(h)", kNarrow}, {16.5, 2.5, "(図寸mm)", "0.8"},
  };
  for (const auto& hd : headers) text(hd.x * p, down(hd.y), hd.text, kCentred, hd.width);

  for (long k = 1; k <= n; ++k) {
    const TTateiti& r = listed[static_cast<size_t>(k - 1)];
    const double y = down(static_cast<double>(k) + 2.5);
    text(1.5 * p, y, "[" + FormatInt(r.no) + "]", kCentred);
    text(5.75 * p, y, TextFixed(r.kyori / 1000.0, 3), kRight);
    text(8.75 * p, y, TextFixed(r.takasa / 1000.0, 3), kRight);
    text(11.75 * p, y, TextFixed(MapAzimuth(r.houido, style.trueNorth), 3), kRight, kNarrow);
    text(14.75 * p, y, TextFixed(r.miagedo, 3), kRight);
    text(17.75 * p, y, TextFixed(r.rcosh / S, 3), kRight);
  }
  EndDxf(items);
  return items;
}

SkyPointFiles SkyTriangleModeFiles(const SkyProjection& projection,
                                   const std::vector<TLineEnt>& outline,
                                   const SkyFactorResult& result, const SkyMapStyle& style,
                                   bool drawings, const std::vector<std::string>& exported,
                                   const std::optional<TAcadPoint>& base) {
  SkyPointFiles files;
  files.map = SkyMapFile(projection, style, base ? MapPlacement(*base, style) : SkyPlacement{});
  if (!result.computed) return files;
  const bool positions = drawings && style.positionTable;
  if (positions) files.positions = MatchPositionRows(projection.positionRows, result.corners, style);
  files.results = SkyResultFile(outline, result, files.positions, style, drawings, exported,
                                base ? ResultPlacement(*base) : SkyPlacement{});
  if (drawings && style.triangleTable)
    files.triangleTable = SkyTriangleTableFile(result, style, exported);
  if (positions) files.positionTable = DrawTateiti(files.positions.rows, style, exported);
  return files;
}

}  // namespace umbra
