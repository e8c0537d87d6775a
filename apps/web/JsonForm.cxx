// ROOT's JSON form of histograms and functions.
#include "JsonForm.h"

#include "TAxis.h"
#include "TF1.h"
#include "TH1.h"
#include "TList.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace TovalinWeb {

namespace {


/// The object's user bits as ROOT writes fBits (the low 24 bits).
unsigned UserBits(const TObject &obj)
{
   unsigned bits = 0;
   for (unsigned i = 0; i < 24; ++i)
      if (obj.TestBit(1u << i)) bits |= 1u << i;
   return bits;
}

/// The members every object starts with: its type, unique id and bits.
void WriteObjectBase(JsonWriter &json, const char *type, const TObject &obj)
{
   json.Key("_typename").Value(type);
   json.Key("fUniqueID").Value((int)obj.GetUniqueID());
   json.Key("fBits").Value((long long)UserBits(obj));
}

/// TNamed's members.
void WriteNamed(JsonWriter &json, const char *name, const char *title)
{
   json.Key("fName").Value(name ? name : "");
   json.Key("fTitle").Value(title ? title : "");
}

/// TAttLine's, TAttFill's and TAttMarker's members.
template <class T>
void WriteAttributes(JsonWriter &json, const T &obj)
{
   json.Key("fLineColor").Value((int)obj.GetLineColor());
   json.Key("fLineStyle").Value((int)obj.GetLineStyle());
   json.Key("fLineWidth").Value((int)obj.GetLineWidth());
   json.Key("fFillColor").Value((int)obj.GetFillColor());
   json.Key("fFillStyle").Value((int)obj.GetFillStyle());
   json.Key("fMarkerColor").Value((int)obj.GetMarkerColor());
   json.Key("fMarkerStyle").Value((int)obj.GetMarkerStyle());
   json.Key("fMarkerSize").Value((double)obj.GetMarkerSize());
}

/// An axis with its TAttAxis members, as the value of the member being written.
void WriteAxis(JsonWriter &json, const TAxis &axis)
{
   json.BeginObject();
   WriteObjectBase(json, "TAxis", axis);
   WriteNamed(json, axis.GetName(), axis.GetTitle());
   json.Key("fNdivisions").Value((int)axis.GetNdivisions());
   json.Key("fAxisColor").Value((int)axis.GetAxisColor());
   json.Key("fLabelColor").Value((int)axis.GetLabelColor());
   json.Key("fLabelFont").Value((int)axis.GetLabelFont());
   json.Key("fLabelOffset").Value((double)axis.GetLabelOffset());
   json.Key("fLabelSize").Value((double)axis.GetLabelSize());
   json.Key("fTickLength").Value((double)axis.GetTickLength());
   json.Key("fTitleOffset").Value((double)axis.GetTitleOffset());
   json.Key("fTitleSize").Value((double)axis.GetTitleSize());
   json.Key("fTitleColor").Value((int)axis.GetTitleColor());
   json.Key("fTitleFont").Value((int)axis.GetTitleFont());
   json.Key("fNbins").Value(axis.GetNbins());
   json.Key("fXmin").Value(axis.GetXmin());
   json.Key("fXmax").Value(axis.GetXmax());
   const TArrayD *edges = axis.GetXbins();
   json.Key("fXbins").Numbers(edges->GetArray(), edges->GetSize());
   const bool ranged = axis.TestBit(TAxis::kAxisRange);
   json.Key("fFirst").Value(ranged ? axis.GetFirst() : 0);
   json.Key("fLast").Value(ranged ? axis.GetLast() : 0);
   json.Key("fBits2").Value(axis.GetCenterTitle() ? 1 << 12 : 0);
   json.Key("fTimeDisplay").Value(false);
   json.Key("fTimeFormat").Value("");
   json.Key("fLabels").Null();
   json.Key("fModLabs").Null();
   json.EndObject();
}

/// The values of the function at npx + 1 equidistant points of its range,
/// then the range: the layout of TF1::Save that JSROOT interpolates.
std::vector<double> SavedValues(const TF1 &f)
{
   const int npx = f.GetNpx() > 0 ? f.GetNpx() : 100;
   const double xmin = f.GetXmin(), xmax = f.GetXmax();
   std::vector<double> save;
   save.reserve(npx + 3);
   for (int i = 0; i <= npx; ++i) save.push_back(f.Eval(xmin + (xmax - xmin) * i / npx));
   save.push_back(xmin);
   save.push_back(xmax);
   return save;
}

/// The function's expression as a TFormula with its parameters bound.
void WriteFormula(JsonWriter &json, const TF1 &f, const std::string &expression)
{
   json.BeginObject();
   json.Key("_typename").Value("TFormula");
   json.Key("fUniqueID").Value(0);
   json.Key("fBits").Value(0);
   WriteNamed(json, f.GetName(), expression.c_str());
   std::vector<double> params;
   for (int i = 0; i < f.GetNpar(); ++i) params.push_back(f.GetParameter(i));
   json.Key("fClingParameters").Numbers(params.data(), (int)params.size());
   json.Key("fAllParametersSetted").Value(true);
   json.Key("fParams").BeginArray();
   for (int i = 0; i < f.GetNpar(); ++i) {
      json.BeginObject();
      json.Key("$pair").Value("pair<TString,int,TFormulaParamOrder>");
      json.Key("first").Value("p" + std::to_string(i));
      json.Key("second").Value(i);
      json.EndObject();
   }
   json.EndArray();
   json.Key("fFormula").Value(expression);
   json.Key("fNdim").Value(1);
   json.Key("fNpar").Value(f.GetNpar());
   json.Key("fNumber").Value(0);
   json.Key("fLinearParts").BeginArray().EndArray();
   json.Key("fVectorized").Value(false);
   json.EndObject();
}

/// The histogram's list of functions as a TList of its TF1s, each drawn with option "".
void WriteFunctionList(JsonWriter &json, const TH1 &h, const std::string &name, const std::string &expression)
{
   json.BeginObject();
   json.Key("_typename").Value("TList");
   json.Key("name").Value("TList");
   json.Key("arr").BeginArray();
   int count = 0;
   if (TList *functions = h.GetListOfFunctions()) {
      TIter next(functions);
      while (TObject *obj = next()) {
         const TF1 *f = dynamic_cast<const TF1 *>(obj);
         if (!f) continue;
         WriteFunction(json, *f, name == f->GetName() ? expression : std::string());
         ++count;
      }
   }
   json.EndArray();
   json.Key("opt").BeginArray();
   for (int i = 0; i < count; ++i) json.Value("");
   json.EndArray();
   json.EndObject();
}

/// The type name ROOT gives the histogram, from its dimension.
const char *TypeName(const TH1 &h)
{
   return h.GetDimension() == 2 ? "TH2D" : "TH1D";
}

/// The contour levels, as fContour holds them.
std::vector<double> ContourLevels(const TH1 &h)
{
   TH1 &mutableHist = const_cast<TH1 &>(h); // GetContour is not const in ROOT
   std::vector<double> levels(mutableHist.GetContour());
   for (size_t i = 0; i < levels.size(); ++i) levels[i] = h.GetContourLevel((int)i);
   return levels;
}

/// The entries and the sums of weights TH1 keeps.
void WriteStatistics(JsonWriter &json, const TH1 &h)
{
   double stats[13] = {0};
   h.GetStats(stats);
   json.Key("fEntries").Value(h.GetEntries());
   json.Key("fTsumw").Value(stats[0]);
   json.Key("fTsumw2").Value(stats[1]);
   json.Key("fTsumwx").Value(stats[2]);
   json.Key("fTsumwx2").Value(stats[3]);
}

} // namespace

JsonWriter &JsonWriter::BeginObject()
{
   Separate();
   fText += '{';
   fFirst = true;
   return *this;
}

JsonWriter &JsonWriter::EndObject()
{
   fText += '}';
   fFirst = false;
   return *this;
}

JsonWriter &JsonWriter::BeginArray()
{
   Separate();
   fText += '[';
   fFirst = true;
   return *this;
}

JsonWriter &JsonWriter::EndArray()
{
   fText += ']';
   fFirst = false;
   return *this;
}

JsonWriter &JsonWriter::Key(const char *name)
{
   Separate();
   fText += Quote(name);
   fText += ':';
   fFirst = true; // the value follows without a comma
   return *this;
}

JsonWriter &JsonWriter::Value(double v)
{
   Separate();
   if (!std::isfinite(v)) {
      fText += "null";
      return *this;
   }
   char buf[32];
   const std::to_chars_result r = std::to_chars(buf, buf + sizeof(buf), v);
   fText.append(buf, r.ptr);
   return *this;
}

JsonWriter &JsonWriter::Value(int v)
{
   return Value((long long)v);
}

JsonWriter &JsonWriter::Value(long long v)
{
   Separate();
   fText += std::to_string(v);
   return *this;
}

JsonWriter &JsonWriter::Value(bool v)
{
   Separate();
   fText += v ? "true" : "false";
   return *this;
}

JsonWriter &JsonWriter::Value(const char *text)
{
   if (!text) return Null();
   Separate();
   fText += Quote(text);
   return *this;
}

JsonWriter &JsonWriter::Null()
{
   Separate();
   fText += "null";
   return *this;
}

JsonWriter &JsonWriter::Raw(const std::string &json)
{
   Separate();
   fText += json;
   return *this;
}

JsonWriter &JsonWriter::Numbers(const double *v, int n)
{
   BeginArray();
   for (int i = 0; i < n; ++i) Value(v[i]);
   return EndArray();
}

/// A comma before every value but the first of an object or array.
void JsonWriter::Separate()
{
   if (!fFirst) fText += ',';
   fFirst = false;
}

std::string Quote(const char *text)
{
   std::string out = "\"";
   for (const char *p = text; *p; ++p) {
      const unsigned char c = (unsigned char)*p;
      switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
         if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof(buf), "\\u%04x", c);
            out += buf;
         } else {
            out += (char)c;
         }
      }
   }
   return out + "\"";
}

void WriteFunction(JsonWriter &json, const TF1 &f, const std::string &expression)
{
   json.BeginObject();
   WriteObjectBase(json, "TF1", f);
   WriteNamed(json, f.GetName(), f.GetTitle());
   WriteAttributes(json, f);
   json.Key("fXmin").Value(f.GetXmin());
   json.Key("fXmax").Value(f.GetXmax());
   json.Key("fNpar").Value(f.GetNpar());
   json.Key("fNdim").Value(f.GetNdim());
   json.Key("fNpx").Value(f.GetNpx());
   json.Key("fType").Value(expression.empty() ? 1 : 0);
   json.Key("fNpfits").Value(f.GetNumberFitPoints());
   json.Key("fNDF").Value(f.GetNDF());
   json.Key("fChisquare").Value(f.GetChisquare());
   json.Key("fMinimum").Value(f.GetMinimumStored());
   json.Key("fMaximum").Value(f.GetMaximumStored());
   std::vector<double> values, errors, lows, highs;
   json.Key("fParams").BeginObject();
   json.Key("_typename").Value("TF1Parameters");
   for (int i = 0; i < f.GetNpar(); ++i) {
      values.push_back(f.GetParameter(i));
      errors.push_back(f.GetParError(i));
      double lo = 0, hi = 0;
      f.GetParLimits(i, lo, hi);
      lows.push_back(lo);
      highs.push_back(hi);
   }
   json.Key("fParameters").Numbers(values.data(), (int)values.size());
   json.Key("fParNames").BeginArray();
   for (int i = 0; i < f.GetNpar(); ++i) json.Value(f.GetParName(i));
   json.EndArray();
   json.EndObject();
   json.Key("fParErrors").Numbers(errors.data(), (int)errors.size());
   json.Key("fParMin").Numbers(lows.data(), (int)lows.size());
   json.Key("fParMax").Numbers(highs.data(), (int)highs.size());
   const std::vector<double> save = SavedValues(f);
   json.Key("fSave").Numbers(save.data(), (int)save.size());
   json.Key("fIntegral").BeginArray().EndArray();
   json.Key("fAlpha").BeginArray().EndArray();
   json.Key("fBeta").BeginArray().EndArray();
   json.Key("fGamma").BeginArray().EndArray();
   json.Key("fParent").Null();
   json.Key("fHistogram").Null();
   json.Key("fMethodCall").Null();
   json.Key("fNormalized").Value(false);
   json.Key("fNormIntegral").Value(0.0);
   json.Key("fFormula");
   if (expression.empty())
      json.Null();
   else
      WriteFormula(json, f, expression);
   json.EndObject();
}

std::string HistogramJson(const TH1 &h, const std::string &functionName, const std::string &expression)
{
   JsonWriter json;
   json.BeginObject();
   WriteObjectBase(json, TypeName(h), h);
   WriteNamed(json, h.GetName(), h.GetTitle());
   WriteAttributes(json, h);
   const int ncells = h.GetNcells();
   json.Key("fNcells").Value(ncells);
   json.Key("fXaxis");
   WriteAxis(json, *h.GetXaxis());
   json.Key("fYaxis");
   WriteAxis(json, *h.GetYaxis());
   json.Key("fZaxis");
   WriteAxis(json, *h.GetZaxis());
   json.Key("fBarOffset").Value(0);
   json.Key("fBarWidth").Value(1000);
   WriteStatistics(json, h);
   json.Key("fMaximum").Value(h.GetMaximumStored());
   json.Key("fMinimum").Value(h.GetMinimumStored());
   json.Key("fNormFactor").Value(h.GetNormFactor());
   const std::vector<double> levels = ContourLevels(h);
   json.Key("fContour").Numbers(levels.data(), (int)levels.size());
   const TArrayD *sumw2 = h.GetSumw2();
   json.Key("fSumw2").Numbers(sumw2->GetArray(), h.GetSumw2N());
   json.Key("fOption").Value(h.GetOption());
   json.Key("fFunctions");
   WriteFunctionList(json, h, functionName, expression);
   json.Key("fBufferSize").Value(0);
   json.Key("fBuffer").BeginArray().EndArray();
   json.Key("fBinStatErrOpt").Value(0);
   json.Key("fStatOverflows").Value(2);
   if (h.GetDimension() == 2) {
      double stats[13] = {0};
      h.GetStats(stats);
      json.Key("fScalefactor").Value(1.0);
      json.Key("fTsumwy").Value(stats[4]);
      json.Key("fTsumwy2").Value(stats[5]);
      json.Key("fTsumwxy").Value(stats[6]);
   }
   std::vector<double> cells(ncells > 0 ? ncells : 0);
   for (int i = 0; i < ncells; ++i) cells[i] = h.GetBinContent(i);
   json.Key("fArray").Numbers(cells.data(), ncells);
   json.EndObject();
   return json.Text();
}

} // namespace TovalinWeb
