// libFuzzer target of the NeXus/HDF5 reader: any bytes as an image file.
#include "Hdf5Reader.h"

#include "FuzzReaders.h"

/// One input: stored as a file, then read with the default dataset names.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
   const std::string &path = FuzzReaders::ScratchFile(".h5");
   if (!FuzzReaders::Store(path, data, size)) return 0;
   TovalinImport::Hdf5Reader reader;
   FuzzReaders::Exercise(reader, path);
   std::remove(path.c_str());
   return 0;
}
