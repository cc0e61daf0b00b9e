// tests/render_label_box_test.cpp — the label boxes that keep the diagrams' labels apart hold
// each text as the pictures lay it out in IPA Gothic, for every alignment and turned.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "geom/label_layout.h"
#include "geom/tolerance.h"
#include "render/text_placement.h"
#include "render/text_shaper.h"

namespace umbra {
namespace {

TEST(LabelBox, HoldsTheTextAsPicturesLayItOut) {
  const TextShaper shaper;
  const char* const kTexts[] = {"12:00", "8.0Hr", "ﾒｯｼｭｻｲｽﾞ : 1.0", "12.50°",
                                "5mライン 最大 2:37:30（規制 3:00:00）適合", "Wg|"};
  const std::pair<TextAlign, TextBase> kAlignments[] = {
      {TextAlign::kLeft, TextBase::kBaseline}, {TextAlign::kCenter, TextBase::kBottom},
      {TextAlign::kRight, TextBase::kTop},     {TextAlign::kMiddle, TextBase::kBaseline},
      {TextAlign::kLeft, TextBase::kMiddle}};
  for (const char* text : kTexts)
    for (const auto& [align, base] : kAlignments)
      for (const double degrees : {0.0, 30.0, 90.0, 200.0}) {
        SCOPED_TRACE(std::string(text) + " " + std::to_string(static_cast<int>(align)) + "/" +
                     std::to_string(static_cast<int>(base)) + " at " + std::to_string(degrees));
        SceneText t;
        t.text = text;
        t.x = 1000;
        t.y = -2000;
        t.height = 300;
        t.widthFactor = 0.8;
        t.rotation = degrees * static_cast<double>(kDegToRad);
        t.align = align;
        t.base = base;
        const LabelBox box = LabelBoxAt({.text = text, .height = 300, .widthFactor = 0.8L,
                                         .rotation = degrees * kDegToRad,
                                         .horizontal = static_cast<int>(align),
                                         .vertical = static_cast<int>(base)},
                                        MakePoint(t.x, t.y));
        // The corners of the laid-out text (its advance by its logical lines) lie within the
        // label's box, measured in the text's own axes.
        const double c = std::cos(t.rotation), s = std::sin(t.rotation);
        const double slack = 1e-6 * 300;
        const TextMetrics& m = shaper.lay(t.text, align).metrics;
        const Affine a = TextToWorld(t, m);
        for (const auto& [lx, ly] : {std::pair{0.0, 0.0}, {m.width, 0.0}, {0.0, m.bottom}, {m.width, m.bottom}}) {
          double x = lx, y = ly;
          a.apply(x, y);
          const double u = (x - static_cast<double>(box.corner.x)) * c + (y - static_cast<double>(box.corner.y)) * s;
          const double v = -(x - static_cast<double>(box.corner.x)) * s + (y - static_cast<double>(box.corner.y)) * c;
          EXPECT_GE(u, -slack);
          EXPECT_LE(u, static_cast<double>(box.width) + slack);
          EXPECT_GE(v, -slack);
          EXPECT_LE(v, static_cast<double>(box.height) + slack);
        }
      }
}

}  // namespace
}  // namespace umbra
