// Reader of NeXus files in HDF4 form, through libhdf4's SD interface: one
// scientific dataset holds the image (or a stack of images), another the
// angle, as a number or as text.
#ifndef TOVALIN_IMPORT_HDF4READER_H
#define TOVALIN_IMPORT_HDF4READER_H

#include "ImportFrames.h"

namespace TovalinImport {

class Hdf4Reader : public FrameReader {
public:
   /// image: the dataset of the image, rows × columns or frames × rows ×
   /// columns; angle: the dataset of the angle in degrees (empty: none).
   explicit Hdf4Reader(std::string image = "data", std::string angle = "rotation_motor")
      : fImage(std::move(image)), fAngle(std::move(angle))
   {
   }
   bool Read(const std::string &file, const FrameSink &sink, std::string &err) override;
   const char *Format() const override { return "HDF4"; }

private:
   std::string fImage;
   std::string fAngle;
};

} // namespace TovalinImport

#endif
