// app/zone_inputs.h — the neighbouring zones a check reads from a layer of the drawing: closed
// outlines, each holding one text that names its zone.
#pragma once

#include <string>
#include <vector>

#include "dxf/tables.h"
#include "geom/point.h"
#include "regulation/check.h"
#include "regulation/zone_table.h"

namespace umbra {

// "from (x0, y0) to (x1, y1)": the outline's box, how a message names an outline.
std::string OutlinePlace(const std::vector<TLineEnt>& outline);

// The text of a TEXT as drawn, or of an MTEXT without its formatting codes (paragraph breaks
// and non-breaking spaces read as blanks).
std::string PlainText(const TTextBlk& text);

struct ZoneInputs {
  std::vector<ZoneArea> zones;        // in the order of their outlines
  std::vector<std::string> warnings;  // texts inside no outline, ignored
  std::string fault;                  // why the layer gives no zones; empty when it does
  bool linesFault = false;            // the fault lies in the lines (open, or no outline)
};

// The zones drawn in tables that hold only the zones' layer (flattened in place): each closed
// outline with the one text (TEXT or MTEXT, by its insertion point) inside it, read by
// ReadZoneLabel. Refused, naming the outline by its place: open lines, an outline with no
// text or with two, and a text that names no zone of the table or an option or a plane its
// zone does not have.
ZoneInputs ReadZoneInputs(DxfTables& tables, const ZoneTable& table, bool hokkaido);

}  // namespace umbra
