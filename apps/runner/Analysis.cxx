// Pixel size, slope maps, curvature, mask and regions of a crystal's maps.
#include "Analysis.h"

#include "Progress.h"
#include "Session.h"
#include "tovalin.h"

#include "TAxis.h"
#include "TH2.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

namespace TovalinApp {

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

/// Whether the baseline keeps the pixel, as the statistics decide it.
bool Kept(const TH2D &hbase, int ix, int iy)
{
   const double base = hbase.GetBinContent(ix, iy);
   return base != 0 && std::isfinite(base);
}

/// The centroid of a kept pixel with a value, or NaN.
double KeptCentroid(const TH2D &hmu, const TH2D &hbase, int ix, int iy)
{
   if (ix < 1 || iy < 1 || ix > hmu.GetNbinsX() || iy > hmu.GetNbinsY() || !Kept(hbase, ix, iy)) return kNaN;
   return hmu.GetBinContent(ix, iy);
}

/// An empty map on the grid of like, kept out of every directory.
std::unique_ptr<TH2D> NewMapLike(const TH2D &like, const char *name, const char *title)
{
   const Bool_t add = TH1::AddDirectoryStatus();
   TH1::AddDirectory(kFALSE);
   const TAxis *x = like.GetXaxis(), *y = like.GetYaxis();
   std::unique_ptr<TH2D> map(
      new TH2D(name, title, like.GetNbinsX(), x->GetXmin(), x->GetXmax(), like.GetNbinsY(), y->GetXmin(), y->GetXmax()));
   TH1::AddDirectory(add);
   map->GetXaxis()->SetTitle("u (mm)");
   map->GetYaxis()->SetTitle("v (mm)");
   return map;
}

/// Central difference of the centroid at (ix, iy) along (dx, dy); NaN without both neighbours.
double CentralDifference(const TH2D &hmu, const TH2D &hbase, int ix, int iy, int dx, int dy)
{
   const double before = KeptCentroid(hmu, hbase, ix - dx, iy - dy);
   const double after = KeptCentroid(hmu, hbase, ix + dx, iy + dy);
   const TAxis *axis = dx ? hmu.GetXaxis() : hmu.GetYaxis();
   const int i = dx ? ix : iy;
   const double distance = axis->GetBinCenter(i + 1) - axis->GetBinCenter(i - 1);
   return (after - before) / distance; // NaN propagates from a missing neighbour
}

/// Solves the 3 × 3 system m · x = r by Cramer's rule; false when singular.
bool Solve3(const double m[3][3], const double r[3], double x[3])
{
   auto det = [](const double a[3][3]) {
      return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
             a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
   };
   const double d = det(m);
   if (!(std::fabs(d) > 0)) return false;
   for (int c = 0; c < 3; ++c) {
      double mc[3][3];
      for (int i = 0; i < 3; ++i)
         for (int j = 0; j < 3; ++j) mc[i][j] = j == c ? r[i] : m[i][j];
      x[c] = det(mc) / d;
   }
   return std::isfinite(x[0]) && std::isfinite(x[1]) && std::isfinite(x[2]);
}

/// Reads one positive, finite number; the whole text must be used.
bool ParsePositive(const std::string &text, double &value)
{
   if (text.empty()) return false;
   char *end = nullptr;
   value = std::strtod(text.c_str(), &end);
   return *end == '\0' && std::isfinite(value) && value > 0;
}

/// The bins of axis whose centres lie in [lo, hi].
bool BinsWithin(const TAxis &axis, double lo, double hi, int &first, int &last)
{
   first = 0, last = -1;
   for (int i = 1; i <= axis.GetNbins(); ++i) {
      const double c = axis.GetBinCenter(i);
      if (c < lo || c > hi) continue;
      if (first == 0) first = i;
      last = i;
   }
   return first > 0;
}

} // namespace

bool ParsePixelSize(const std::string &text, double &u, double &v)
{
   const size_t comma = text.find(',');
   if (comma == std::string::npos) return ParsePositive(text, u) && (v = u, true);
   return ParsePositive(text.substr(0, comma), u) && ParsePositive(text.substr(comma + 1), v);
}

PixelSize ChoosePixelSize(const Options &opt, const Session &session)
{
   PixelSize size;
   if (opt.fPixelSizeU > 0) {
      size.fU = opt.fPixelSizeU, size.fV = opt.fPixelSizeV;
      size.fSource = "from --pixel-size";
   } else if (session.StoredPixelSize(size.fU, size.fV)) {
      size.fSource = "from the maps file";
   } else {
      size.fU = session.LibraryMicronsPerPixel();
      size.fV = size.fU * session.LibraryAspectRatio();
      size.fSource = "the library's calibration; the maps file stores none, give --pixel-size";
   }
   return size;
}

std::string PixelClashText(const PixelSize &size)
{
   char line[200];
   std::snprintf(line, sizeof(line),
                 "a pixel of %g x %g µm would make the maps' axes end at their bin counts, which reads as raw "
                 "pixels; give a size other than 1000 µm",
                 size.fU, size.fV);
   return line;
}

std::string DescribePixelSize(const PixelSize &size)
{
   char line[200];
   std::snprintf(line, sizeof(line), "pixel size %g x %g µm (%s)", size.fU, size.fV, size.fSource.c_str());
   return line;
}

SlopeMaps ComputeSlopes(const TH2D &hmu, const TH2D &hbase)
{
   SlopeMaps s;
   s.fU = NewMapLike(hmu, "hslopeu", "centroid slope along u");
   s.fV = NewMapLike(hmu, "hslopev", "centroid slope along v");
   s.fMagnitude = NewMapLike(hmu, "hslope", "centroid slope magnitude");
   for (int iy = 1; iy <= hmu.GetNbinsY(); ++iy)
      for (int ix = 1; ix <= hmu.GetNbinsX(); ++ix) {
         double gu = kNaN, gv = kNaN;
         if (std::isfinite(KeptCentroid(hmu, hbase, ix, iy))) {
            gu = CentralDifference(hmu, hbase, ix, iy, 1, 0);
            gv = CentralDifference(hmu, hbase, ix, iy, 0, 1);
         }
         s.fU->SetBinContent(ix, iy, gu);
         s.fV->SetBinContent(ix, iy, gv);
         s.fMagnitude->SetBinContent(ix, iy, std::sqrt(gu * gu + gv * gv));
      }
   return s;
}

Curvature FitCurvature(const TH2D &hmu, const TH2D &hbase)
{
   // Normal equations about the mean position, so that offsets lose no digits.
   std::vector<double> us, vs, mus;
   for (int iy = 1; iy <= hmu.GetNbinsY(); ++iy)
      for (int ix = 1; ix <= hmu.GetNbinsX(); ++ix) {
         const double mu = KeptCentroid(hmu, hbase, ix, iy);
         if (!std::isfinite(mu)) continue;
         us.push_back(hmu.GetXaxis()->GetBinCenter(ix));
         vs.push_back(hmu.GetYaxis()->GetBinCenter(iy));
         mus.push_back(mu);
      }
   Curvature c;
   c.fPixels = (int)mus.size();
   if (mus.size() < 3) return c;
   double u0 = 0, v0 = 0, mu0 = 0;
   for (size_t i = 0; i < mus.size(); ++i) u0 += us[i], v0 += vs[i], mu0 += mus[i];
   u0 /= mus.size(), v0 /= mus.size(), mu0 /= mus.size();
   double m[3][3] = {}, r[3] = {};
   for (size_t i = 0; i < mus.size(); ++i) {
      const double row[3] = {1, us[i] - u0, vs[i] - v0};
      for (int a = 0; a < 3; ++a) {
         r[a] += row[a] * (mus[i] - mu0);
         for (int b = 0; b < 3; ++b) m[a][b] += row[a] * row[b];
      }
   }
   double x[3];
   if (!Solve3(m, r, x)) return c;
   c.fSlopeU = x[1];
   c.fSlopeV = x[2];
   c.fOk = true;
   return c;
}

std::vector<double> RowShifts(const TH2D &normalized, double slope)
{
   const TAxis *y = normalized.GetYaxis();
   const int ny = normalized.GetNbinsY();
   std::vector<double> shifts;
   for (int iy = 1; iy <= ny; ++iy) shifts.push_back(slope * (y->GetBinCenter(iy) - y->GetBinCenter(ny / 2)));
   return shifts;
}

std::unique_ptr<TH2D> NormalizeShapeMap(const TH2D &raw, const TH2D &grid, bool position, double microradPerStep,
                                        const std::vector<double> &rowShift)
{
   std::unique_ptr<TH2D> map = NewMapLike(grid, raw.GetName(), raw.GetTitle());
   for (int iy = 1; iy <= raw.GetNbinsY(); ++iy)
      for (int ix = 1; ix <= raw.GetNbinsX(); ++ix) {
         const double v = raw.GetBinContent(ix, iy);
         const bool none = position ? (v == -1 || v == 0) : v == 0;
         double out = kNaN;
         if (!none && std::isfinite(v)) out = v * microradPerStep + (position ? rowShift[iy - 1] : 0);
         map->SetBinContent(ix, iy, out);
      }
   return map;
}

std::unique_ptr<TH2D> KeptMask(const TH2D &hbase)
{
   std::unique_ptr<TH2D> mask = NewMapLike(hbase, "hmask", "kept pixels");
   for (int iy = 1; iy <= hbase.GetNbinsY(); ++iy)
      for (int ix = 1; ix <= hbase.GetNbinsX(); ++ix) mask->SetBinContent(ix, iy, Kept(hbase, ix, iy) ? 1 : 0);
   return mask;
}

bool ResolveRegions(const Options &opt, const TH2D &grid, std::vector<Region> &regions, std::string &error)
{
   regions.clear();
   const int nx = grid.GetNbinsX(), ny = grid.GetNbinsY();
   for (const std::vector<double> &box : opt.fRois) {
      Region r;
      r.fName = "roi" + std::to_string(regions.size() + 1);
      if (!BinsWithin(*grid.GetXaxis(), box[0], box[1], r.fIx0, r.fIx1) ||
          !BinsWithin(*grid.GetYaxis(), box[2], box[3], r.fIy0, r.fIy1)) {
         std::ostringstream s;
         s << "--roi " << box[0] << "," << box[1] << "," << box[2] << "," << box[3]
           << " holds no pixel centre of the map (u " << grid.GetXaxis()->GetXmin() << " to "
           << grid.GetXaxis()->GetXmax() << " mm, v " << grid.GetYaxis()->GetXmin() << " to "
           << grid.GetYaxis()->GetXmax() << " mm)";
         return error = s.str(), false;
      }
      regions.push_back(r);
   }
   for (const std::vector<int> &box : opt.fRoiBins) {
      if (box[0] < 1 || box[0] > box[1] || box[1] > nx || box[2] < 1 || box[2] > box[3] || box[3] > ny) {
         std::ostringstream s;
         s << "--roi-bins " << box[0] << "," << box[1] << "," << box[2] << "," << box[3]
           << " is not a bin window within 1.." << nx << ", 1.." << ny;
         return error = s.str(), false;
      }
      Region r;
      r.fName = "roi" + std::to_string(regions.size() + 1);
      r.fIx0 = box[0], r.fIx1 = box[1], r.fIy0 = box[2], r.fIy1 = box[3];
      regions.push_back(r);
   }
   return true;
}

std::string DescribeRegion(const Region &region, const TH2D &grid)
{
   const TAxis *x = grid.GetXaxis(), *y = grid.GetYaxis();
   char text[256];
   std::snprintf(text, sizeof(text), "u %.4g to %.4g mm, v %.4g to %.4g mm (bins %d..%d, %d..%d)",
                 x->GetBinLowEdge(region.fIx0), x->GetBinUpEdge(region.fIx1), y->GetBinLowEdge(region.fIy0),
                 y->GetBinUpEdge(region.fIy1), region.fIx0, region.fIx1, region.fIy0, region.fIy1);
   return text;
}

std::vector<double> KeptValuesIn(const TH2D &map, const TH2D &hbase, const Region &region)
{
   std::vector<double> values;
   for (int iy = region.fIy0; iy <= region.fIy1; ++iy)
      for (int ix = region.fIx0; ix <= region.fIx1; ++ix) {
         if (!Kept(hbase, ix, iy)) continue;
         const double v = map.GetBinContent(ix, iy);
         if (std::isfinite(v)) values.push_back(v);
      }
   return values;
}

bool CrystalMaps::Build(Session &session, const PixelSize &size, std::string &error)
{
   {
      CurvePassProgress progress;
      if (session.Inspector().Normalize() != 0) return error = "the maps could not be normalized", false;
   }
   StepLine step("slope maps and curvature");
   fSize = size;
   // The model-free maps take the dispersion shift of the library's own millimetres.
   const std::vector<double> shifts = RowShifts(*session.Map(TovalinMaps::kMu), session.Inspector().GetDispersionSlope());
   struct Shape {
      const char *fName, *fMeaning;
      bool fPosition;
   };
   const Shape shapes[] = {{"hfwhm", "FWHM, model-free", false},
                           {"hmid", "half-maximum midpoint", true},
                           {"hcom", "centre of mass", true}};
   if (!session.ShowOnPixel(size)) return error = PixelClashText(size), false;
   std::vector<NamedMap> shapeMaps;
   for (const Shape &s : shapes)
      if (const TH2D *raw = session.ExtraMap(s.fName)) {
         fShapes.push_back(NormalizeShapeMap(*raw, *session.Map(TovalinMaps::kBase), s.fPosition,
                                             session.MicroradPerStep(), shifts));
         shapeMaps.push_back({s.fName, s.fMeaning, "urad", fShapes.back().get()});
      }
   for (int m = 0; m < TovalinMaps::kNumMaps; ++m) {
      const TovalinMaps::EMap id = (TovalinMaps::EMap)m;
      const bool angle = TovalinMaps::kMaps[m].fQuantity == TovalinMaps::kAngle;
      fMaps.push_back({TovalinMaps::MapName(id), TovalinMaps::kMaps[m].fMeaning, angle ? "urad" : "arb. units",
                       session.Map(id)});
   }
   fMaps.insert(fMaps.end(), shapeMaps.begin(), shapeMaps.end());
   fBase = session.Map(TovalinMaps::kBase);
   const TH2D &hmu = *session.Map(TovalinMaps::kMu);
   fSlopes = ComputeSlopes(hmu, *fBase);
   fMaps.push_back({"hslopeu", "centroid slope along u", "urad/mm", fSlopes.fU.get()});
   fMaps.push_back({"hslopev", "centroid slope along v", "urad/mm", fSlopes.fV.get()});
   fMaps.push_back({"hslope", "centroid slope magnitude", "urad/mm", fSlopes.fMagnitude.get()});
   fMask = KeptMask(*fBase);
   fMaps.push_back({"hmask", "kept pixels (1) of the validity cut", "", fMask.get()});
   fCurvature = FitCurvature(hmu, *fBase);
   return true;
}

std::vector<NamedMap> CrystalMaps::MeasuredMaps() const
{
   std::vector<NamedMap> maps;
   for (const NamedMap &m : fMaps)
      if (m.fMap != fMask.get()) maps.push_back(m);
   return maps;
}

} // namespace TovalinApp
