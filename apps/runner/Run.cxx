// The commands of the tovalin program.
#include "Run.h"

#include "Export.h"
#include "Options.h"
#include "Progress.h"
#include "Render.h"
#include "Report.h"
#include "Session.h"
#include "WebView.h"
#include "Windows.h"

#include "TROOT.h"
#include "TSeqCollection.h"

#include <filesystem>

namespace TovalinApp {

namespace {

/// Makes the output folder; false with the error line written.
bool MakeOutputFolder(const Options &opt, std::ostream &err)
{
   std::error_code ec;
   // With an error_code this does not throw. Its result is ignored, since it is also false for a
   // folder that already exists; the test below decides.
   std::filesystem::create_directories(opt.fOut, ec);
   if (!std::filesystem::is_directory(opt.fOut, ec)) {
      err << "tovalin: cannot make the output folder " << opt.fOut << "\n";
      return false;
   }
   return true;
}

/// Deletes every canvas, so that a later start makes windowed ones.
void DeleteCanvases()
{
   while (TObject *canvas = gROOT->GetListOfCanvases()->First()) delete canvas;
}

int Inspect(Session &session, const Options &opt, std::ostream &out, std::ostream &err)
{
   if (opt.fBatch) gROOT->SetBatch(kTRUE);
   // ROOT may be in batch mode without --batch, so its own state is asked.
   const bool windows = !gROOT->IsBatch();
   // A window run that asks for picks, slices, a crop or dispersion removal first writes all
   // pictures in batch mode, then opens the windows.
   if (!windows || opt.HasMethods()) {
      if (!MakeOutputFolder(opt, err)) return 1;
      gROOT->SetBatch(kTRUE);
      const int status = RenderBatch(session, opt, out, err);
      if (!windows || status != 0) return status;
      DeleteCanvases();
      gROOT->SetBatch(kFALSE);
   }
   const int status = RunWindows(session, opt, out, err);
   // A negative status means no window opened, and the run falls back to pictures.
   if (status >= 0) return status;
   out << "tovalin: no window could be opened - rendering pictures into " << opt.fOut << " instead\n";
   DeleteCanvases();
   gROOT->SetBatch(kTRUE);
   if (!MakeOutputFolder(opt, err)) return 1;
   return RenderBatch(session, opt, out, err);
}

} // namespace

int Run(int argc, const char *const *argv, std::ostream &out, std::ostream &err)
{
   Options opt;
   const int parsed = ParseCommandLine(argc, argv, opt, out, err);
   if (parsed >= 0) return parsed;
   Session session;
   std::string error;
   bool opened = false;
   {
      StepLine step("reading the scan's files");
      opened = session.Open(opt, error);
   }
   if (!opened || !session.CheckMethods(opt, error)) {
      out.flush();
      err << "tovalin: " << error << "\n";
      return 1;
   }
   if (opt.fCommand == kExport) {
      gROOT->SetBatch(kTRUE);
      return ExportMaps(session, opt, out, err);
   }
   if (opt.fCommand == kServe) return TovalinWeb::ServeScan(session, opt, out, err);
   if (opt.fCommand == kReport) {
      gROOT->SetBatch(kTRUE);
      if (!MakeOutputFolder(opt, err)) return 1;
      return WriteReport(session, opt, out, err);
   }
   out << DescribePixelSize(session.DetectorPixel()) << "\n";
   return Inspect(session, opt, out, err);
}

} // namespace TovalinApp
