// app/sky_check_inputs.cpp — the sky-factor comparison page's zones, options, site and verdict.
#include "app/sky_check_inputs.h"

#include <algorithm>
#include <utility>

#include "app/check_page_inputs.h"
#include "dxf/number_format.h"
#include "regulation/deemed_boundary.h"
#include "regulation/sky_study.h"
#include "regulation/zone_table.h"
#include "shadow/input_field.h"

namespace umbra {

namespace {

constexpr const char* kNoZoneMessage = "用途地域を選択してください．";
constexpr InputField kFarBox{"容積率", "floor-area ratio"};
constexpr InputField kAboveRoadBox{"道路からの高さ", "site above road"};
constexpr InputField kTrueNorthBox{"真北", "true north"};

// The Act's name of a zone key, from the zone table; the key itself when the table lacks it.
std::string ZoneName(const std::string& key) {
  // Zones with regulations are looked up first, then the unlisted ones; a table that could not be
  // read also ends at the key.
  if (const ZoneTableReading& reading = BuiltInZoneTable(); reading.table) {
    if (const RegulatedZone* zone = FindRegulatedZone(*reading.table, key))
      return zone->names.front();
    if (const UnlistedZone* zone = FindUnlistedZone(*reading.table, key))
      return zone->names.front();
  }
  return key;
}

// Metres of 0 or more as typed; empty reads as 0.
std::optional<Failure> ReadMetres(const std::string& text, const InputField& box, double& metres) {
  // Set before any return, so an empty text and a refused one both leave 0 rather than an old
  // value.
  metres = 0.0;
  if (text.empty()) return std::nullopt;
  const std::optional<double> value = FiniteNumber(text);
  if (!value || *value < 0)
    return FieldRefusal(box, "「" + text + "」は 0 以上の数値ではありません．",
                        "'" + text + "' is not a number of 0 or more");
  metres = *value;
  return std::nullopt;
}

// Only the plus is added here, as a negative number brings its own sign: 0.5 reads "+0.500%".
std::string Signed(double percent) {
  return (percent >= 0 ? "+" : "") + FormatFixed(percent, 3) + "%";
}

// "隣地斜線（whole site）".
std::string ComparisonName(const SkyCheckArea& area) {
  std::string name = SlantKindJapanese(area.kind);
  if (!area.area.empty()) name += "（" + area.area + "）";
  return name;
}

// "測定点 3　差 -0.512%".
std::string PointWords(const SkyCheckArea& area, int index) {
  // The index must be that of an existing point, so callers test worst() for a negative result
  // first. The text shows the point's own number, not this index.
  const SkyCheckPoint& point = area.points[static_cast<std::size_t>(index)];
  return "測定点 " + std::to_string(point.number) + "　差 " + Signed(point.difference());
}

}  // namespace

std::vector<std::string> SlantZoneItems() {
  std::vector<std::string> items;
  // One item per zone without skipping any, so that an item's place in the combo is the index
  // SlantZoneAt takes.
  for (const SlantZone& zone : SlantZones()) items.push_back(ZoneName(zone.key));
  return items;
}

const SlantZone* SlantZoneAt(int index) {
  const std::vector<SlantZone>& zones = SlantZones();
  // The size is cast to int so that a negative index, as a combo without a selection gives, is
  // compared as a signed number.
  if (index < 0 || index >= static_cast<int>(zones.size())) return nullptr;
  return &zones[static_cast<std::size_t>(index)];
}

bool ShadowRegulatedByDefault(const SlantZone& zone) { return zone.northYieldsToShadow; }

// Reads the fields one after another and returns at the first that is refused, so the person sees
// one message at a time. The options are built in a local and handed over only at the end: a
// reading holds either options or a failure, never both.
SkyCheckReading ReadSkyCheckOptions(const SettingsValues& values) {
  SkyCheckReading reading;
  const SlantZone* zone = SlantZoneAt(values.tenkuritsuYouto);
  if (!zone) {
    reading.failure = Failure{FailureKind::kBadInput, "", kNoZoneMessage, "no zone chosen"};
    return reading;
  }
  SkyCheckOptions options;
  options.zone = zone->key;
  const std::optional<double> far = FiniteNumber(values.tenkuritsuYouseki);
  // Unlike the metres below, 0 and an empty text are refused here: the ratio has no default.
  if (!far || *far <= 0) {
    reading.failure = FieldRefusal(
        kFarBox, "「" + values.tenkuritsuYouseki + "」は 0 より大きい数値ではありません．",
        "'" + values.tenkuritsuYouseki + "' is not a number above 0");
    return reading;
  }
  options.farPercent = *far;
  options.shadowRegulated = values.tenkuritsuNichiei;
  const SiteLowerReading lower = ReadSiteLower(values.tenkuritsuHikusa);
  if (lower.failure) {
    reading.failure = lower.failure;
    return reading;
  }
  options.siteLower = lower.metres;
  // Writes straight into the local options, which are dropped if the text is refused.
  if (auto refused = ReadMetres(values.tenkuritsuDouro, kAboveRoadBox, options.siteAboveRoad)) {
    reading.failure = std::move(refused);
    return reading;
  }
  // The north limit's points and planes turn with the true north: a text that is no number
  // is refused rather than read as 90.
  const std::optional<double> north = FiniteNumber(values.makita);
  if (!north) {
    reading.failure = FieldRefusal(kTrueNorthBox, "「" + values.makita + "」は数値ではありません．",
                                   "'" + values.makita + "' is not a number");
    return reading;
  }
  options.trueNorth = *north;
  const std::optional<double> textHeight = FiniteNumber(values.takasa2);
  if (!textHeight || !(*textHeight > 0)) {
    reading.failure = FieldRefusal(kTextHeightField,
                                   "「" + values.takasa2 + "」は 0 より大きい数値ではありません．",
                                   "'" + values.takasa2 + "' is not a number above 0");
    return reading;
  }
  reading.textHeight = *textHeight;
  // Reached only when every field has been read; callers can take the presence of options as
  // success.
  reading.options = options;
  return reading;
}

SlantSite SlantSiteOf(const std::vector<TLineEnt>& site,
                      const std::vector<std::vector<TLineEnt>>& roads,
                      const std::vector<TLineEnt>& buildings) {
  SlantSite slant{site, roads, buildings};
  // The ring replaces the segments only when one was made; an empty result leaves the site as it
  // was picked.
  if (std::vector<TLineEnt> ring = SlantSiteOutline(site); !ring.empty())
    slant.site = std::move(ring);
  return slant;
}

// Builds the text from the top down: the verdict, the worst point if the check fails, a line for
// each comparison, the notes, then the table. Notes and table are added even when there are no
// comparisons, so they can explain why.
std::string SkyCheckVerdictText(const SkyCheckResult& result) {
  std::string text;
  if (result.areas.empty()) {
    text = "判定：比較する斜線制限がありません．\n";
  } else {
    text = result.pass() ? "判定：適合\n" : "判定：不適合\n";
    // The worst point of all: the least difference, the first of equals.
    const SkyCheckArea* worstArea = nullptr;
    // An index into worstArea's points, meaningful only once worstArea is set.
    int worst = -1;
    for (const SkyCheckArea& area : result.areas) {
      const int w = area.worst();
      // A comparison without points has no worst one and cannot take part.
      if (w < 0) continue;
      // The comparison is strict, so a later equal does not replace an earlier one: with -0.2,
      // -0.5 and -0.5 the second is kept. The lower the difference, the worse the point.
      if (!worstArea || area.points[static_cast<std::size_t>(w)].difference() <
                            worstArea->points[static_cast<std::size_t>(worst)].difference()) {
        worstArea = &area;
        worst = w;
      }
    }
    if (!result.pass() && worstArea)
      text += "最も不利な点：" + ComparisonName(*worstArea) + "　" + PointWords(*worstArea, worst) +
              "\n";
    for (const SkyCheckArea& area : result.areas) {
      text += ComparisonName(area) + "：" + (area.pass() ? "適合" : "不適合");
      // A comparison without points shows its verdict alone, without a count or a least
      // difference.
      if (const int w = area.worst(); w >= 0)
        text +=
            "（" + std::to_string(area.points.size()) + " 点、最小 " + PointWords(area, w) + "）";
      text += "\n";
    }
  }
  for (const std::string& note : result.notes) text += note + "\n";
  const std::vector<std::string> table = SkyCheckTableLines(result);
  // The blank line sets the table apart, and is left out when there is no table.
  if (!table.empty()) {
    text += "\n";
    for (const std::string& line : table) text += line + "\n";
  }
  return text;
}

std::string SkyCheckStatusText(const SkyCheckResult& result) {
  // Tested before pass(), so that a study with nothing to compare is not shown as passing or
  // failing.
  if (result.areas.empty()) return "比較なし";
  return result.pass() ? "適合" : "不適合";
}

}  // namespace umbra
