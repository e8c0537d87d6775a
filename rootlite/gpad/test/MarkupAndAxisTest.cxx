// The painter's text markup and axis labelling (rootlite internals).
#include "GPainter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using rootlite::gpad::FormatLabel;
using rootlite::gpad::OptimizeTicks;
using rootlite::gpad::PlainText;
using rootlite::gpad::TextWidth;

TEST(Markup, GlyphsOfTheMarkup)
{
   struct Case {
      const char *markup;
      const char *glyphs;
   };
   // Scripts and groups lose their marks but keep their text, an empty script leaves no glyph, an
   // unknown name such as #splat is copied unchanged, and an unclosed brace is dropped without
   // losing what follows it.
   const Case cases[] = {
      {"#mu^{}rad", "\u03BCrad"},
      {"theta (#mu^{}rad)", "theta (\u03BCrad)"},
      {"#chi^{2} / ndf", "\u03C7" "2 / ndf"},
      {"base = 1.5 #pm 0.2", "base = 1.5 \u00B1 0.2"},
      {"x_{0} + #sigma_{x}", "x0 + \u03C3x"},
      {"#Delta#theta", "\u0394\u03B8"},
      {"#splat", "#splat"},
      {"a^b", "ab"},
      {"{nested {groups}}", "nested groups"},
      {"#frac{1}{2}", "1/2"},
      {"unclosed {brace", "unclosed brace"},
      {"", ""},
   };
   for (const Case &k : cases) EXPECT_EQ(PlainText(k.markup), k.glyphs) << k.markup;
}

TEST(Markup, EmptyScriptIsAThinSpaceAndScriptsAreSmaller)
{
   const Double_t size = 20;
   // The empty group in the second string adds no glyph and serves as the baseline. The empty
   // superscript must be wider than that, but by less than 0.2 * 20 = 4 units.
   EXPECT_GT(TextWidth("#mu^{}rad", size, 42), TextWidth("#mu{}rad", size, 42));
   EXPECT_LT(TextWidth("#mu^{}rad", size, 42) - TextWidth("#mu{}rad", size, 42), 0.2 * size);
   EXPECT_LT(TextWidth("x^{22}", size, 42), TextWidth("x22", size, 42));
   // A null string is allowed and has no width.
   EXPECT_EQ(TextWidth(nullptr, size, 42), 0);
}

TEST(Axis, TicksAtNiceValues)
{
   struct Case {
      Double_t wmin, wmax;
      Int_t ndiv;
      std::vector<Double_t> ticks;
      Double_t step;
      Int_t nsecondary;
   };
   // In 510 the last two digits ask for about 10 divisions. For 0 to 0.175 that gives 0.0175,
   // rounded up to a step of 0.02, and the ticks stop at 0.16 because 0.18 lies outside. An empty
   // range gives no ticks and a zero step.
   const Case cases[] = {
      {0, 0.35, 510, {0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35}, 0.05, 5},
      {0, 0.175, 510, {0, 0.02, 0.04, 0.06, 0.08, 0.1, 0.12, 0.14, 0.16}, 0.02, 4},
      {0, 17450, 510, {0, 2000, 4000, 6000, 8000, 10000, 12000, 14000, 16000}, 2000, 4},
      {-3, 3, 505, {-2, 0, 2}, 2, 4},
      {95, 1262, 510, {200, 400, 600, 800, 1000, 1200}, 200, 4},
      {1, 1, 510, {}, 0, 0},
   };
   for (const Case &k : cases) {
      std::vector<Double_t> ticks;
      Double_t step;
      Int_t nsub;
      OptimizeTicks(k.wmin, k.wmax, k.ndiv, ticks, step, nsub);
      ASSERT_EQ(ticks.size(), k.ticks.size()) << k.wmin << " " << k.wmax;
      // The tolerance grows with the value: about 1e-9 near zero and 1e-5 at 10000.
      for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], k.ticks[i], 1e-9 * (1 + std::fabs(k.ticks[i])));
      EXPECT_NEAR(step, k.step, 1e-12 * (1 + k.step));
      EXPECT_EQ(nsub, k.nsecondary);
   }
}

// THLimitsFinder::Optimize keeps limits unrounded when the range is tiny
// against its values; every tick loop ends whatever the range.
TEST(Axis, RangeTinyAgainstItsValuesKeepsItsLimits)
{
   struct Case {
      Double_t wmin, wmax;
      size_t nticks;
   };
   // Eleven ticks are ten divisions between the limits as given, even where they are neighbouring
   // doubles. Denormal, infinite and NaN limits give none.
   const Case cases[] = {
      {1, std::nextafter(1.0, 2.0), 11},
      {1e8, 1e8 + 1e-6, 11},
      {-5e15, -5e15 + 2, 11},
      {1e300, 1.0000000001e300, 11},
      {4.9e-324, 1e-323, 0},
      {0, std::numeric_limits<Double_t>::infinity(), 0},
      {std::nan(""), 1, 0},
   };
   for (const Case &k : cases) {
      std::vector<Double_t> ticks;
      Double_t step;
      Int_t nsub;
      OptimizeTicks(k.wmin, k.wmax, 510, ticks, step, nsub);
      ASSERT_EQ(ticks.size(), k.nticks) << k.wmin << " " << k.wmax;
      // front and back need a tick to read. The limits are then compared exactly, since they must
      // not be rounded.
      if (ticks.empty()) continue;
      EXPECT_EQ(ticks.front(), k.wmin);
      EXPECT_EQ(ticks.back(), k.wmax);
   }
}

TEST(Axis, LabelsDropTrailingZeros)
{
   struct Case {
      Double_t value, step;
      const char *label;
   };
   // Only zeros after the decimal point go: 0.1 at step 0.05 is not "0.10", but 2000 keeps its
   // zeros. Negative zero loses its sign.
   const Case cases[] = {{0, 0.05, "0"},          {0.1, 0.05, "0.1"},   {0.15, 0.05, "0.15"},
                         {2000, 2000, "2000"},    {-0.0, 0.5, "0"},     {1.25, 0.25, "1.25"},
                         {0.0001, 0.0001, "0.0001"}, {3.0, 1, "3"}};
   for (const Case &k : cases) EXPECT_EQ(FormatLabel(k.value, k.step), k.label) << k.value;
}

} // namespace
