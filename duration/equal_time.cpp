// duration/equal_time.cpp — passes, boundary walks, region erasing, smoothing and the
// result file of the equal-time shadow diagram.
#include "duration/equal_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "duration/evaluation.h"
#include "dxf/number_format.h"
#include "geom/text.h"
#include "geom/tolerance.h"
#include "shadow/input_field.h"
#include "shadow/time_shadow.h"
#include "shadow/time_text.h"

namespace umbra {
namespace {

constexpr auto Refuse = &Refused<EqualTimeReading>;
constexpr auto NotANumber = &RefusedNotANumber<EqualTimeReading>;

constexpr int kMaxPasses = 50;
// The coarse mesh covers the day's shadow extent grown by these parts of its size, on the
// low sides first and then, from the grown low sides, on the high sides.
constexpr double kCoarseGrowLow = 0.025;
constexpr double kCoarseGrowHigh = 0.0244;
constexpr int kNoChoiceMeshCells = 640;
constexpr int kNoChoiceStepSeconds = 60;

constexpr InputField kSmoothing{"ｽﾑｰｼﾞﾝｸﾞ係数", "smoothing factor"};
constexpr InputField kEvaluation{"評価時間", "evaluation step"};

int FirstChecked(const std::array<bool, kDurationItemCount>& checked) {
  for (int i = 0; i < kDurationItemCount; ++i)
    if (checked[i]) return i;
  return -1;
}

}  // namespace

std::string DurationCaption(int item) {
  const int halves = 3 + item;  // 1.5 h is three half hours
  return std::to_string(halves / 2) + (halves % 2 ? ".5" : ".0") + "Hr";
}

double DurationHours(int item) { return 1.5 + 0.5 * item; }

int DurationColour(int item) { return item % 5 + 2; }

int EvaluationMeshCells(int choice) {
  const std::optional<EvaluationChoice> entry = EvaluationChoiceOf(choice);
  return entry ? entry->meshCells : kNoChoiceMeshCells;
}

int EvaluationStepSeconds(int choice, bool tenth) {
  const std::optional<EvaluationChoice> entry = EvaluationChoiceOf(choice);
  return StepSeconds(entry ? entry->stepSeconds : kNoChoiceStepSeconds, tenth);
}

EqualTimeReading ReadEqualTime(const EqualTimeTexts& texts) {
  const SunPreparation sun = PrepareSun(texts.sun);
  if (!sun) return RefusedSun<EqualTimeReading>(sun.error);
  const auto start = FiniteNumber(texts.start);
  if (!start) return NotANumber(kStartField, texts.start);
  const auto end = FiniteNumber(texts.end);
  if (!end) return NotANumber(kEndField, texts.end);
  const auto plane = FiniteNumber(texts.plane);
  if (!plane) return NotANumber(kPlaneField, texts.plane);
  const auto textHeight = FiniteNumber(texts.textHeight);
  if (!textHeight) return NotANumber(kTextHeightField, texts.textHeight);
  // A window that ends before it starts samples nothing: every duration would be zero.
  if (*start > *end) return Refuse(kStartField, "終了時刻より後です．", "is after the end time");
  if (auto refused = RefusedPlaneOrTextHeight<EqualTimeReading>(*plane, *textHeight))
    return *refused;
  if (texts.smoothingFactor < 2 || texts.smoothingFactor > 20)
    return Refuse(kSmoothing, "2 から 20 までの値を入力してください．", "must lie between 2 and 20");

  EqualTimeSetup setup;
  setup.sun = *sun.setup;
  setup.start = *start;
  setup.end = *end;
  setup.planeHeight = *plane * 1000.0;
  setup.textHeight = texts.textHeight;
  setup.layer = texts.layer;
  setup.checked = texts.checked;
  setup.evaluation = texts.evaluation;
  setup.tenth = texts.tenth;
  setup.smoothing = texts.smoothing;
  setup.smoothingFactor = texts.smoothingFactor;
  setup.trueNorth = setup.sun.GB_kita * kNorthDegToRad;

  // The counters are 16-bit: a run sampling more instants would wrap them and draw a wrong
  // diagram, so it is refused before it starts.
  const long instants = StepCount(setup.start, setup.end, setup.stepMinutes()) - 1;
  if (instants > kMaxSampledInstants) {
    const std::string n = std::to_string(instants);
    const std::string seconds = std::to_string(setup.stepSeconds());
    return Refuse(kEvaluation, "時刻範囲を " + seconds + " 秒ごとに評価すると " + n +
                      " 時刻となり，数えられる 65535 時刻を超えます．時刻範囲か評価時間を見直してください．",
                  "the window from " + texts.start + " h to " + texts.end + " h at a step of " +
                      seconds + " s samples " + n + " instants; at most 65535 can be counted");
  }
  EqualTimeReading reading;
  reading.setup = setup;
  return reading;
}

double DurationThreshold(double d, double stepMinutes, double start, double end) {
  double A = d * 60.0 / stepMinutes;
  if (d >= end - start) A -= 1.0;
  return A;
}

std::optional<PlanBox<double>> GetToujiHani(const std::vector<TLineEnt>& buildings,
                                         const EqualTimeSetup& setup, ShadowCounts& counts,
                                         RunHooks& hooks, int threads) {
  counts.Clear();
  TimeShadowSetup day;
  day.sun = setup.sun;
  day.start = setup.start;
  day.end = setup.end;
  day.planeHeight = setup.planeHeight;
  const std::optional<PlanBox<double>> extent = GetKageHani(buildings, day);
  if (!extent) {
    hooks.setPosition(0);
    return std::nullopt;
  }
  double xmin = extent->minX, ymin = extent->minY, xmax = extent->maxX, ymax = extent->maxY;
  xmin = xmin - (xmax - xmin) * kCoarseGrowLow;
  ymin = ymin - (ymax - ymin) * kCoarseGrowLow;
  xmax = xmax + (xmax - xmin) * kCoarseGrowHigh;
  ymax = ymax + (ymax - ymin) * kCoarseGrowHigh;
  const int N = kCoarseMeshCells;
  const double c0 = std::max(ymax - ymin, xmax - xmin) / N;

  const int first = FirstChecked(setup.checked);
  const double d = DurationHours(first < 0 ? 0 : first);  // none checked: the shortest
  // The same threshold as the fine pass, one instant less for a duration as long as the
  // window: otherwise a run of only such a duration finds no cell here and draws nothing.
  const double A0 = DurationThreshold(d, kCoarseStepMinutes, setup.start, setup.end);

  const DurationMesh mesh{N, c0, xmin, ymin};
  AccumulateOptions options;
  options.threads = threads;
  AccumulateShadowCounts(buildings, mesh, kCoarseStepMinutes, setup.start, setup.end,
                         setup.planeHeight, setup.sun, counts, hooks, options);

  const PlanBox<double> rect = CoarseRectangle(counts, mesh, A0);
  hooks.setPosition(0);
  return rect;
}

PlanBox<double> CoarseRectangle(const ShadowCounts& counts, const DurationMesh& mesh,
                             double threshold) {
  const int N = mesh.N;
  int colMax = 0, rowMax = 0, colMin = N - 1, rowMin = N - 1;
  for (int r = 0; r < N; ++r) {
    const std::uint16_t* row = counts.row(r);
    for (int col = 0; col < N; ++col) {
      if (row[col] >= threshold - kCountTolerance) {
        colMin = std::min(colMin, col);
        colMax = std::max(colMax, col);
        rowMin = std::min(rowMin, r);
        rowMax = std::max(rowMax, r);
      }
    }
  }
  PlanBox<double> rect;
  rect.minX = (colMin - 10) * mesh.c + mesh.X0;
  rect.maxX = (colMax + 10) * mesh.c + mesh.X0;
  rect.minY = (N - rowMax - 11) * mesh.c + mesh.Y0;
  rect.maxY = (N - rowMin + 9) * mesh.c + mesh.Y0;
  return rect;
}

DurationMesh FineMesh(const PlanBox<double>& rect, int N) {
  DurationMesh mesh;
  mesh.N = N;
  mesh.c = std::max(rect.maxY - rect.minY, rect.maxX - rect.minX) / N;
  mesh.X0 = rect.minX;
  mesh.Y0 = rect.minY;
  return mesh;
}

std::optional<double> MeshSizePreview(const std::vector<TLineEnt>& buildings,
                                      const EqualTimeSetup& setup, ShadowCounts& counts,
                                      RunHooks& hooks, int threads) {
  const std::optional<PlanBox<double>> rect = GetToujiHani(buildings, setup, counts, hooks, threads);
  if (!rect) return std::nullopt;
  return FineMesh(*rect, setup.meshCells()).c;
}

std::string MeshSizeLabel(double cellSize) { return "ﾒｯｼｭｻｲｽﾞ : " + FormatFixed(cellSize, 1); }

std::string Elapsed(std::chrono::steady_clock::time_point since) {
  const long s = static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(
                                       std::chrono::steady_clock::now() - since)
                                       .count());
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return text;
}

// ---------------------------------------------------------------------------------------
// Contours.

namespace {

// Mesh directions: 0 left, 1 down-left, 2 down, 3 down-right, 4 right, 5 up-right, 6 up,
// 7 up-left (rows grow downward).
constexpr int kRowStep[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kColStep[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

struct Cell {
  int col = 0;
  int row = 0;
  bool operator==(const Cell&) const = default;
};

enum class Walk { kClosed, kAbandoned, kFinished, kNextPass };

class ContourTracer {
 public:
  ContourTracer(ShadowCounts& counts, const DurationMesh& mesh, double A, int item,
                const ContourStyle& style, RunHooks& hooks)
      : counts_(counts), mesh_(mesh), N_(mesh.N), A_(A), item_(item), style_(style),
        hooks_(hooks), lowered_(static_cast<std::uint16_t>(static_cast<long>(A) - 1)) {}

  TracedContours Run() {
    TracedContours outcome;
    Cell previous{0, 0};
    for (int pass = 0; pass < kMaxPasses; ++pass) {
      path_.clear();
      contour_.clear();
      // The top-left cell at or above the threshold.
      std::optional<Cell> found;
      for (int r = 0; r <= N_ - 2 && !found; ++r) {
        hooks_.pump();
        if (hooks_.stopRequested()) {
          outcome.stopped = true;
          return outcome;
        }
        const std::uint16_t* row = counts_.row(r);
        for (int c = 0; c <= N_ - 2; ++c) {
          if (row[c] >= A_ - kCountTolerance) {
            found = Cell{c, r};
            break;
          }
        }
      }
      if (!found || *found == previous) break;
      previous = *found;
      const Walk walk = MooreTrace(*found);
      if (walk == Walk::kAbandoned) {
        outcome.stopped = stopped_;
        outcome.abandoned = abandoned_;
        break;
      }
      if (walk == Walk::kFinished) break;
      if (walk == Walk::kNextPass) continue;
      if (path_.empty()) {
        // A region of two cells: the walk backed out of the second onto the start and kept
        // nothing. Its start is lowered too, or the next pass would find it again and end
        // the duration before the regions after it were traced.
        Lower(found->row, found->col);
        continue;
      }
      EraseRegion();
      if (style_.smoothing && static_cast<int>(contour_.size()) > style_.smoothingFactor + 2)
        SmoothContour(contour_, style_.smoothingFactor);
      if (contour_.size() < 2) continue;
      outcome.contours.push_back(contour_);
    }
    return outcome;
  }

 private:
  bool Reaches(int row, int col) const {
    if (row < 0 || row >= N_ || col < 0 || col >= N_) return false;
    return counts_.at(row, col) >= A_;
  }
  void Lower(int row, int col) { counts_.at(row, col) = lowered_; }

  TAcadPoint PlanPoint(const Cell& cell) const {
    const long double x = mesh_.X0 + (cell.col + 0.5L) * mesh_.c;
    const long double y = mesh_.Y0 + static_cast<long double>(N_ - cell.row) * mesh_.c;
    return MakePoint(x, y);
  }

  Walk MooreTrace(const Cell& S) {
    Cell current = S;
    int P = 0;
    for (;;) {
      hooks_.pump();
      if (hooks_.stopRequested()) {
        stopped_ = true;
        path_.clear();
        contour_.clear();
        return Walk::kAbandoned;
      }
      path_.push_back(current);
      contour_.push_back(PlanPoint(current));
      int W = -1;
      for (int i = 1; i <= 8; ++i) {
        const int dir = (P + i) % 8;
        if (Reaches(current.row + kRowStep[dir], current.col + kColStep[dir])) {
          W = dir;
          break;
        }
      }
      if (W < 0) return Isolated();
      if (W == P && path_.size() >= 2) {
        // A dead end: the walk backs out of a one-cell-wide spur, dropping its tip.
        Lower(current.row, current.col);
        path_.resize(path_.size() - 2);
        contour_.resize(contour_.size() - 2);
      }
      current.row += kRowStep[W];
      current.col += kColStep[W];
      P = (W + 4) % 8;
      if (current.row == 0 || current.row >= N_ - 2 || current.col == 0 || current.col >= N_ - 2) {
        path_.clear();
        contour_.clear();
        abandoned_ = "等時間：" + DurationCaption(item_) +
                     (DurationHours(item_) > style_.window
                          ? " 継続不能のため、処理を中止します．(1) "
                          : " 時刻範囲を超えているため、作成しません．(1) ");
        return Walk::kAbandoned;
      }
      if (current == S) {
        if (!contour_.empty()) contour_.pop_back();
        return Walk::kClosed;
      }
    }
  }

  // S had no neighbour at or above the threshold: lower the first such cell and go on only
  // when there are enough cells left to be worth another pass.
  Walk Isolated() {
    path_.clear();
    contour_.clear();
    long reaching = 0;
    bool lowered = false;
    for (int r = 0; r < N_; ++r) {
      for (int c = 0; c < N_; ++c) {
        if (counts_.at(r, c) >= A_) {
          ++reaching;
          if (!lowered) {
            Lower(r, c);
            lowered = true;
          }
        }
      }
    }
    return reaching < 10 ? Walk::kFinished : Walk::kNextPass;
  }

  // Lowers the walked boundary, one cell around it and everything it encloses.
  void EraseRegion() {
    if (path_.empty()) return;
    // One cell around the boundary (the boundary cells themselves in rows 1 .. N - 2).
    for (const Cell& cell : path_) {
      if (cell.row < 1 || cell.row > N_ - 2) continue;
      for (int dir = 0; dir < 8; ++dir) {
        const int r = cell.row + kRowStep[dir], c = cell.col + kColStep[dir];
        if (Reaches(r, c)) Lower(r, c);
      }
    }
    // The closed polygon through the cell centres, outline and fill: the boundary cells and
    // the cells whose centre lies inside (even-odd). Consecutive cells are neighbours, so an
    // edge crosses at most one row line, at one of its ends' columns.
    for (const Cell& cell : path_)
      if (Reaches(cell.row, cell.col)) Lower(cell.row, cell.col);
    crossings_.clear();
    const size_t n = path_.size();
    for (size_t i = 0; i < n; ++i) {
      const Cell& a = path_[i];
      const Cell& b = path_[(i + 1) % n];
      if (a.row == b.row) continue;
      // Half-open in rows: the edge counts on the row of its upper end (smaller row index).
      const Cell& upper = a.row < b.row ? a : b;
      crossings_.push_back({upper.col, upper.row});
    }
    std::sort(crossings_.begin(), crossings_.end(), [](const Cell& p, const Cell& q) {
      return p.row != q.row ? p.row < q.row : p.col < q.col;
    });
    // A closed path crosses every row line an even number of times: fill between pairs.
    for (size_t begin = 0; begin < crossings_.size();) {
      size_t end = begin;
      while (end < crossings_.size() && crossings_[end].row == crossings_[begin].row) ++end;
      const int r = crossings_[begin].row;
      for (size_t i = begin; i + 1 < end; i += 2)
        for (int c = crossings_[i].col; c <= crossings_[i + 1].col; ++c)
          if (Reaches(r, c)) Lower(r, c);
      begin = end;
    }
  }

  ShadowCounts& counts_;
  DurationMesh mesh_;
  int N_;
  double A_;
  int item_;
  const ContourStyle& style_;
  RunHooks& hooks_;
  std::uint16_t lowered_;
  bool stopped_ = false;
  std::optional<std::string> abandoned_;
  std::vector<Cell> path_;
  std::vector<TAcadPoint> contour_;
  std::vector<Cell> crossings_;
};

long double Wrapped(long double a) {
  while (a < 0) a += kTwoPi;
  while (a >= kTwoPi) a -= kTwoPi;
  return a;
}

}  // namespace

ContourStyle ContourStyleOf(const EqualTimeSetup& setup) {
  ContourStyle style;
  style.layer = setup.layer;
  style.textHeight = setup.textHeight;
  style.planeHeight = setup.planeHeight;
  style.trueNorth = setup.trueNorth;
  style.window = setup.end - setup.start;
  style.smoothing = setup.smoothing;
  style.smoothingFactor = setup.smoothingFactor;
  return style;
}

TracedContours TraceContours(ShadowCounts& counts, const DurationMesh& mesh, double A, int item,
                             const ContourStyle& style, RunHooks& hooks) {
  if (mesh.N < 3 || mesh.N > kMaxMeshCells) return {};
  ContourTracer tracer(counts, mesh, A, item, style, hooks);
  return tracer.Run();
}

void WriteContour(const std::vector<TAcadPoint>& contour, int item, const ContourStyle& style,
                  DxfItems& items, HeldLabels* labels, bool closed) {
  const int k = DurationColour(item);
  AddPolyline(items, {.layer = style.layer,
                      .color = k,
                      .elevation = FormatGeneral(style.planeHeight),
                      .closed = closed});
  for (const TAcadPoint& p : contour)
    AddVertex(items, {.layer = style.layer, .x = FormatGeneral(p.x), .y = FormatGeneral(p.y)});
  AddSeqend(items);
  // The label on the point furthest toward true north, the later one on ties: each point
  // turned about the origin by pi/2 - north, the largest y wins.
  const TAcadPoint origin = MakePoint(0.0L, 0.0L);
  const double turn = std::numbers::pi / 2 - style.trueNorth;
  size_t best = 0;
  long double bestY = 0.0L;
  for (size_t i = 0; i < contour.size(); ++i) {
    const TAcadPoint& p = contour[i];
    const TAcadPoint q = PolarPoint(origin, static_cast<double>(PointDistance(origin, p)),
                                    static_cast<double>(DirectionAngle(origin, p) + turn));
    // Turning leaves rounding noise of a few units in the last place, which must not
    // decide between points that lie equally far north: those are ties, the later wins.
    const long double tie = kTurnedTie * std::max(1.0L, std::fabs(bestY));
    if (i == 0 || q.y >= bestY - tie) {
      best = i;
      bestY = q.y;
    }
  }
  const DxfText label{.layer = style.layer,
                      .color = k,
                      .x = FormatGeneral(contour[best].x),
                      .y = FormatGeneral(contour[best].y),
                      .height = style.textHeight,
                      .text = DurationCaption(item)};
  // Held, the label slides along its own contour when its place is taken.
  if (labels) labels->hold(items, label, contour[best], contour, true);
  else AddText(items, label);
}

void SmoothContour(std::vector<TAcadPoint>& contour, int M) {
  const size_t n = contour.size();
  if (M < 1 || n == 0) return;
  std::vector<TAcadPoint> pts = contour;
  for (int i = 0; i < M; ++i) pts.push_back(contour[static_cast<size_t>(i) % n]);
  TAcadPoint R = pts.back();
  std::vector<TAcadPoint> kept;
  size_t q = 0;
  for (;;) {
    kept.push_back(pts[q]);
    int chosen = 0;
    long double smallest = 0.0L;
    const long double toR = DirectionAngle(pts[q], R);
    for (int P = 1; P <= M; ++P) {
      const long double alpha = Wrapped(DirectionAngle(pts[q], pts[q + static_cast<size_t>(P)]) - toR);
      if (alpha >= kSmoothingRightTurn && (chosen == 0 || alpha < smallest)) {
        chosen = P;
        smallest = alpha;
      }
    }
    if (chosen == 0) chosen = 1;
    R = pts[q];
    if (q + static_cast<size_t>(chosen) >= n - 1) break;
    q += static_cast<size_t>(chosen);
  }
  // Points on the line through their two predecessors go, judged on the list as it stood.
  std::vector<bool> drop(kept.size(), false);
  for (size_t i = 1; i + 1 < kept.size(); ++i)
    drop[i] = NearLine(kept[i - 1], kept[i], kept[i + 1], kept[i + 1]);
  contour.clear();
  for (size_t i = 0; i < kept.size(); ++i)
    if (!drop[i]) contour.push_back(kept[i]);
}

AccumulateOutcome CountDayOnMesh(const std::vector<TLineEnt>& buildings, const DurationMesh& mesh,
                                 const EqualTimeSetup& setup, ShadowCounts& counts,
                                 RunHooks& hooks, int threads, long& instants) {
  const double stepMinutes = setup.stepMinutes();
  instants = std::max(StepCount(setup.start, setup.end, stepMinutes) - 1, 0L);
  AccumulateOptions options;
  options.timeText = true;
  options.stoppable = true;
  options.threads = threads;
  const AccumulateOutcome outcome =
      AccumulateShadowCounts(buildings, mesh, stepMinutes, setup.start, setup.end,
                             setup.planeHeight, setup.sun, counts, hooks, options);
  hooks.setPosition(0);
  return outcome;
}

namespace {

// The fine pass: counts on the fine mesh over the coarse rectangle. False when the run ends
// here (stopped, too many instants, or no mesh), with the result saying why.
bool CountFinePass(const std::vector<TLineEnt>& buildings, const EqualTimeSetup& setup,
                   ShadowCounts& counts, RunHooks& hooks, int threads,
                   std::chrono::steady_clock::time_point started, EqualTimeResult& result) {
  const std::optional<PlanBox<double>> rect = GetToujiHani(buildings, setup, counts, hooks, threads);
  counts.Clear();
  result.rect = rect.value_or(PlanBox<double>{1.0, 1.0, 0.0, 0.0});
  result.mesh = FineMesh(result.rect, setup.meshCells());
  const AccumulateOutcome outcome =
      CountDayOnMesh(buildings, result.mesh, setup, counts, hooks, threads, result.instants);
  if (outcome == AccumulateOutcome::kStopped) {
    result.stopped = true;
    return false;
  }
  if (outcome == AccumulateOutcome::kTooManyInstants) {
    // ReadEqualTime refuses such a window; a caller that did not read it gets nothing.
    result.failures.push_back("more instants than the counters hold");
    return false;
  }
  hooks.status("経過時間：" + Elapsed(started));
  if (!(result.mesh.c > 0.0)) {
    // No coarse cell reached the shortest duration: no mesh, no diagram.
    result.emptyExtent = true;
    return false;
  }
  return true;
}

// The contour stage: the checked durations, longest first, traced and written into items.
void DrawDurations(const EqualTimeSetup& setup, ShadowCounts& counts, RunHooks& hooks,
                   MessageSink* messages, std::chrono::steady_clock::time_point started,
                   DxfItems& items, HeldLabels& labels, EqualTimeResult& result) {
  const ContourStyle style = ContourStyleOf(setup);
  const double stepMinutes = setup.stepMinutes();
  hooks.setMaximum(kDurationItemCount);
  hooks.setPosition(0);
  int position = 0;
  for (int item = kDurationItemCount - 1; item >= 0; --item) {
    hooks.setPosition(++position);
    if (hooks.stopRequested()) {
      result.stopped = true;
      break;
    }
    if (!setup.checked[item]) continue;
    hooks.status("等時間：" + DurationCaption(item));
    hooks.pump();
    const double A = DurationThreshold(DurationHours(item), stepMinutes, setup.start, setup.end);
    const TracedContours traced = TraceContours(counts, result.mesh, A, item, style, hooks);
    for (const std::vector<TAcadPoint>& contour : traced.contours)
      WriteContour(contour, item, style, items, &labels);
    result.contours += static_cast<int>(traced.contours.size());
    if (traced.abandoned) {
      result.failures.push_back(*traced.abandoned);
      if (messages) messages->message(*traced.abandoned, kEqualTimeCaption);
    }
    if (traced.stopped) {
      result.stopped = true;
      break;
    }
    hooks.status("経過時間：" + Elapsed(started));
  }
  hooks.setPosition(0);
}

}  // namespace

EqualTimeResult DrawToujikan5A(const std::vector<TLineEnt>& buildings, const EqualTimeSetup& setup,
                               const std::vector<std::string>& exported, ShadowCounts& counts,
                               RunHooks& hooks, MessageSink* messages, int threads) {
  EqualTimeResult result;
  if (buildings.empty()) {
    result.emptyExtent = true;
    result.failures.push_back(kNoBaseDataMessage);
    if (messages) messages->message(kNoBaseDataMessage, kApplicationTitle);
    return result;
  }
  const auto started = std::chrono::steady_clock::now();
  if (!CountFinePass(buildings, setup, counts, hooks, threads, started, result)) return result;

  DxfItems items;
  BeginDxfWithCopiedLineTypes(items, exported);
  HeldLabels labels;
  DrawDurations(setup, counts, hooks, messages, started, items, labels, result);
  if (result.stopped || result.contours == 0) return result;
  hooks.status("所要時間 : " + Elapsed(started));
  // The mesh's label stays at its corner; the contours' labels keep clear of it.
  const TAcadPoint corner = MakePoint(result.mesh.X0, result.mesh.Y0);
  labels.hold(items,
              {.layer = setup.layer,
               .x = FormatGeneral(result.mesh.X0),
               .y = FormatGeneral(result.mesh.Y0),
               .height = setup.textHeight,
               .text = FormatFixed(result.mesh.c, 1) + " mm/mesh"},
              corner);
  labels.writeInto(items);
  EndDxf(items);
  result.items = std::move(items);
  return result;
}

}  // namespace umbra
