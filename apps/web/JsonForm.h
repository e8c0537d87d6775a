// JsonForm: ROOT's JSON form of histograms (TH1D, TH2D) with their fitted
// functions, as TBufferJSON writes them and JSROOT reads them: "_typename",
// the attribute members, the axes, fArray with the under- and overflow cells,
// fFunctions as a TList. A fitted TF1 carries its parameters, its saved values
// (fSave: the function sampled by the library, which JSROOT draws as is) and,
// when the caller knows it, its expression as a TFormula.
#ifndef TOVALIN_WEB_JSONFORM_H
#define TOVALIN_WEB_JSONFORM_H

#include <string>

class TAxis;
class TF1;
class TH1;

namespace TovalinWeb {

// A JSON text built member by member. Numbers are written in their shortest
// exact form; a number that is not finite is written as null.
class JsonWriter {
public:
   JsonWriter &BeginObject();
   JsonWriter &EndObject();
   JsonWriter &BeginArray();
   JsonWriter &EndArray();
   // The name of the next member of the object being written.
   JsonWriter &Key(const char *name);
   JsonWriter &Value(double v);
   JsonWriter &Value(int v);
   JsonWriter &Value(long long v);
   JsonWriter &Value(bool v);
   JsonWriter &Value(const char *text); // null for a null pointer
   JsonWriter &Value(const std::string &text) { return Value(text.c_str()); }
   JsonWriter &Null();
   // A JSON text made elsewhere, as the next value.
   JsonWriter &Raw(const std::string &json);
   JsonWriter &Numbers(const double *v, int n);
   const std::string &Text() const { return fText; }

private:
   void Separate();
   std::string fText;
   bool fFirst = true; // nothing written yet at the current level
};

// The text as a JSON string, quotes included.
std::string Quote(const char *text);

// The function in ROOT's JSON form. expression, when not empty, is the
// function in TFormula's notation ("[p0]+[p1]*x"), for readers that evaluate it.
void WriteFunction(JsonWriter &json, const TF1 &f, const std::string &expression = std::string());

// A TH1D or TH2D in ROOT's JSON form, with the functions of its list; the
// function named name gets the expression of that name.
std::string HistogramJson(const TH1 &h, const std::string &functionName = std::string(),
                          const std::string &expression = std::string());

} // namespace TovalinWeb

#endif
