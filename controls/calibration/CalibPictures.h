#pragma once

#include "platform/gfx/Canvas.h"

// The pictures of the calibration check dialog: simple line drawings of how
// the check gases are connected, scaled to the area they are drawn in.
namespace calib {

// A CO2 check gas bottle piped through a T-piece into the analyser's
// reference and analysis inlets, with the surplus vented.
void DrawCO2CheckPiping(platform::Canvas& dc, const platform::Rect& area);
// The water vapour calibrator: its cable to the analyser first, its air
// tubes to the analyser's inlets.
void DrawH2OCheckConnections(platform::Canvas& dc, const platform::Rect& area);

}  // namespace calib
