// Export: a crystal's normalized maps written for other tools, by the file's
// extension: NeXus/HDF5 (one NXdata group per map under /entry), 32-bit float
// TIFF (one file per map) or CSV (x_mm,y_mm,value per kept pixel, one file
// per map). One writer per format behind MapWriter; every file is written
// under a temporary name and renamed only when all of them are complete.
#ifndef TOVALIN_APP_EXPORT_H
#define TOVALIN_APP_EXPORT_H

#include "Analysis.h"
#include "Options.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace TovalinApp {

class Session;

// The maps of a crystal as plain arrays: values row after row (iy outer, ix
// inner), both axes' bin centres in millimetres.
struct ExportGrid {
   int fNx = 0, fNy = 0;
   std::vector<double> fU, fV;
   PixelSize fSize;
   std::vector<unsigned char> fKept; // 1 at the kept pixels
};

struct ExportMap {
   std::string fName, fMeaning, fUnit;
   std::vector<double> fValues;
};

class MapWriter {
public:
   virtual ~MapWriter() = default;
   // Writes every map; false with error set and nothing left behind.
   virtual bool Write(const ExportGrid &grid, const std::vector<ExportMap> &maps, std::string &error) = 0;
   // The files a successful Write made.
   const std::vector<std::string> &Written() const { return fWritten; }

protected:
   std::vector<std::string> fWritten;
};

// The writer for a file's extension (.h5, .hdf5, .nxs, .tif, .tiff, .csv), or
// null with error set.
std::unique_ptr<MapWriter> MakeWriter(const std::string &path, std::string &error);

// The file a per-map format writes for one map: FILE's stem, "_", the map's name, FILE's extension.
std::string PerMapPath(const std::string &path, const std::string &map);

// The grid and maps of a crystal, ready for a writer.
ExportGrid GridOf(const CrystalMaps &crystal);
std::vector<ExportMap> MapsOf(const CrystalMaps &crystal);

// Normalizes the session's maps and writes them into opt.fExportFile; returns the exit status.
int ExportMaps(Session &session, const Options &opt, std::ostream &out, std::ostream &err);

} // namespace TovalinApp

#endif
