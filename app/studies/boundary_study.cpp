// app/studies/boundary_study.cpp — "境界線作成": the person selects the site's lines in the
// CAD and the 5 m and 10 m boundary lines outside them are inserted at the origin.
#include "app/boundary_inputs.h"
#include "app/command_scope.h"
#include "app/exported_text.h"
#include "app/result_insertion.h"
#include "app/study_list.h"
#include "dxf/reader.h"
#include "shadow/boundary.h"

namespace umbra {

namespace {

void DrawBoundaryLines(StudyContext& c) {
  if (!c.channel.ActivateCad()) {
    c.ui.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  CommandScope scope(c);
  // The site is read into tables of its own: the acquired buildings stay as they were.
  DxfTables site;
  if (SelectWhileMinimised(c, site) < 1) return;
  // The export's version, and its lines whose line types the result copies.
  const DxfReadResult read = ReadDxf(c.files.exchange, site);
  if (!read.ok()) return;
  const auto exported = DrawingFileLines(c.files.exchange, read.version);
  if (!exported) return;
  ModelRunHooks hooks(c);
  const BoundaryResult result = MakeKyoukaisen(SiteSegments(site), *exported, hooks, &c.ui);
  if (!result.drawn()) return;  // a site refused with a message has been told so
  SaveAndInsert(c.channel, c.files.exchange, result.items, InsertFeature::BoundaryLines, {}, c.ui);
}

constexpr StudyButton kButtons[] = {{ControlId::BoundaryLines, DrawBoundaryLines}};
constexpr InsertFeature kInsertions[] = {InsertFeature::BoundaryLines};

}  // namespace

const Study kBoundaryStudy{
    .name = "boundary lines",
    .page = kSettings2Page,
    .buttons = kButtons,
    .insertions = kInsertions,
};

}  // namespace umbra
