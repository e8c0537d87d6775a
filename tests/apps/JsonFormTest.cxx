// ROOT's JSON form of histograms as the web view sends them: strings and
// numbers JSON can carry, the cell layout JSROOT indexes, and a fitted
// function's saved values equal to the function itself.
#include "JsonForm.h"

#include "TF1.h"
#include "TH1.h"
#include "TH2.h"
#include "TList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

namespace {

/// The numbers of the JSON array that follows "name": in json (null as NaN).
std::vector<double> ArrayOf(const std::string &json, const std::string &name)
{
   std::vector<double> values;
   const size_t at = json.find("\"" + name + "\":[");
   if (at == std::string::npos) return values;
   const size_t begin = json.find('[', at) + 1, end = json.find(']', begin);
   const std::string body = json.substr(begin, end - begin);
   const std::regex number(R"([^,]+)");
   for (std::sregex_iterator it(body.begin(), body.end(), number), stop; it != stop; ++it)
      values.push_back(it->str() == "null" ? std::numeric_limits<double>::quiet_NaN() : std::stod(it->str()));
   return values;
}

Double_t Shape(Double_t *x, Double_t *p)
{
   const Double_t t = (x[0] - p[2]) / p[3];
   return p[0] + p[1] * std::exp(-0.5 * t * t);
}

TEST(JsonFormTest, StringsAreQuotedAsJsonNeeds)
{
   struct Case {
      const char *fWhat, *fText, *fJson;
   };
   const Case cases[] = {
      {"plain", "pixel (3, 4)", "\"pixel (3, 4)\""},
      {"quote and backslash", "a \"b\" \\c", "\"a \\\"b\\\" \\\\c\""},
      {"line end and tab", "a\nb\tc", "\"a\\nb\\tc\""},
      {"other control character", "a\x01z", "\"a\\u0001z\""},
      {"ROOT's markup and UTF-8 kept", "#mu^{}rad µ", "\"#mu^{}rad µ\""},
      {"empty", "", "\"\""},
   };
   for (const Case &c : cases) EXPECT_EQ(TovalinWeb::Quote(c.fText), c.fJson) << c.fWhat;
}

TEST(JsonFormTest, NumbersAreExactAndNeverInvalidJson)
{
   const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
   const double values[] = {0.1, -2.5e-300, 1e300, 2599.846432210923, nan, inf, -inf, 0};
   TovalinWeb::JsonWriter json;
   json.Numbers(values, 8);
   EXPECT_EQ(json.Text(), "[0.1,-2.5e-300,1e+300,2599.846432210923,null,null,null,0]");
   // The shortest form reads back to the same double.
   const std::vector<double> back = ArrayOf("{\"a\":" + json.Text() + "}", "a");
   ASSERT_EQ(back.size(), 8u);
   for (int i = 0; i < 4; ++i) EXPECT_EQ(back[i], values[i]);
}

TEST(JsonFormTest, MembersAndNestingAreSeparated)
{
   TovalinWeb::JsonWriter json;
   json.BeginObject().Key("a").Value(1).Key("b").BeginArray().Value("x").BeginObject().EndObject().EndArray();
   json.Key("c").Null().Key("d").Value(true).Key("e").Raw("{\"f\":2}").EndObject();
   EXPECT_EQ(json.Text(), "{\"a\":1,\"b\":[\"x\",{}],\"c\":null,\"d\":true,\"e\":{\"f\":2}}");
}

TEST(JsonFormTest, OneDimensionalCellsWithUnderAndOverflow)
{
   TH1D h("hjson", "a \"quoted\" title", 4, 0, 8);
   h.SetDirectory(nullptr);
   for (int i = 0; i <= 5; ++i) h.SetBinContent(i, 10 * i + 1);
   const std::string json = TovalinWeb::HistogramJson(h);
   EXPECT_NE(json.find("\"_typename\":\"TH1D\""), std::string::npos);
   EXPECT_NE(json.find("\"fTitle\":\"a \\\"quoted\\\" title\""), std::string::npos);
   EXPECT_NE(json.find("\"fNcells\":6"), std::string::npos);
   EXPECT_EQ(ArrayOf(json, "fArray"), (std::vector<double>{1, 11, 21, 31, 41, 51}));
   EXPECT_NE(json.find("\"fFunctions\":{\"_typename\":\"TList\",\"name\":\"TList\",\"arr\":[],\"opt\":[]}"),
             std::string::npos);
   EXPECT_EQ(json.find("TH2"), std::string::npos);
}

TEST(JsonFormTest, TwoDimensionalCellsRowByRow)
{
   TH2D map("hjson2", "map", 3, 0, 3, 2, 0, 2);
   map.SetDirectory(nullptr);
   map.SetBinContent(2, 1, 5);
   map.SetBinContent(3, 2, 7);
   map.SetMinimum(4);
   const std::string json = TovalinWeb::HistogramJson(map);
   EXPECT_NE(json.find("\"_typename\":\"TH2D\""), std::string::npos);
   EXPECT_NE(json.find("\"fTsumwy\":"), std::string::npos);
   EXPECT_NE(json.find("\"fMinimum\":4"), std::string::npos);
   const std::vector<double> cells = ArrayOf(json, "fArray");
   ASSERT_EQ(cells.size(), 20u); // (3 + 2) x (2 + 2)
   // JSROOT reads cell (ix, iy) at iy * (nx + 2) + ix.
   EXPECT_EQ(cells[1 * 5 + 2], 5);
   EXPECT_EQ(cells[2 * 5 + 3], 7);
   double sum = 0;
   for (double c : cells) sum += c;
   EXPECT_EQ(sum, 12);
}

TEST(JsonFormTest, FittedFunctionCarriesItsParametersAndSavedValues)
{
   TH1D h("hjsonfit", "curve", 20, 0, 20);
   h.SetDirectory(nullptr);
   TF1 *f = new TF1("rcshape", Shape, 0, 20, 4);
   f->SetParameters(2, 50, 9.5, 2.25);
   f->SetParName(2, "mu");
   f->SetNpx(40);
   f->ResetBit(TF1::kNotDraw);
   h.GetListOfFunctions()->Add(f);
   const std::string json = TovalinWeb::HistogramJson(h, "rcshape", "[p0]+[p1]*x");
   EXPECT_NE(json.find("\"_typename\":\"TF1\""), std::string::npos);
   EXPECT_NE(json.find("\"fFormula\":{\"_typename\":\"TFormula\""), std::string::npos);
   EXPECT_NE(json.find("\"fFormula\":\"[p0]+[p1]*x\""), std::string::npos);
   EXPECT_EQ(ArrayOf(json, "fParameters"), (std::vector<double>{2, 50, 9.5, 2.25}));
   EXPECT_EQ(ArrayOf(json, "fClingParameters"), (std::vector<double>{2, 50, 9.5, 2.25}));
   // fSave: npx + 1 values over the range, then the range, as JSROOT interpolates them.
   const std::vector<double> save = ArrayOf(json, "fSave");
   ASSERT_EQ(save.size(), 43u);
   for (int i = 0; i <= 40; ++i) EXPECT_DOUBLE_EQ(save[i], f->Eval(i * 0.5)) << "point " << i;
   EXPECT_EQ(save[41], 0);
   EXPECT_EQ(save[42], 20);

   // Without an expression the function is drawn from its saved values alone.
   const std::string plain = TovalinWeb::HistogramJson(h);
   EXPECT_NE(plain.find("\"fFormula\":null"), std::string::npos);
   EXPECT_EQ(ArrayOf(plain, "fSave").size(), 43u);
}

} // namespace
