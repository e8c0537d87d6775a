// libFuzzer target of the TIFF reader: any bytes as an image file.
#include "TiffReader.h"

#include "FuzzReaders.h"

/// One input: stored as a file, then read with the default dataset names.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
   const std::string &path = FuzzReaders::ScratchFile(".tif");
   if (!FuzzReaders::Store(path, data, size)) return 0;
   TovalinImport::TiffReader reader;
   FuzzReaders::Exercise(reader, path);
   std::remove(path.c_str());
   return 0;
}
