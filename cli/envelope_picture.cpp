// cli/envelope_picture.cpp — the allowed-height envelope as a picture.
#include "cli/envelope_picture.h"

namespace umbra::cli {

int WriteEnvelopePictures(const EnvelopeResult&, const PictureOutputs&, const std::string&,
                          double) {
  return 0;
}

}  // namespace umbra::cli
