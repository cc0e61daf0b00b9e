// render/scene.cpp — a result file's entities and the building edges as plan strokes and texts.
#include "render/scene.h"

#include <cmath>
#include <set>

#include "geom/tolerance.h"

namespace umbra {
namespace {

constexpr double kDegToRad = static_cast<double>(kPi / 180.0L);
// A bulge below this is a straight piece: its arc would rise less than a millionth of the
// piece's length.
constexpr double kStraightBulge = 1e-9;
// Chords per full turn where an arc leaves the plan (an extrusion other than up or down) and
// is drawn as the polygon of its projection.
constexpr int kChordsPerTurnOffPlan = 128;
// Paper-space entities carry group 67 = 1.
constexpr std::int16_t kPaperSpace = 1;
constexpr std::int16_t kLayerFrozen = 1;   // group 70 of a layer
constexpr std::int16_t kPolylineMesh = 16;   // POLYLINE group 70: a polygon mesh
constexpr std::int16_t kPolyfaceMesh = 64;   // and a polyface mesh: no path through vertices

void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An MTEXT value as plain lines: paragraph breaks become line ends, a non-breaking space a
// space; other formatting codes are shown as they stand.
std::string ShownMtext(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char next = value[i + 1];
      if (next == 'P' || next == '~' || next == '\\') {
        out += next == 'P' ? '\n' : next == '~' ? ' ' : '\\';
        ++i;
        continue;
      }
    }
    out += value[i];
  }
  return ShownText(out);
}

// The layers whose entities the CAD does not show: off (a negative colour) or frozen.
std::set<std::string> HiddenLayers(const DxfTables& t) {
  std::set<std::string> hidden;
  for (const TLayer& layer : t.LayerTable)
    if (layer.color < 0 || (layer.code70 & kLayerFrozen)) hidden.insert(layer.Name);
  return hidden;
}

class SceneBuilder {
 public:
  SceneBuilder(const DxfTables& t, Scene& scene) : t_(t), scene_(scene), hidden_(HiddenLayers(t)) {}

  void lines() {
    for (const TAcadLineBlk& l : t_.EntityLines) {
      if (!shown(l.layer, l.code67)) continue;
      SceneStroke s = styled(l.layer, l.ltype, l.color);
      s.vertices = {{Real(l.st.x), Real(l.st.y)}, {Real(l.ed.x), Real(l.ed.y)}};
      scene_.strokes.push_back(std::move(s));
    }
  }

  void circles() {
    for (const TCircleBlk& c : t_.EntityCircles) {
      if (!shown(c.layer, c.code67) || !(c.hankei > 0)) continue;
      std::vector<PathVertex> round = ArcVertices(c.center, c.hankei, 0.0, 360.0);
      round.pop_back();  // closed: the third corner is the first
      add(styled(c.layer, c.ltype, c.color), std::move(round), true, c.code210);
    }
    for (const TArcBlk& a : t_.EntityArcs) {
      if (!shown(a.layer, a.code67) || !(a.hankei > 0)) continue;
      add(styled(a.layer, a.ltype, a.color), ArcVertices(a.center, a.hankei, a.st, a.ed), false,
          a.code210);
    }
  }

  void polylines() {
    // Each vertex names its polyline by the polyline's place in its table.
    std::vector<std::vector<const TLwpEle*>> corners(t_.EntityPolylines.size());
    for (const TLwpEle& v : t_.EntityVertices)
      if (v.ihand >= 0 && static_cast<size_t>(v.ihand) < corners.size())
        corners[static_cast<size_t>(v.ihand)].push_back(&v);
    for (size_t i = 0; i < t_.EntityPolylines.size(); ++i) {
      const TLwpBlk& p = t_.EntityPolylines[i];
      if (!shown(p.layer, p.code67) || (p.code70 & (kPolylineMesh | kPolyfaceMesh))) continue;
      if (corners[i].size() < 2) continue;
      std::vector<PathVertex> vertices;
      for (const TLwpEle* v : corners[i])
        vertices.push_back({Real(v->code10.x), Real(v->code10.y), v->code42});
      const bool closed = (p.code70 & kPolylineClosed) != 0;
      // A 3-D polyline's vertices are world points; a 2-D one's lie in its object system at
      // its elevation.
      const TAcadPoint normal = (p.code70 & kPolyline3D) ? kWorldZ : p.code210;
      add(styled(p.layer, p.ltype, p.color), std::move(vertices), closed, normal, p.Koudo);
    }
  }

  void texts() {
    for (const TTextBlk& x : t_.EntityTexts) {
      if (!shown(x.layer, x.code67)) continue;
      SceneText s;
      s.text = x.mtflag ? ShownMtext(x.str) : ShownText(x.str);
      if (s.text.empty() || !(x.code40 > 0)) continue;
      s.color = AciColor(x.color);
      s.height = x.code40;
      s.widthFactor = x.code41 > 0 ? x.code41 : 1.0;
      s.rotation = x.code50 * kDegToRad;
      s.x = Real(x.pt10.x);
      s.y = Real(x.pt10.y);
      if (x.mtflag) {
        mtextAlignment(x.code71, s);
      } else if (x.code72 != 0 || x.code73 != 0) {
        s.align = x.code72 >= 0 && x.code72 <= 5 ? static_cast<TextAlign>(x.code72) : TextAlign::kLeft;
        s.base = x.code73 >= 0 && x.code73 <= 3 ? static_cast<TextBase>(x.code73) : TextBase::kBaseline;
        // Aligned and fitted texts run from the first point to the second; the others hang
        // on the second alone.
        const bool between = s.align == TextAlign::kAligned || s.align == TextAlign::kFit;
        if (between) {
          s.x2 = Real(x.pt11.x);
          s.y2 = Real(x.pt11.y);
          s.base = TextBase::kBaseline;
        } else {
          s.x = Real(x.pt11.x);
          s.y = Real(x.pt11.y);
        }
      }
      scene_.texts.push_back(std::move(s));
    }
  }

 private:
  static double Real(long double v) { return static_cast<double>(v); }

  bool shown(const std::string& layer, std::int16_t space) const {
    return space != kPaperSpace && !hidden_.contains(layer);
  }

  // Colour as read (a "by layer" colour is already the layer's); the line type of the
  // entity, or of its layer when it follows the layer.
  SceneStroke styled(const std::string& layer, const std::string& ltype, std::int16_t color) const {
    SceneStroke s;
    s.color = AciColor(color);
    std::string type = ltype;
    if (type == "BYLAYER") {
      type.clear();
      for (const TLayer& l : t_.LayerTable)
        if (l.Name == layer) {
          type = l.ltype;
          break;
        }
    }
    s.dashed = !(type.empty() || type == "CONTINUOUS" || type == "BYLAYER" || type == "BYBLOCK");
    return s;
  }

  // MTEXT attachment 1 to 9: top, middle, bottom rows of left, centre, right.
  static void mtextAlignment(std::int16_t attachment, SceneText& s) {
    if (attachment < 1 || attachment > 9) attachment = 1;
    const int column = (attachment - 1) % 3, row = (attachment - 1) / 3;
    s.align = static_cast<TextAlign>(column);
    s.base = row == 0 ? TextBase::kTop : row == 1 ? TextBase::kMiddle : TextBase::kBottom;
  }

  // An arc of the object system from start to end degrees counter-clockwise (the whole circle
  // when they are equal) as two bulged pieces, each under a half turn: three corners.
  static std::vector<PathVertex> ArcVertices(const TAcadPoint& c, double r, double start, double end) {
    double sweep = std::fmod(end - start, 360.0);
    if (sweep <= 0) sweep += 360.0;  // equal angles: the whole circle
    const double a0 = start * kDegToRad, half = sweep / 2 * kDegToRad;
    const double bulge = std::tan(half / 4);
    std::vector<PathVertex> v;
    for (int k = 0; k < 3; ++k) {
      const double a = a0 + k * half;
      v.push_back({Real(c.x) + r * std::cos(a), Real(c.y) + r * std::sin(a), k < 2 ? bulge : 0.0});
    }
    return v;
  }

  // Object-system vertices into plan strokes. Seen from above, an object system whose axis
  // points up is the world's own and one pointing down mirrors x (and turns arcs the other
  // way); any other tilts the drawing, and its arcs become the chords of their projection.
  void add(SceneStroke s, std::vector<PathVertex> vertices, bool closed, const TAcadPoint& normal,
           double elevation = 0.0) {
    const bool plan = std::fabs(normal.x) < kArbitraryAxis && std::fabs(normal.y) < kArbitraryAxis;
    if (plan && normal.z > 0) {
      s.vertices = std::move(vertices);
    } else if (plan) {
      for (PathVertex& v : vertices) s.vertices.push_back({-v.x, v.y, -v.bulge});
    } else {
      const OcsBasis basis = OcsBasis::Of(normal);
      for (const TAcadPoint& p : Chords(vertices, closed, elevation)) {
        const TAcadPoint w = basis.toWorld(p);
        s.vertices.push_back({Real(w.x), Real(w.y), 0.0});
      }
    }
    s.closed = closed;
    scene_.strokes.push_back(std::move(s));
  }

  // The corners with every bulged piece replaced by its chords.
  static std::vector<TAcadPoint> Chords(const std::vector<PathVertex>& v, bool closed, double z) {
    std::vector<TAcadPoint> out;
    for (size_t i = 0; i < v.size(); ++i) {
      const TAcadPoint p{v[i].x, v[i].y, z};
      out.push_back(p);
      const bool last = i + 1 == v.size();
      if (std::fabs(v[i].bulge) < kStraightBulge || (last && !closed)) continue;
      const PathVertex& n = v[last ? 0 : i + 1];
      const BulgeArc arc = BulgeToArc(p, TAcadPoint{n.x, n.y, z}, v[i].bulge);
      long double from = arc.start, sweep = arc.end - arc.start;
      if (sweep <= 0) sweep += kTwoPi;
      const int pieces = std::max(2, static_cast<int>(sweep / kTwoPi * kChordsPerTurnOffPlan));
      for (int k = 1; k < pieces; ++k) {
        // Clockwise pieces are walked from the end of the counter-clockwise arc backwards.
        const long double a = v[i].bulge > 0 ? from + sweep * k / pieces : arc.end - sweep * k / pieces;
        out.push_back({arc.centre.x + arc.radius * std::cos(a), arc.centre.y + arc.radius * std::sin(a), z});
      }
    }
    return out;
  }

  const DxfTables& t_;
  Scene& scene_;
  const std::set<std::string> hidden_;
};

}  // namespace

std::string ShownText(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value.substr(i, 2) != "%%" || i + 2 >= value.size()) {
      out += value[i];
      continue;
    }
    const char code = value[i + 2];
    const char lower = static_cast<char>(code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code);
    if (lower == 'd') {
      AppendUtf8(out, 0x00B0);
    } else if (lower == 'p') {
      AppendUtf8(out, 0x00B1);
    } else if (lower == 'c') {
      AppendUtf8(out, 0x2300);
    } else if (code == '%') {
      out += '%';
    } else if (lower == 'u' || lower == 'o') {
      // switches of lines above and below the text: not drawn
    } else if (IsDigit(code) && i + 4 < value.size() && IsDigit(value[i + 3]) && IsDigit(value[i + 4])) {
      const unsigned n = static_cast<unsigned>((code - '0') * 100 + (value[i + 3] - '0') * 10 + (value[i + 4] - '0'));
      if (n >= 32) AppendUtf8(out, n);
      i += 2;
    } else {
      out += "%%";
      i += 1;
      continue;
    }
    i += 2;
  }
  return out;
}

Scene SceneOf(const DxfTables& result, const std::vector<TLineEnt>& buildings) {
  Scene scene;
  for (const TLineEnt& e : buildings) {
    const TAcadPoint a = e.st, b = e.ed;
    // Vertical edges are points seen from above.
    if (std::fabs(a.x - b.x) <= kSamePoint && std::fabs(a.y - b.y) <= kSamePoint) continue;
    SceneStroke s;
    s.color = kBuildingGrey;
    s.vertices = {{static_cast<double>(a.x), static_cast<double>(a.y)},
                  {static_cast<double>(b.x), static_cast<double>(b.y)}};
    scene.beneath.push_back(std::move(s));
  }
  SceneBuilder builder(result, scene);
  builder.lines();
  builder.polylines();
  builder.circles();
  builder.texts();
  return scene;
}

PlanBox<double> StrokesBox(const std::vector<SceneStroke>& strokes) {
  PlanBox<double> box = PlanBox<double>::HoldingNothing();
  for (const SceneStroke& s : strokes) {
    const size_t n = s.vertices.size();
    for (size_t i = 0; i < n; ++i) {
      const PathVertex& v = s.vertices[i];
      box.add(TAcadPoint{v.x, v.y, 0});
      const bool last = i + 1 == n;
      if (std::fabs(v.bulge) < kStraightBulge || (last && !s.closed)) continue;
      // A bulged piece reaches out to the arc's extreme points that lie on it: those of the
      // four axis directions its turn passes.
      const PathVertex& w = s.vertices[last ? 0 : i + 1];
      const BulgeArc arc = BulgeToArc(TAcadPoint{v.x, v.y, 0}, TAcadPoint{w.x, w.y, 0}, v.bulge);
      long double sweep = arc.end - arc.start;
      if (sweep < 0) sweep += kTwoPi;
      for (int q = 0; q < 4; ++q) {
        long double along = q * kHalfPi - arc.start;
        along = std::fmod(along + 2 * kTwoPi, kTwoPi);
        if (along <= sweep)
          box.add(TAcadPoint{arc.centre.x + arc.radius * std::cos(q * kHalfPi),
                             arc.centre.y + arc.radius * std::sin(q * kHalfPi), 0});
      }
    }
  }
  return box;
}

}  // namespace umbra
