// Reader of NeXus files in HDF5 form through libhdf5: a dataset of one image
// (rows × columns) or of a stack (frames × rows × columns), and a dataset of
// the angles in degrees (one number per frame, or one number as text).
#ifndef TOVALIN_IMPORT_HDF5READER_H
#define TOVALIN_IMPORT_HDF5READER_H

#include "ImportFrames.h"

namespace TovalinImport {

class Hdf5Reader : public FrameReader {
public:
   /// Paths of the usual area-detector NeXus layout.
   static constexpr const char *kDefaultImage = "/entry/instrument/detector/data";
   static constexpr const char *kDefaultAngle = "/entry/sample/rotation_angle";

   /// image, angle: dataset paths inside the file (angle empty: none).
   explicit Hdf5Reader(std::string image = kDefaultImage, std::string angle = kDefaultAngle)
      : fImage(std::move(image)), fAngle(std::move(angle))
   {
   }
   bool Read(const std::string &file, const FrameSink &sink, std::string &err) override;
   const char *Format() const override { return "HDF5"; }

private:
   std::string fImage;
   std::string fAngle;
};

} // namespace TovalinImport

#endif
