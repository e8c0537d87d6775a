// Detector frames on their way from image files to a curve file: one frame
// per angle, the reader interface every image format implements, and the
// checks that every reader applies to what a file claims.
#ifndef TOVALIN_IMPORT_FRAMES_H
#define TOVALIN_IMPORT_FRAMES_H

#include "RtypesCore.h"

#include <functional>
#include <string>
#include <vector>

namespace TovalinImport {

/// One detector image and the crystal angle at which it was taken.
struct Frame {
   std::string fSource;            // file it came from, for messages
   Int_t fIndex = 0;               // position within that file (frames of a stack)
   bool fHasAngle = false;         // the file gave an angle
   Double_t fAngle = 0;            // degrees
   Int_t fRows = 0;                // image rows (slow axis)
   Int_t fCols = 0;                // image columns (fast axis)
   Double_t fPixelX = 0;           // detector pixel along the columns, µm, as the file stores it; 0: not stored
   Double_t fPixelY = 0;           // ... along the rows
   std::vector<Double_t> fPixels;  // row after row, fRows × fCols counts
   Int_t fFileFrames = 0;          // frames its file holds (0: not known before the end)
   Long64_t fSlot = -1;            // once kept in a FrameStore, its slot there (fPixels then empty)
};

/// Receives each frame as a reader produces it; false (with err set) stops the reader.
using FrameSink = std::function<bool(Frame &frame, std::string &err)>;

/// Reads the frames of one image file, whatever its format.
class FrameReader {
public:
   virtual ~FrameReader() = default;
   /// Hands every frame of file, in file order, to sink; false with err
   /// "FILE: problem" when the file cannot be read as this format.
   virtual bool Read(const std::string &file, const FrameSink &sink, std::string &err) = 0;
   /// Short format name for messages ("HDF4", "HDF5", "TIFF").
   virtual const char *Format() const = 0;
};

/// Largest image side and frame count accepted from a file, so that a
/// corrupted header cannot ask for an absurd allocation.
const Long64_t kMaxSide = 1 << 16;
const Long64_t kMaxPixels = 1 << 26;
const Long64_t kMaxFrames = 1 << 20;

/// Checks image dimensions read from a file; false with err set.
bool CheckImageSize(const std::string &file, Long64_t rows, Long64_t cols, std::string &err);

/// Reads an angle written as text ("17.46280", surrounding blanks and NULs
/// allowed); false when the text is not one finite number.
bool ParseAngle(const std::string &text, Double_t &angle);

/// The detector pixel in µm from a stored length and its "units" text
/// (m, mm, um, nm and their spellings; none: metres below 0.01, else µm);
/// 0 for an unknown unit or a size not above 0, not finite or of a metre or more.
Double_t PixelMicrons(Double_t value, const std::string &units);

/// Pixel buffers handed round instead of freed: a large frame (a 2048² frame
/// of doubles is 32 MB) would otherwise go back to the system when freed and
/// come back as fresh pages to fault in, frame after frame. TakeBuffer gives
/// n values (contents unspecified), reusing a returned buffer when one is big
/// enough; ReturnBuffer keeps a few large ones (per thread) and empties buffer.
std::vector<Double_t> TakeBuffer(size_t n);
void ReturnBuffer(std::vector<Double_t> &buffer);

/// Frame index of file, rows × cols zero counts, angle angles[index] when there are angles.
Frame NewFrame(const std::string &file, Long64_t index, const std::vector<Double_t> &angles, Long64_t rows,
               Long64_t cols);

/// Collects every frame of file into frames (for callers that want them all at once).
bool ReadAll(FrameReader &reader, const std::string &file, std::vector<Frame> &frames, std::string &err);

} // namespace TovalinImport

#endif
