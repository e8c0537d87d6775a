// The scan's data for the web page.
#include "ScanView.h"

#include "JsonForm.h"
#include "Render.h"
#include "Report.h"
#include "Session.h"
#include "Statistics.h"

#include "TAxis.h"
#include "TCanvas.h"
#include "TF1.h"
#include "TH1.h"
#include "TH2.h"

namespace TovalinWeb {

const char *const kShapeExpression = "[p0]+[p1]*exp(-0.5*pow((x-[p2])/[p3],2))";

namespace {

/// The unit of a normalized map's values, as the page prints it.
const char *UnitOf(TovalinMaps::EMap map)
{
   return TovalinMaps::kMaps[map].fQuantity == TovalinMaps::kAngle ? "µrad" : "arb. units";
}

/// The curve's fit for the page: centroid, width, FWHM, chi-square and parameters.
void WriteFit(JsonWriter &json, const TH1 &curve)
{
   const TovalinApp::CurveFit fit = TovalinApp::FitOf(curve);
   json.BeginObject();
   json.Key("ok").Value(fit.fOk);
   TF1 *shape = curve.GetFunction("rcshape");
   if (fit.fOk) {
      json.Key("centroid").Value(fit.fCentroid);
      json.Key("centroidError").Value(fit.fCentroidError);
      json.Key("width").Value(fit.fWidth);
      json.Key("widthError").Value(fit.fWidthError);
      json.Key("fwhm").Value(fit.Fwhm());
   }
   if (shape) {
      json.Key("chi2").Value(shape->GetChisquare());
      json.Key("ndf").Value(shape->GetNDF());
      json.Key("parameters").BeginArray();
      for (int i = 0; i < shape->GetNpar(); ++i) {
         json.BeginObject();
         json.Key("name").Value(shape->GetParName(i));
         json.Key("value").Value(shape->GetParameter(i));
         json.Key("error").Value(shape->GetParError(i));
         json.EndObject();
      }
      json.EndArray();
   }
   json.Key("text").Value(TovalinApp::DescribeCurve(curve));
   json.EndObject();
}

} // namespace

ScanView::ScanView() = default;

ScanView::~ScanView() = default;

bool ScanView::Prepare(TovalinApp::Session &session, const TovalinApp::Options &opt, std::string &error)
{
   fSession = &session;
   TovalinApp::StartPicking(session, opt);
   TH1 *rcurve = TovalinApp::ShownCurve(TovalinApp::FindCanvas("c1"));
   if (!rcurve) return error = "the maps could not be normalized", false;
   fWholeCrystal = HistogramJson(*rcurve, "rcshape", kShapeExpression);
   fWholeCrystalText = TovalinApp::CurveText(*rcurve);
   // Each map as the program pictures it on "c2"; picking's own map last.
   const TH2D &hbase = *session.Map(TovalinMaps::kBase);
   for (int i = 0; i <= TovalinMaps::kNumMaps; ++i) {
      const TovalinMaps::EMap id = i < TovalinMaps::kNumMaps ? (TovalinMaps::EMap)i : opt.fMap;
      session.RestoreTitle(id);
      TovalinApp::ShowPicture(session, session.Map(id));
      TCanvas *c2 = TovalinApp::FindCanvas("c2");
      const TH2D *picture = c2 ? dynamic_cast<const TH2D *>(c2->GetPrimitive(TovalinMaps::MapName(id))) : nullptr;
      if (!picture) return error = std::string("the map ") + TovalinMaps::MapName(id) + " could not be drawn", false;
      fMaps[id] = HistogramJson(*picture);
   }
   fNx = hbase.GetNbinsX();
   fNy = hbase.GetNbinsY();
   fMicroradPerStep = session.MicroradPerStep();
   MakeReport(session);
   MakeInfo(session, opt);

   fPicker.reset(new TovalinApp::BinPicker(TovalinApp::FindCanvas("c2"), session.Map(opt.fMap)));
   return true;
}

bool ScanView::MapJson(const std::string &name, std::string &json) const
{
   for (int m = 0; m < TovalinMaps::kNumMaps; ++m)
      if (name == TovalinMaps::MapName((TovalinMaps::EMap)m)) {
         json = fMaps[m];
         return true;
      }
   return false;
}

const TH1 *ScanView::FittedCurve(int ix, int iy)
{
   if (!fPicker || ix < 1 || ix > fNx || iy < 1 || iy > fNy || !fPicker->Show(ix, iy)) return nullptr;
   return TovalinApp::ShownCurve(TovalinApp::FindCanvas("c1"));
}

bool ScanView::CurveJson(int ix, int iy, std::string &json)
{
   const TH1 *curve = FittedCurve(ix, iy);
   if (!curve) return false;
   const TH2D &hbase = *fSession->Map(TovalinMaps::kBase);
   JsonWriter out;
   out.BeginObject();
   out.Key("ix").Value(ix);
   out.Key("iy").Value(iy);
   out.Key("u").Value(hbase.GetXaxis()->GetBinCenter(ix));
   out.Key("v").Value(hbase.GetYaxis()->GetBinCenter(iy));
   // The maps' own values: the pictures the page draws hold clamped ones.
   out.Key("values").BeginObject();
   for (int m = 0; m < TovalinMaps::kNumMaps; ++m) {
      const TovalinMaps::EMap id = (TovalinMaps::EMap)m;
      out.Key(TovalinMaps::MapName(id)).Value(fSession->Map(id)->GetBinContent(ix, iy));
   }
   out.EndObject();
   out.Key("fit");
   WriteFit(out, *curve);
   out.Key("histogram").Raw(HistogramJson(*curve, "rcshape", kShapeExpression));
   out.EndObject();
   json = out.Text();
   return true;
}

bool ScanView::CurveText(int ix, int iy, std::string &text)
{
   const TH1 *curve = FittedCurve(ix, iy);
   if (!curve) return false;
   text = TovalinApp::CurveText(*curve);
   return true;
}

void ScanView::MakeInfo(const TovalinApp::Session &session, const TovalinApp::Options &opt)
{
   JsonWriter json;
   json.BeginObject();
   json.Key("sample").Value(opt.fSample);
   json.Key("scan").Value(opt.fScan);
   json.Key("nx").Value(fNx);
   json.Key("ny").Value(fNy);
   json.Key("microradPerStep").Value(fMicroradPerStep);
   json.Key("map").Value(TovalinMaps::MapName(opt.fMap));
   json.Key("maps").BeginArray();
   for (int m = 0; m < TovalinMaps::kNumMaps; ++m) {
      const TovalinMaps::EMap id = (TovalinMaps::EMap)m;
      json.BeginObject();
      json.Key("name").Value(TovalinMaps::MapName(id));
      json.Key("meaning").Value(TovalinMaps::kMaps[m].fMeaning);
      json.Key("title").Value(session.OriginalTitle(id));
      json.Key("unit").Value(UnitOf(id));
      json.EndObject();
   }
   json.EndArray();
   json.EndObject();
   fInfo = json.Text();
}

void ScanView::MakeReport(TovalinApp::Session &session)
{
   const TH2D &hbase = *session.Map(TovalinMaps::kBase);
   JsonWriter json;
   json.BeginObject();
   json.Key("maps").BeginArray();
   for (int m = 0; m < TovalinMaps::kNumMaps; ++m) {
      const TovalinMaps::EMap id = (TovalinMaps::EMap)m;
      const TovalinApp::MapStatistics s =
         TovalinApp::ComputeStatistics(TovalinApp::KeptValues(*session.Map(id), hbase));
      json.BeginObject();
      json.Key("map").Value(TovalinMaps::MapName(id));
      json.Key("unit").Value(UnitOf(id));
      json.Key("pixels").Value(s.fPixels);
      json.Key("mean").Value(s.fMean);
      json.Key("stdDev").Value(s.fStdDev);
      json.Key("min").Value(s.fMin);
      json.Key("max").Value(s.fMax);
      json.Key("peakToValley").Value(s.PeakToValley());
      json.EndObject();
   }
   json.EndArray();
   const TovalinApp::CurveFit fit = TovalinApp::FitWholeCrystal(session.MicroradPerStep());
   json.Key("wholeCrystal").BeginObject();
   json.Key("ok").Value(fit.fOk);
   if (fit.fOk) {
      json.Key("centroid").Value(fit.fCentroid);
      json.Key("centroidError").Value(fit.fCentroidError);
      json.Key("width").Value(fit.fWidth);
      json.Key("widthError").Value(fit.fWidthError);
      json.Key("fwhm").Value(fit.Fwhm());
   }
   json.EndObject();
   json.EndObject();
   fReport = json.Text();
}

} // namespace TovalinWeb
