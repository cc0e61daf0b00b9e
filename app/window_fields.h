// app/window_fields.h — the values the window keeps besides its controls, for as long as it
// lives.
#pragma once

#include <string>

#include "geom/point.h"

namespace umbra {

// Inputs read at the start of a run and values the commands hand to each other.
struct WindowFields {
  TAcadPoint IDPOINT1{};  // base point of the last true-north pick; last measurement point
  TAcadPoint IDPOINT2{};  // north point of the last true-north pick
  double GB_cvsc = 0.0;   // preview scale; 0: work it out again at the next drawing
  double GB_ycen = 0.0, GB_xcen = 0.0;  // preview centre
  double GB_idodo = 0.0, GB_idohun = 0.0, GB_idobyou = 0.0;  // latitude as read by a run
  double GB_kita = 0.0;    // true north as read by a run, degrees
  double GB_takasa = 0.0;  // measurement plane as read by a run, drawing units
  int GB_kisetu = 0;       // season index
  double GB_kaisi = 0.0, GB_owari = 0.0;  // start and end of a run, hours
  std::string MENTAKA;     // sky measurement height as typed
  int GB_toujiidx = -1;    // the duration mesh of the last equal-time run; -1: none
  int GB_hyoukaidx = -1;
  int GB_Draw3dHdeg = 315;  // preview angles, reset by every acquisition
  int GB_Draw3dVdeg = 60;
  std::string GB_TenMeiA, GB_TenMeiB;  // names of the current measurement points
};

}  // namespace umbra
