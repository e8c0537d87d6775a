// TROOT: the top directory and the framework's registries.
#include "TROOT.h"

#include "RootliteInterpreter.h"
#include "TColor.h"
#include "TError.h"
#include "THashList.h"
#include "TList.h"
#include "TVirtualPad.h"

#include <cstdlib>
#include <cstring>

namespace {
TROOT *gROOTLocal = 0;
bool gExiting = false;
TCanvas *(*gDefCanvasMaker)() = 0;

/// Process exit: objects destroyed from now on no longer consult registries.
void MarkExiting()
{
   gExiting = true;
}

TList *NewList(const char *name)
{
   TList *l = new TList;
   l->SetName(name);
   return l;
}
} // namespace

namespace ROOT {
/// The registry, made on first use and kept until the process ends.
TROOT *GetROOT()
{
   if (!gROOTLocal) {
      gROOTLocal = new TROOT("Root", "The ROOT of EVERYTHING");
      std::atexit(MarkExiting);
   }
   return gROOTLocal;
}

/// Nothing to switch on: see TROOT.h.
void EnableThreadSafety() {}

namespace Internal {
bool RootIsAlive()
{
   return gROOTLocal && !gExiting;
}
} // namespace Internal
} // namespace ROOT

TROOT::TROOT(const char *name, const char *title)
   : TDirectory(name, title), fFiles(NewList("Files")), fCanvases(NewList("Canvases")),
     fFunctions(NewList("Functions")), fStyles(NewList("Styles")), fSpecials(NewList("Specials")),
     fCleanups(new THashList), fColors(NewList("Colors"))
{
   fCleanups->SetName("Cleanups");
   // A deleted object marked kMustCleanup leaves the canvases (and their
   // pads), the files (and their directories) and the top directory.
   for (TList *list : {fCanvases, fFiles, fList}) {
      fCleanups->Add(list);
      list->SetBit(kMustCleanup);
   }
   const char *display = std::getenv("DISPLAY");
   fBatch = !display || !*display;
}

TROOT::~TROOT() {}

/// Finds an object by name in ROOT's order: files, functions, canvases,
/// styles, specials, the current directory, then the primitives of the
/// canvas holding the current pad and of the pad itself.
TObject *TROOT::FindObject(const char *name) const
{
   if (!name || !*name) return 0;
   if (std::strchr(name, '/')) return FindObjectAny(name);
   TObject *obj = 0;
   if ((obj = fFiles->FindObject(name))) return obj;
   if ((obj = fFunctions->FindObject(name))) return obj;
   if ((obj = fCanvases->FindObject(name))) return obj;
   if ((obj = fStyles->FindObject(name))) return obj;
   if ((obj = fSpecials->FindObject(name))) return obj;
   TDirectory *dir = gDirectory;
   if (dir && (obj = (dir == this ? const_cast<TROOT *>(this)->TDirectory::Get(name) : dir->Get(name)))) return obj;
   if (TVirtualPad *pad = gPad) {
      TVirtualPad *canvas = pad->GetVirtCanvas();
      if (canvas && canvas != pad && canvas->GetListOfPrimitives() &&
          (obj = canvas->GetListOfPrimitives()->FindObject(name)))
         return obj;
      if (pad->GetListOfPrimitives() && (obj = pad->GetListOfPrimitives()->FindObject(name))) return obj;
   }
   return 0;
}

TObject *TROOT::FindObject(const TObject *obj) const
{
   if (!obj) return 0;
   TList *lists[] = {fFiles, fFunctions, fCanvases, fStyles, fSpecials, fList};
   for (TList *l : lists)
      if (TObject *found = l->FindObject(obj)) return found;
   return 0;
}

/// Looks a "dir/name" path up from the top directory.
TObject *TROOT::FindObjectAny(const char *name) const
{
   return const_cast<TROOT *>(this)->TDirectory::Get(name);
}

TSeqCollection *TROOT::GetListOfCanvases() const { return fCanvases; }
TSeqCollection *TROOT::GetListOfFiles() const { return fFiles; }
TSeqCollection *TROOT::GetListOfStyles() const { return fStyles; }
TSeqCollection *TROOT::GetListOfSpecials() const { return fSpecials; }
TSeqCollection *TROOT::GetListOfCleanups() const { return fCleanups; }
TSeqCollection *TROOT::GetListOfColors() const { return fColors; }
TCollection *TROOT::GetListOfFunctions() const { return fFunctions; }

/// A function by name; the built-in ones ("gaus", "pol1", ...) are made on
/// first demand, as the framework does through its interpreter.
TObject *TROOT::GetFunction(const char *name) const
{
   if (!name || !*name) return 0;
   if (TObject *f = fFunctions->FindObject(name)) return f;
   Long_t ignored = 0;
   if (!rootlite::RunCommand("TF1::InitStandardFunctions();", ignored)) return 0;
   return fFunctions->FindObject(name);
}

TColor *TROOT::GetColor(Int_t color) const
{
   for (Int_t i = 0; i < fColors->GetSize(); ++i) {
      TColor *c = static_cast<TColor *>(fColors->At(i));
      if (c && c->GetNumber() == color) return c;
   }
   return 0;
}

/// Runs a command text registered with the interpreter stand-in; anything
/// else is reported, as the interpreter reports code it cannot run.
Long_t TROOT::ProcessLine(const char *line, Int_t *error)
{
   Long_t result = 0;
   if (error) *error = 0;
   if (!line) return 0;
   if (rootlite::RunCommand(line, result)) return result;
   ::Error("TROOT::ProcessLine", "cannot run \"%s\": not known to the interpreter", line);
   if (error) *error = 1;
   return 0;
}

TCanvas *TROOT::MakeDefCanvas() const
{
   return gDefCanvasMaker ? gDefCanvasMaker() : 0;
}

void TROOT::SetDefCanvasMaker(TCanvas *(*maker)())
{
   gDefCanvasMaker = maker;
}

/// Passes a deleted object to the cleanups, which reach every registry
/// that must forget it.
void TROOT::RecursiveRemove(TObject *obj)
{
   if (obj) fCleanups->RecursiveRemove(obj);
}
