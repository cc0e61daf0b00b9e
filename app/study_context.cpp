// app/study_context.cpp — what the pages' commands and handlers share.
#include "app/study_context.h"

namespace umbra {

void KeepRunInputs(WindowFields& fields, const SunSetup& sun, double planeHeight, double start,
                   double end) {
  fields.GB_kita = sun.GB_kita;
  fields.GB_idodo = sun.GB_idodo;
  fields.GB_idohun = sun.GB_idohun;
  fields.GB_idobyou = sun.GB_idobyou;
  fields.GB_takasa = planeHeight;
  fields.GB_kaisi = start;
  fields.GB_owari = end;
}

bool GridTextChanged(ControlTable& controls, ControlId grid, ControlId box, int column,
                     bool needsY) {
  const Control& g = controls[grid];
  const int row = g.row;
  // Row 0 holds the headers, so in a grid of three rows only 1 and 2 pass; the cell reads below
  // rely on this bound.
  if (row < 1 || row >= static_cast<int>(g.cells.size())) return false;
  // Columns 1 and 2 hold x and y: an empty x refuses the text for either kind of grid, an empty y
  // only under needsY.
  if (g.cells[row][1].empty() || (needsY && g.cells[row][2].empty())) return false;
  const std::string text = controls[box].text;
  controls.change(grid, [&](Control& c) { c.cells[row][column] = text; });
  return true;
}

}  // namespace umbra
