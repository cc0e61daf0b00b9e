// duration/points.cpp — the specific-points grid, its intake, its computation and its texts.
#include "duration/points.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "dxf/number_format.h"
#include "geom/text.h"
#include "geom/tolerance.h"
#include "shadow/input_field.h"
#include "shadow/time_shadow.h"
#include "shadow/time_text.h"

namespace umbra {

TextGrid NewPointsGrid() {
  return {{"番号", " X座標", " Y座標", " 測定点", " 日影時間", " 入時刻 1", " 出時刻 1", " 入時刻 2",
           " 出時刻 2", " 入時刻 3", " 出時刻 3"}};
}

std::string GridCopyText(const TextGrid& grid, const std::string& lineEnd) {
  std::string text;
  for (const auto& row : grid) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) text += '\t';
      text += row[c];
    }
    text += lineEnd;
  }
  return text;
}

namespace {

size_t Columns(const TextGrid& grid) { return grid.empty() ? static_cast<size_t>(kPointsColumns) : grid.front().size(); }

void SetCell(std::vector<std::string>& row, size_t column, std::string text) {
  if (column < row.size()) row[column] = std::move(text);
}

}  // namespace

void TempPointsToSG(std::vector<TTempPoint>& TempPoints, TextGrid& grid) {
  if (grid.empty()) grid = NewPointsGrid();
  const size_t columns = Columns(grid);
  // Of coincident points only the last one stays.
  for (TTempPoint& p : TempPoints) p.id = 0;
  for (size_t j = 0; j < TempPoints.size(); ++j)
    for (size_t k = j + 1; k < TempPoints.size(); ++k)
      if (SamePoint(TempPoints[j].pt, TempPoints[k].pt, kSamePoint)) {
        TempPoints[j].id = -1;
        break;
      }
  if (!TempPoints.empty()) {
    // The box of all points, dropped ones included, decides the sorting key.
    long double minX = TempPoints.front().pt.x, maxX = minX;
    long double minY = TempPoints.front().pt.y, maxY = minY;
    for (const TTempPoint& p : TempPoints) {
      minX = std::min(minX, p.pt.x);
      maxX = std::max(maxX, p.pt.x);
      minY = std::min(minY, p.pt.y);
      maxY = std::max(maxY, p.pt.y);
    }
    const bool byX = maxX - minX > maxY - minY;
    auto key = [byX](const TTempPoint& p) { return byX ? p.pt.x : p.pt.y; };
    // An exchange sort: only a strictly smaller key moves, so the order of equal keys
    // follows from the swaps, as the window's list shows it.
    for (size_t i = 0; i < TempPoints.size(); ++i)
      for (size_t j = i + 1; j < TempPoints.size(); ++j)
        if (key(TempPoints[j]) < key(TempPoints[i])) std::swap(TempPoints[i], TempPoints[j]);
  }
  grid.resize(1);
  for (const TTempPoint& p : TempPoints) {
    if (p.id < 0) continue;
    const std::string r = FormatInt(static_cast<long>(grid.size()));
    std::vector<std::string> row(columns);
    SetCell(row, kPointNumber, r);
    SetCell(row, kPointX, FormatGeneral(p.pt.x));
    SetCell(row, kPointY, FormatGeneral(p.pt.y));
    SetCell(row, kPointTotal, FormatGeneral(p.pt.z / 1000.0L));
    SetCell(row, kPointName, p.Name.empty() ? r : p.Name);
    grid.push_back(std::move(row));
  }
  TempPoints.clear();
}

// The tolerance within which a text names the circle it stands beside.
constexpr long double kMarkTextReach = 1000.0L;

std::vector<TTempPoint> TempPointsFromMarks(const std::vector<TCircleBlk>& circles,
                                            const std::vector<TTextBlk>& texts) {
  std::vector<TTempPoint> points;
  for (const TCircleBlk& circle : circles) points.push_back({0, circle.center, ""});
  for (TTempPoint& p : points) {
    for (const TTextBlk& text : texts) {
      if (SamePoint(text.pt10, p.pt, kMarkTextReach) || SamePoint(text.pt11, p.pt, kMarkTextReach)) {
        p.Name = text.str;
        break;
      }
    }
  }
  return points;
}

std::optional<int> PointsStepSeconds(int evaluation, bool tenth) {
  static constexpr int kSeconds[] = {10, 30, 60};
  if (evaluation < 0 || evaluation > 2) return std::nullopt;
  const int seconds = kSeconds[evaluation];
  return tenth ? std::max(1, seconds / 10) : seconds;
}

PointsReading ReadPoints(const PointsTexts& texts) {
  PointsReading reading;
  // The time page's fields are read and refused exactly as for the time shadow diagram;
  // its interval and text height play no part here.
  TimeShadowTexts time;
  time.sun = texts.sun;
  time.start = texts.start;
  time.end = texts.end;
  time.interval = "1.0";
  time.plane = texts.height;
  time.textHeight = "1";
  const TimeShadowReading read = ReadTimeShadow(time);
  if (!read.setup) {
    reading.message = read.message;
    reading.commandLine = read.commandLine;
    return reading;
  }
  const std::optional<int> step = PointsStepSeconds(texts.evaluation, texts.tenth);
  if (!step) {
    reading.message = "評価時間：10秒、30秒、60秒 のどれかを選んでください．";
    reading.commandLine = "evaluation step: choose 10, 30 or 60 seconds";
    return reading;
  }
  PointsSetup setup;
  setup.sun = read.setup->sun;
  setup.start = read.setup->start;
  setup.end = read.setup->end;
  setup.planeHeight = read.setup->planeHeight;
  setup.stepSeconds = *step;
  reading.setup = setup;
  return reading;
}

namespace {

bool HasCoordinates(const std::vector<std::string>& row) {
  return row.size() > kPointY && !row[kPointX].empty() && !row[kPointY].empty();
}

}  // namespace

PointsCheck CheckPointsRun(const std::vector<TLineEnt>& buildings, const TextGrid& grid) {
  PointsCheck check;
  if (buildings.empty()) {
    check.message = kNoBuildingsMessage;
    check.commandLine = "no building edges";
    return check;
  }
  for (size_t r = grid.size(); r-- > 1;)
    if (HasCoordinates(grid[r])) return check;
  check.message = kNoPointsMessage;
  check.commandLine = "no measurement points";
  return check;
}

long double PointsInstant(const PointsSetup& setup, long s) {
  // One rounding of s x step / 3600 on whole numbers, then the start: 8 + 1/3600 shows
  // 08:00'05 (the seconds are raised to a multiple of 5), not 08:00'00.
  return static_cast<long double>(setup.start) +
         static_cast<long double>(s) * setup.stepSeconds / 3600.0L;
}

long PointsInstantCount(const PointsSetup& setup) {
  const long double count = (static_cast<long double>(setup.end) - setup.start) * 3600.0L /
                            static_cast<long double>(setup.stepSeconds);
  return count > 0 ? static_cast<long>(count) : 0;
}

namespace {

// One row's progress through the day: its point and its count of shaded samples.
struct PointRow {
  size_t row;
  TAcadPoint point;
  long counter = 0;
};

// The entry and exit columns of a row at one sample.
void Record(std::vector<std::string>& c, bool inShadow, const std::string& time) {
  auto filled = [&](int column) { return !c[column].empty(); };
  if (inShadow) {
    if (!filled(kPointIn1)) c[kPointIn1] = time;
    else if (filled(kPointOut1) && !filled(kPointIn2)) c[kPointIn2] = time;
    else if (filled(kPointOut2) && !filled(kPointIn3)) c[kPointIn3] = time;
  } else {
    if (filled(kPointIn1) && !filled(kPointOut1)) c[kPointOut1] = time;
    else if (filled(kPointIn2) && !filled(kPointOut2)) c[kPointOut2] = time;
    else if (filled(kPointIn3) && !filled(kPointOut3)) c[kPointOut3] = time;
  }
}

// The shadow still on at the last sample ends one step after it.
void CloseOpenInterval(std::vector<std::string>& c, const std::string& time) {
  auto filled = [&](int column) { return !c[column].empty(); };
  if (filled(kPointIn1) && !filled(kPointOut1)) c[kPointOut1] = time;
  else if (filled(kPointIn2) && !filled(kPointOut2)) c[kPointOut2] = time;
  else if (filled(kPointIn3) && !filled(kPointOut3)) c[kPointOut3] = time;
}

// Samples are worked out this many at a time, shared between the threads, then recorded in
// order; a stop request is honoured at the next recorded sample.
constexpr long kSamplesPerBatch = 64;

}  // namespace

PointsRunResult GetTokuteiJikan(const std::vector<TLineEnt>& buildings, const PointsSetup& setup,
                                TextGrid& grid, RunHooks& hooks, int threads) {
  PointsRunResult result;
  if (buildings.empty()) return result;
  result.ran = true;
  const long K = PointsInstantCount(setup);
  hooks.setMaximum(static_cast<int>(K));
  hooks.setPosition(0);

  std::vector<PointRow> rows;
  std::vector<TAcadPoint> points;
  for (size_t r = 1; r < grid.size(); ++r) {
    std::vector<std::string>& cells = grid[r];
    if (cells.size() < kPointsColumns) cells.resize(kPointsColumns);
    for (int c = kPointTotal; c < kPointsColumns; ++c) cells[c].clear();
    if (!HasCoordinates(cells)) continue;
    const auto x = ParseReal(cells[kPointX]);
    const auto y = ParseReal(cells[kPointY]);
    if (!x || !y) continue;  // the window never holds such a row; it has no point
    rows.push_back({r, {*x, *y, 0.0L}, 0});
    points.push_back(rows.back().point);
  }

  if (threads <= 0) threads = std::thread::hardware_concurrency() >= 2 ? 2 : 1;
  threads = std::clamp(threads, 1, 2);
  std::vector<std::unique_ptr<PointsShadowTester>> testers;
  for (int i = 0; i < threads; ++i)
    testers.push_back(std::make_unique<PointsShadowTester>(buildings, setup.planeHeight, setup.sun));

  std::vector<std::vector<char>> batch(kSamplesPerBatch);
  std::vector<int> failures(kSamplesPerBatch, 0);
  for (long first = 0; first < K && !result.stopped; first += kSamplesPerBatch) {
    const long count = std::min(kSamplesPerBatch, K - first);
    // Each thread takes every threads-th sample of the batch with its own tables, so the
    // answers do not depend on how the samples were shared.
    auto work = [&](int thread) {
      for (long i = thread; i < count; i += threads)
        failures[i] = testers[thread]->shaded(PointsInstant(setup, first + i), points, batch[i]);
    };
    if (threads == 2 && count > 1) {
      std::thread helper(work, 1);
      work(0);
      helper.join();
    } else {
      work(0);
    }
    for (long i = 0; i < count; ++i) {
      const long s = first + i;
      hooks.setPosition(static_cast<int>(s));
      if (hooks.stopRequested()) {
        result.stopped = true;
        break;
      }
      hooks.pump();
      const long double t = PointsInstant(setup, s);
      const std::string T = FormatHms(t);
      result.failedTraces += failures[i];
      for (size_t p = 0; p < rows.size(); ++p) {
        std::vector<std::string>& cells = grid[rows[p].row];
        const bool inShadow = batch[i][p] != 0;
        Record(cells, inShadow, T);
        if (inShadow) ++rows[p].counter;
        if (s == K - 1) {
          cells[kPointTotal] =
              FormatHms(static_cast<long double>(rows[p].counter) * setup.stepSeconds / 3600.0L);
          CloseOpenInterval(cells, FormatHms(PointsInstant(setup, s + 1)));
        }
      }
      ++result.instants;
    }
  }
  hooks.setPosition(0);
  return result;
}

NiniTextResult DrawNiniText(TextGrid& grid, const NiniTextInput& input) {
  NiniTextResult result;
  const auto height = FiniteNumber(input.textHeight);
  if (!height) return RefusedNotANumber<NiniTextResult>(kTextHeightField, input.textHeight);
  if (!(*height > 0))
    return Refused<NiniTextResult>(kTextHeightField, "0 より大きい値を入力してください．",
                                   "must be greater than 0");
  BeginDxfWithCopiedLineTypes(result.items, input.exported);
  auto text = [&](const std::string& y, const std::string& string) {
    DxfText t;
    t.layer = input.layer;
    t.x = std::string(kDxfZero);
    t.y = y;
    t.z = std::string(kDxfZero);
    t.height = input.textHeight;
    t.text = string;
    AddText(result.items, t);
  };
  text(std::string(kDxfZero), "測定面高さ = " + input.heightText + " メートル");
  const double h = *height;
  for (size_t r = 1; r < grid.size(); ++r) {
    std::vector<std::string>& c = grid[r];
    if (c.size() < kPointsColumns) c.resize(kPointsColumns);
    if (c[kPointName].empty()) c[kPointName] = FormatInt(static_cast<long>(r));
    std::string line = c[kPointName] + " " + c[kPointTotal] + " [" + c[kPointIn1] + "-" +
                       c[kPointOut1] + "] ";
    if (!c[kPointIn2].empty()) line += " [" + c[kPointIn2] + "-" + c[kPointOut2] + "] ";
    if (!c[kPointIn3].empty()) line += " [" + c[kPointIn3] + "-" + c[kPointOut3] + "] ";
    text(FormatGeneral(h * -2.0 * static_cast<double>(r)), line);
  }
  EndDxf(result.items);
  return result;
}

}  // namespace umbra
