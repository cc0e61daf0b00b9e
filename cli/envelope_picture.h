// cli/envelope_picture.h — the allowed-height envelope as a picture: the height map in colour
// with its legend, the contours of allowed height, the site and the 5 m and 10 m lines.
#pragma once

#include <string>

#include "cli/pictures.h"
#include "regulation/envelope.h"

namespace umbra::cli {

// Draws each picture asked for (SVG, PNG, PDF) of the envelope with the title block's title
// and the run's true north. All are drawn before any is saved, so that one that cannot be
// drawn leaves nothing written. 0 or an exit status, the reason printed.
int WriteEnvelopePictures(const EnvelopeResult& result, const PictureOutputs& pictures,
                          const std::string& title, double trueNorth);

}  // namespace umbra::cli
