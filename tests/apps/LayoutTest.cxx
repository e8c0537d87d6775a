// The texts of the program's pictures, as the painter placed them: rootlite
// writes the ink box of every text of a picture it saves into the file that
// ROOTLITE_TEXT_BOXES names. No two texts of a picture may overlap, on maps
// of every shape from 1 x 1 to 4096 x 1 bins, crops, slices and the report;
// and slices have axis titles with units and a range over the crystal only.
#include "AppTestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

struct Text {
   double fX0, fY0, fX1, fY1;
   std::string fText;
};

/// The texts of each picture named in the box file.
std::map<std::string, std::vector<Text>> ReadBoxes(const std::string &path)
{
   std::map<std::string, std::vector<Text>> pictures;
   std::ifstream in(path);
   std::string line;
   while (std::getline(in, line)) {
      const size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
      if (tab1 == std::string::npos || tab2 == std::string::npos) continue;
      Text t;
      std::istringstream box(line.substr(tab1 + 1, tab2 - tab1 - 1));
      box >> t.fX0 >> t.fY0 >> t.fX1 >> t.fY1;
      t.fText = line.substr(tab2 + 1);
      std::string file = line.substr(0, tab1);
      file = file.substr(file.rfind('/') + 1);
      // The program saves each picture under a temporary name ("hmu.part-PID.png") and renames it.
      const size_t part = file.find(".part-"), digits = file.find_first_not_of("0123456789", part + 6);
      if (part != std::string::npos) file.erase(part, (digits == std::string::npos ? file.size() : digits) - part);
      pictures[file].push_back(t);
   }
   return pictures;
}

/// Width and height of a PNG file, from its header; 0 x 0 when it is none.
void PngSize(const std::string &path, int &width, int &height)
{
   width = height = 0;
   std::ifstream in(path, std::ios::binary);
   unsigned char head[24] = {};
   if (!in.read(reinterpret_cast<char *>(head), sizeof(head))) return;
   auto word = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
   width = word(16);
   height = word(20);
}

bool Overlap(const Text &a, const Text &b)
{
   return a.fX0 < b.fX1 && b.fX0 < a.fX1 && a.fY0 < b.fY1 && b.fY0 < a.fY1;
}

/// Runs tovalin on the scan with the painter's text boxes written to a fresh file.
std::map<std::string, std::vector<Text>> RunWithBoxes(const std::vector<std::string> &args, const std::string &boxes,
                                                      apptest::Result &r)
{
   std::remove(boxes.c_str());
   setenv("ROOTLITE_TEXT_BOXES", boxes.c_str(), 1);
   r = apptest::RunTovalin(args);
   unsetenv("ROOTLITE_TEXT_BOXES");
   return ReadBoxes(boxes);
}

/// A generated scan of nx x ny pixels, made once per shape.
apptest::Scan ScanOfShape(int nx, int ny)
{
   apptest::Scan s;
   s.fOptions.fSeed = 5;
   s.fOptions.fNx = nx;
   s.fOptions.fNy = ny;
   s.fOptions.fSteps = 24;
   s.fOptions.fPrefix = "S1";
   s.fOptions.fQuiet = true;
   s.fOptions.fOut = apptest::FreshFolder("shape_" + std::to_string(nx) + "x" + std::to_string(ny));
   std::string err;
   if (!mkscan::Run(s.fOptions, err)) ADD_FAILURE() << err;
   s.fCurves = mkscan::CurveFileName(s.fOptions);
   s.fLog = mkscan::LogFileName(s.fOptions);
   s.fMaps = mkscan::MapsFileName(s.fOptions);
   return s;
}

std::vector<std::string> Args(const char *command, const apptest::Scan &s, const std::vector<std::string> &more)
{
   std::vector<std::string> args = {command, s.fCurves, s.fLog, s.fMaps, "--sample", "S1", "--scan",
                                    std::to_string(s.fOptions.fScan)};
   args.insert(args.end(), more.begin(), more.end());
   return args;
}

} // namespace

TEST(LayoutTest, NoTwoTextsOfAPictureOverlap)
{
   struct Shape {
      int fNx, fNy;
   };
   const Shape shapes[] = {{1, 1}, {2, 1}, {1, 2}, {7, 3}, {56, 40}, {40, 56}, {300, 2}, {2, 300}, {4096, 1}};
   for (const Shape &shape : shapes) {
      const apptest::Scan s = ScanOfShape(shape.fNx, shape.fNy);
      const std::string what = std::to_string(shape.fNx) + " x " + std::to_string(shape.fNy);
      const std::string out = apptest::FreshFolder("layout");
      const std::string cx = std::to_string((shape.fNx + 1) / 2), cy = std::to_string((shape.fNy + 1) / 2);
      const std::string crop = "1," + cx + ",1," + cy;
      apptest::Result r;
      auto pictures = RunWithBoxes(Args("inspect", s, {"--batch", "--out", out, "--slice-x", "0", "--slice-y", "0",
                                                       "--crop", crop}),
                                   out + "/boxes.txt", r);
      ASSERT_EQ(r.fStatus, 0) << what << ": " << r.fErr;
      auto report = RunWithBoxes(Args("report", s, {"--out", out + "/report"}), out + "/report-boxes.txt", r);
      ASSERT_EQ(r.fStatus, 0) << what << ": " << r.fErr;
      pictures.insert(report.begin(), report.end());
      for (const std::string &picture :
           {std::string("hmu.png"), std::string("rcurve.png"), std::string("hmu_column_0.png"),
            std::string("hmu_row_0.png"), std::string("hmu_crop.png"), std::string("maps.png")})
         EXPECT_FALSE(pictures[picture].empty()) << what << ": no texts recorded for " << picture;
      for (const auto &[picture, texts] : pictures) {
         for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j)
               EXPECT_FALSE(Overlap(texts[i], texts[j]))
                  << what << ", " << picture << ": \"" << texts[i].fText << "\" overlaps \"" << texts[j].fText << "\"";
         // Nor is a text cut by the picture's edge (cut digits read as another number).
         if (picture.size() < 4 || picture.compare(picture.size() - 4, 4, ".png") != 0) continue;
         int width = 0, height = 0;
         PngSize((picture == "maps.png" ? out + "/report/" : out + "/") + picture, width, height);
         ASSERT_GT(width, 0) << what << ": " << picture;
         for (const Text &t : texts)
            EXPECT_TRUE(t.fX0 >= 0 && t.fY0 >= 0 && t.fX1 <= width && t.fY1 <= height)
               << what << ", " << picture << ": \"" << t.fText << "\" at " << t.fX0 << " " << t.fY0 << " " << t.fX1
               << " " << t.fY1 << " leaves the " << width << " x " << height << " picture";
      }
   }
}

// A column and a row slice crossing the crystal and its cleared surround:
// axis titles with units, and no label at 0 on the value axis (the range is
// the crystal's, not one from the cleared zeros).
TEST(LayoutTest, SlicesHaveUnitsAndTheCrystalsRange)
{
   const std::string out = apptest::FreshFolder("slices");
   std::vector<std::string> args = apptest::ScanArgs("inspect");
   for (const char *a : {"--batch", "--out"}) args.push_back(a);
   args.push_back(out);
   for (const char *a : {"--slice-x", "10", "--slice-y", "20", "--map", "hmu"}) args.push_back(a);
   apptest::Result r;
   auto pictures = RunWithBoxes(args, out + "/boxes.txt", r);
   ASSERT_EQ(r.fStatus, 0) << r.fErr;
   struct Case {
      const char *fPicture, *fAxisTitle;
   };
   for (const Case &c : {Case{"hmu_column_10.png", "v (mm)"}, Case{"hmu_row_20.png", "u (mm)"}}) {
      const std::vector<Text> &texts = pictures[c.fPicture];
      bool axisTitle = false, valueTitle = false;
      int valueLabels = 0;
      for (const Text &t : texts) {
         axisTitle = axisTitle || t.fText == c.fAxisTitle;
         valueTitle = valueTitle || t.fText == "centroid (\u03bcrad)";
         // The value axis's labels: numbers left of the frame (left margin 0.15 of 600).
         const bool number = !t.fText.empty() && t.fText.find_first_not_of("0123456789.-") == std::string::npos;
         if (number && t.fX1 < 90) {
            ++valueLabels;
            EXPECT_NE(t.fText, "0") << c.fPicture;
         }
      }
      EXPECT_TRUE(axisTitle) << c.fPicture;
      EXPECT_TRUE(valueTitle) << c.fPicture;
      EXPECT_GE(valueLabels, 2) << c.fPicture;
   }
}
