// mendrak's batch fit: every pixel curve of a scan's tree fitted, and the
// eight result maps filled in raw units (pixel axes; positions on each
// curve's own x axis, in bin widths, as the picker's fit reads them). A
// tree from a file is read by every thread side by side, each further one
// through the file opened again, each taking chunks of consecutive curves;
// a tree in memory is read by the calling thread in blocks of curves (a
// tree is read by one thread only), which fits blocks too when it is
// ahead, the other threads fitting the blocks. Each thread has its own fit
// state and writes its pixels' values straight into the maps.
#include "mendrak.h"
#include "MendrakSolver.h"

#include "TAxis.h"
#include "TBranch.h"
#include "TError.h"
#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "TROOT.h"
#include "TTree.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace {

const char *kBranchName = "rchist";
// Curves handed to a thread at once: small, so that the threads end close
// together although a crystal curve takes five times a background one.
const Long64_t kBlockCurves = 32;
// Curves of one thread's stretch when every thread reads its own.
const Long64_t kChunkCurves = 2048;
const size_t kQueuedPerThread = 4; // blocks read ahead per fitting thread
// How long a thread out of work looks for more before it sleeps: about
// the time a block takes to fit, so that a thread sleeps only when the
// reading stalls.
const auto kSpinTime = std::chrono::milliseconds(1);
const auto kProgressPeriod = std::chrono::milliseconds(200);

/// Map titles, in the order of TovalinMaps::EMap; no units, since
/// normalization turns steps into microradians.
const char *const kMapTitles[TovalinMaps::kNumMaps] = {"baseline", "amplitude", "centroid", "width",
                                                       "mean",     "rms",       "maximum",  "peak position"};

void ReportError(const std::string &what)
{
   std::cerr << "mendrak::FitMaps error - " << what << std::endl;
}

/// Curves read from the tree, one after another: contents and, for a curve
/// with summed squared weights, those (otherwise the error is √|content|);
/// the position of each curve's first bin centre, and the bin centres of a
/// curve with bins of different widths.
struct Block {
   Long64_t fFirst = 0;           // entry of the first curve
   std::vector<Long64_t> fOffset; // start of curve i in fY; one more at the end
   std::vector<Long64_t> fW2At;   // start of curve i in fW2; -1: no squared weights
   std::vector<Long64_t> fXAt;    // start of curve i in fX; -1: uniform bins from fStart[i]
   std::vector<Double_t> fStart;  // centre of curve i's first bin
   std::vector<Double_t> fY, fW2, fX;

   /// Empties the block, to read curves from entry first on into it.
   void Reset(Long64_t first)
   {
      fFirst = first;
      fOffset.assign(1, 0);
      fW2At.clear();
      fXAt.clear();
      fStart.clear();
      fY.clear();
      fW2.clear();
      fX.clear();
   }
};

/// The model-free maps: FWHM, midpoint of the half-maximum crossings and
/// centre of mass of each curve, in the units of hmu and hsigma.
const Int_t kNumShapeMaps = 3;
const char *const kShapeMapNames[kNumShapeMaps] = {"hfwhm", "hmid", "hcom"};
const char *const kShapeMapTitles[kNumShapeMaps] = {"FWHM of the curve", "midpoint of the half maximum",
                                                    "centre of mass"};

/// The eight map values of one pixel, in map order, then the model-free ones.
struct PixelValues {
   Double_t fV[TovalinMaps::kNumMaps + kNumShapeMaps];
};

/// Keeps a map as it was before the fit, for a fit that fails once its
/// cells are being written: a copy of the cells only when the map holds
/// something (the maps NewMaps makes are empty and need none).
class MapGuard {
   TH2D *fMap;
   std::vector<Double_t> fSaved;

public:
   explicit MapGuard(TH2D *map) : fMap(map)
   {
      const Double_t *cells = map->GetArray();
      const Int_t n = map->GetNcells();
      if (std::any_of(cells, cells + n, [](Double_t v) { return v != 0 || std::signbit(v); }))
         fSaved.assign(cells, cells + n);
   }
   /// Puts the cells back as they were.
   void Restore()
   {
      Double_t *cells = fMap->GetArray();
      if (fSaved.empty())
         std::fill(cells, cells + fMap->GetNcells(), 0.0);
      else
         std::copy(fSaved.begin(), fSaved.end(), cells);
   }
   /// Leaves the entry count and the sums as a SetBinContent of every pixel
   /// would: one entry more per pixel, the sums computed afresh.
   void Commit(Long64_t pixels)
   {
      fMap->SetEntries(fMap->GetEntries() + (Double_t)pixels);
      Double_t zero[TH1::kNstat] = {0};
      fMap->PutStats(zero);
   }
};

/// Fits one curve given as positions x, contents y and errors e.
void FitPixel(mendrak::Solver &solver, Int_t n, const Double_t *x, const Double_t *y, const Double_t *e,
              PixelValues &out)
{
   using namespace TovalinMaps;
   Double_t *v = out.fV;
   std::fill(v, v + kNumMaps + kNumShapeMaps, 0.0);
   Int_t peak = -1;
   for (Int_t k = 0; k < n; ++k)
      if (std::isfinite(y[k]) && (peak < 0 || y[k] > y[peak])) peak = k;
   v[kMax] = peak >= 0 ? y[peak] : 0;
   v[kPeak] = peak >= 0 ? x[peak] : 0;
   mendrak::Result r;
   if (n > 0) solver.Fit(n, x, y, e, 1, n, r);
   v[kMu] = -1; // no peak: a centroid before the scan
   if (r.fPeak) {
      v[kBase] = r.fPar[0];
      v[kAmp] = r.fPar[1];
      v[kMu] = r.fPar[2];
      v[kSigma] = r.fPar[3];
   } else {
      // The error-weighted mean level, as the fit of a curve without a peak gives it.
      Double_t sw = 0, swy = 0;
      for (Int_t k = 0; k < n; ++k)
         if (std::isfinite(y[k]) && e[k] > 0 && std::isfinite(e[k])) {
            sw += 1 / (e[k] * e[k]);
            swy += y[k] / (e[k] * e[k]);
         }
      v[kBase] = sw > 0 ? swy / sw : 0;
   }
   // Moments about the first bin's centre, so that an offset axis loses no digits.
   Double_t sw = 0, swk = 0, swkk = 0;
   for (Int_t k = 0; k < n; ++k) {
      if (!std::isfinite(y[k])) continue;
      const Double_t w = std::max(0.0, y[k] - v[kBase]), d = x[k] - x[0];
      sw += w;
      swk += w * d;
      swkk += w * d * d;
   }
   if (sw > 0) {
      const Double_t mean = swk / sw;
      v[kMean] = x[0] + mean;
      v[kRms] = std::sqrt(std::max(0.0, swkk / sw - mean * mean));
   }
   // Without a width inside the scan: FWHM 0, midpoint before the scan, as hsigma and hmu.
   const mendrak::Shape shape = mendrak::MeasureShape(n, x, y);
   v[kNumMaps] = shape.fWidth ? shape.fFwhm : 0;
   v[kNumMaps + 1] = shape.fWidth ? shape.fMidpoint : -1;
   v[kNumMaps + 2] = shape.fMass ? shape.fCentreOfMass : 0;
}

/// The fit state of one fitting thread.
struct Fitter {
   mendrak::Solver fSolver;
   std::vector<Double_t> fPositions, fErrors;

   PixelValues fValues[kBlockCurves]; // the values of the block's pixels

   /// Fits the curves of a block into fValues, one entry per curve.
   void Fit(const Block &block)
   {
      const Long64_t count = (Long64_t)block.fOffset.size() - 1;
      for (Long64_t i = 0; i < count; ++i) {
         const Long64_t at = block.fOffset[i], n = block.fOffset[i + 1] - at;
         const Double_t *y = block.fY.data() + at;
         fErrors.resize(n);
         // The bin errors as the histogram gives them.
         if (block.fW2At[i] >= 0) {
            const Double_t *w2 = block.fW2.data() + block.fW2At[i];
            for (Long64_t k = 0; k < n; ++k) fErrors[k] = std::sqrt(w2[k]);
         } else {
            for (Long64_t k = 0; k < n; ++k) fErrors[k] = std::sqrt(std::fabs(y[k]));
         }
         // A curve without its own positions (offset -1) is fitted on its steps.
         const Double_t *x = nullptr;
         if (block.fXAt[i] >= 0) {
            x = block.fX.data() + block.fXAt[i];
         } else {
            fPositions.resize(n);
            for (Long64_t k = 0; k < n; ++k) fPositions[k] = block.fStart[i] + k;
            x = fPositions.data();
         }
         FitPixel(fSolver, (Int_t)n, x, y, fErrors.data(), fValues[i]);
      }
   }
};

/// The positions of a curve's bin centres in bin widths (x / w, w the mean
/// bin width): the picker shows each bin one scan step wide, keeping where
/// the axis starts. Curves with uniform bins keep only their first centre.
void AddPositions(const TAxis &axis, Block &block)
{
   const Int_t n = axis.GetNbins();
   const Double_t w = n > 0 ? (axis.GetXmax() - axis.GetXmin()) / n : 1;
   const Double_t unit = w > 0 && std::isfinite(w) ? w : 1;
   block.fStart.push_back(axis.GetXmin() / unit + 0.5);
   if (!axis.IsVariableBinSize()) {
      block.fXAt.push_back(-1);
      return;
   }
   block.fXAt.push_back((Long64_t)block.fX.size());
   for (Int_t bin = 1; bin <= n; ++bin) block.fX.push_back(axis.GetBinCenter(bin) / unit);
}

/// Reads the curves of entries first to end - 1 through the tree's buffer
/// curve into block; false with failure set when one cannot be read.
bool ReadBlock(TTree &tree, TH1D *const &curve, Long64_t first, Long64_t end, Block &block, std::string &failure)
{
   block.Reset(first);
   for (Long64_t e = first; e < end; ++e) {
      if (tree.GetEntry(e) <= 0 || !curve) {
         failure = "cannot read curve " + std::to_string(e) + " of the tree";
         return false;
      }
      // Bins 1..n straight from the arrays: the reading does as little as
      // it can, the fitting takes the errors from these.
      const Int_t n = curve->GetNbinsX();
      const Double_t *cells = curve->GetArray() + 1;
      block.fY.insert(block.fY.end(), cells, cells + n);
      if (curve->GetSumw2N() > n) {
         const Double_t *w2 = curve->GetSumw2()->GetArray() + 1;
         block.fW2At.push_back((Long64_t)block.fW2.size());
         block.fW2.insert(block.fW2.end(), w2, w2 + n);
      } else {
         block.fW2At.push_back(-1);
      }
      block.fOffset.push_back((Long64_t)block.fY.size());
      AddPositions(*curve->GetXaxis(), block);
   }
   return true;
}

/// The cells of every map filled, null for the model-free maps when none
/// are asked for: each thread writes the cells of its own blocks' pixels
/// in place, so that no copy of the maps is held beside them.
class MapCells {
   const Int_t fNx;
   Double_t *fCells[TovalinMaps::kNumMaps + kNumShapeMaps];

public:
   MapCells(TH2D *const *maps, TH2D *const *shapeMaps, Int_t nx) : fNx(nx)
   {
      for (Int_t m = 0; m < TovalinMaps::kNumMaps + kNumShapeMaps; ++m) {
         TH2D *map = m < TovalinMaps::kNumMaps ? maps[m] : shapeMaps ? shapeMaps[m - TovalinMaps::kNumMaps] : nullptr;
         fCells[m] = map ? map->GetArray() : nullptr;
      }
   }
   /// Writes the values of a block's pixels into their cells of the maps.
   void Store(const Block &block, const PixelValues *values)
   {
      const Long64_t count = (Long64_t)block.fOffset.size() - 1;
      for (Long64_t i = 0; i < count; ++i) {
         const Long64_t e = block.fFirst + i;
         const Long64_t cell = (e % fNx + 1) + (Long64_t)(fNx + 2) * (e / fNx + 1);
         for (Int_t m = 0; m < TovalinMaps::kNumMaps + kNumShapeMaps; ++m)
            if (fCells[m]) fCells[m][cell] = values[i].fV[m];
      }
   }
};

/// Waits a moment in a spinning loop.
inline void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
   __builtin_ia32_pause();
#endif
}

/// The work shared between the reading thread and the fitting threads. The
/// reading thread fits too, whenever it is far enough ahead, so that the
/// threads asked for are all the threads that run. Blocks are recycled, so
/// the buffers of the curves are allocated once, not once per block. Each
/// block's values go straight into the maps' cells, by the thread that
/// fitted it.
///
/// The lock is held for a few pointer moves only, never across a wake-up,
/// and a thread out of work looks at the queue for a while before it
/// sleeps: a sleeping thread needs waking, and the scheduler tends to wake
/// it on the busy core of the thread that woke it, where both then run at
/// half speed, the reading thread among them.
class Pipeline {
   std::mutex fMutex;
   std::condition_variable fWorkReady, fFitted;
   std::vector<std::unique_ptr<Block>> fBlocks; // every block made
   std::vector<Block *> fFree;                  // blocks to read into
   std::deque<Block *> fQueue;                  // blocks read, to be fitted
   std::atomic<size_t> fQueued{0};              // fQueue.size(), to look at without the lock
   size_t fCapacity;                            // blocks queued before the reading thread fits
   Int_t fSleeping = 0;                         // threads waiting for fWorkReady
   std::atomic<bool> fClosed{false};
   bool fDiscarded = false; // nothing is written to the maps
   std::atomic<Long64_t> fDone{0};
   const Int_t fNx, fNy;
   MapCells fCells;

   /// Every curve is fitted, or the work was dropped; the lock is held.
   bool Ended() const { return fDiscarded || fDone == (Long64_t)fNx * fNy; }
   /// Takes the next queued block, or null; the lock is held.
   Block *Pop()
   {
      if (fQueue.empty()) return nullptr;
      Block *block = fQueue.front();
      fQueue.pop_front();
      fQueued = fQueue.size();
      return block;
   }
   /// Fits a block taken from the queue; tells those waiting for the end
   /// when it held the last curves.
   void Fit(Fitter &fitter, Block *block)
   {
      fitter.Fit(*block);
      fCells.Store(*block, fitter.fValues);
      if ((fDone += (Long64_t)block->fOffset.size() - 1) == (Long64_t)fNx * fNy) {
         { std::lock_guard<std::mutex> lock(fMutex); }
         fFitted.notify_all();
      }
   }
   /// Hands a fitted block back (if any) and takes the next one: null once
   /// the queue is closed and empty.
   Block *Next(Block *done)
   {
      const auto giveUp = std::chrono::steady_clock::now() + kSpinTime;
      for (Int_t look = 0;; ++look) {
         if (done || fQueued > 0 || fClosed) {
            std::lock_guard<std::mutex> lock(fMutex);
            if (done) fFree.push_back(done);
            done = nullptr;
            if (Block *block = Pop()) return block;
            if (fClosed) return nullptr;
         }
         if (look % 64 == 63 && std::chrono::steady_clock::now() > giveUp) break;
         Pause();
      }
      std::unique_lock<std::mutex> lock(fMutex);
      ++fSleeping;
      fWorkReady.wait(lock, [&] { return !fQueue.empty() || fClosed; });
      --fSleeping;
      return Pop();
   }

public:
   Pipeline(size_t capacity, TH2D *const *maps, TH2D *const *shapeMaps, Int_t nx, Int_t ny)
      : fCapacity(capacity), fNx(nx), fNy(ny), fCells(maps, shapeMaps, nx)
   {
   }

   /// An empty block starting at entry first, to read curves into.
   Block *Take(Long64_t first)
   {
      Block *block = nullptr;
      {
         std::lock_guard<std::mutex> lock(fMutex);
         if (!fFree.empty()) {
            block = fFree.back();
            fFree.pop_back();
         }
      }
      if (!block) {
         std::unique_ptr<Block> made(new Block);
         block = made.get();
         std::lock_guard<std::mutex> lock(fMutex);
         fBlocks.push_back(std::move(made));
      }
      block->Reset(first);
      return block;
   }
   /// Queues a block read; then, while the queue is full, the reading thread
   /// fits the oldest block itself.
   void Push(Block *block, Fitter &fitter)
   {
      bool wake;
      {
         std::lock_guard<std::mutex> lock(fMutex);
         fQueue.push_back(block);
         fQueued = fQueue.size();
         wake = fSleeping > 0;
      }
      if (wake) fWorkReady.notify_one();
      while (fQueued >= fCapacity && FitOne(fitter)) {
      }
   }
   /// Fits one queued block on the reading thread; false when none is left.
   bool FitOne(Fitter &fitter)
   {
      Block *block;
      {
         std::lock_guard<std::mutex> lock(fMutex);
         block = Pop();
      }
      if (!block) return false;
      Fit(fitter, block);
      std::lock_guard<std::mutex> lock(fMutex);
      fFree.push_back(block);
      return true;
   }
   /// No more blocks will come; with discard, the queued ones are dropped
   /// and the maps are left as they are.
   void Close(bool discard)
   {
      {
         std::lock_guard<std::mutex> lock(fMutex);
         fClosed = true;
         if (discard) {
            fQueue.clear();
            fQueued = 0;
            fDiscarded = true;
         }
      }
      fWorkReady.notify_all();
      fFitted.notify_all();
   }
   /// Waits until every curve is fitted or the period has passed; true when
   /// there is nothing more to wait for.
   bool WaitForEnd(std::chrono::milliseconds period)
   {
      std::unique_lock<std::mutex> lock(fMutex);
      return fFitted.wait_for(lock, period, [&] { return Ended(); });
   }
   /// Fits blocks until the queue is closed and empty.
   void Work()
   {
      Fitter fitter;
      Block *block = nullptr;
      while ((block = Next(block))) Fit(fitter, block);
   }
   Long64_t Done() const { return fDone; }
};

/// A reader of the curve file of its own for one more thread: the file
/// opened again, its tree bound to the reader's own buffer.
struct Reader {
   std::unique_ptr<TFile> fFile;
   TTree *fTree = nullptr;
   TH1D *fCurve = nullptr;

   /// Made on the calling thread: the buffer, kept out of every directory.
   Reader()
   {
      const Bool_t add = TH1::AddDirectoryStatus();
      TH1::AddDirectory(kFALSE);
      fCurve = new TH1D();
      TH1::AddDirectory(add);
   }
   /// Opens path again, quietly; false when it cannot be read. It sets the
   /// framework's current directory and list of files, so one thread at a
   /// time opens.
   bool OpenFile(const char *path)
   {
      TDirectory *previous = gDirectory;
      const Int_t ignore = gErrorIgnoreLevel;
      gErrorIgnoreLevel = kFatal;
      fFile.reset(TFile::Open(path, "READ"));
      gErrorIgnoreLevel = ignore;
      if (previous) previous->cd();
      return fFile && !fFile->IsZombie();
   }
   /// Reads the file's tree and binds its branch to the buffer (the reading
   /// of the tree, which looks at every basket, in the thread's own file);
   /// false when the tree or its branch cannot be had.
   bool FindTree(Long64_t entries)
   {
      fTree = dynamic_cast<TTree *>(fFile->Get("rctree"));
      if (!fTree || fTree->GetEntries() != entries) return fTree = nullptr, false;
      if (fTree->SetBranchAddress(kBranchName, &fCurve) < 0) return fTree = nullptr, false;
      return true;
   }
   ~Reader()
   {
      if (fTree) fTree->ResetBranchAddresses();
      delete fCurve;
   }
};

/// The work of threads that each read their own chunks of curves, through
/// a tree of their own, and fit them: chunks of consecutive curves, so that
/// each thread unpacks its own stretch of the file's baskets, handed out
/// one at a time so that the threads end together.
class ChunkedFit {
   const Long64_t fPixels, fThreads;
   MapCells fCells;
   std::atomic<Long64_t> fNext{0}, fDone{0}; // the first curve not yet handed out; curves fitted
   std::atomic<bool> fFailed{false};
   std::mutex fMutex;
   std::string fFailure; // the first curve that could not be read

public:
   ChunkedFit(Long64_t pixels, Int_t threads, TH2D *const *maps, TH2D *const *shapeMaps, Int_t nx)
      : fPixels(pixels), fThreads(threads), fCells(maps, shapeMaps, nx)
   {
   }
   /// Hands out the next chunk, [first, end): a quarter of each thread's
   /// share of what is left, a few baskets at most, whole blocks at least,
   /// so that the chunks shrink towards the end and the threads end
   /// together. False when every curve is handed out.
   bool Claim(Long64_t &first, Long64_t &end)
   {
      Long64_t at = fNext;
      for (;;) {
         if (at >= fPixels) return false;
         const Long64_t share = (fPixels - at) / (4 * fThreads) / kBlockCurves * kBlockCurves;
         const Long64_t to = std::min(fPixels, at + std::max(kBlockCurves, std::min(kChunkCurves, share)));
         if (fNext.compare_exchange_weak(at, to)) {
            first = at;
            end = to;
            return true;
         }
      }
   }
   /// Reads and fits chunks through tree and its buffer curve until none is
   /// left or a curve cannot be read; between blocks, between() is called.
   template <class Between>
   void Work(TTree &tree, TH1D *const &curve, Between between)
   {
      Fitter fitter;
      Block block;
      std::string failure;
      for (Long64_t start = 0, end = 0; !fFailed && Claim(start, end);) {
         for (Long64_t first = start; first < end && !fFailed; first += kBlockCurves) {
            if (!ReadBlock(tree, curve, first, std::min(end, first + kBlockCurves), block, failure)) {
               std::lock_guard<std::mutex> lock(fMutex);
               if (fFailure.empty()) fFailure = failure;
               fFailed = true;
               break;
            }
            fitter.Fit(block);
            fCells.Store(block, fitter.fValues);
            fDone += (Long64_t)block.fOffset.size() - 1;
            between();
         }
      }
   }
   Long64_t Done() const { return fDone; }
   /// The failure once every thread has ended; empty when none.
   const std::string &Failure() const { return fFailure; }
};

/// The file a tree was read from, when threads can open it again to read
/// it beside this one: a file opened for reading, not one being written.
const char *ReadOnlyFileOf(TTree *tree)
{
   TFile *file = tree->GetCurrentFile();
   return file && !file->IsWritable() && !file->IsZombie() ? file->GetName() : nullptr;
}

} // namespace

namespace {

/// Binds the branch to its former buffer again and deletes ours.
void RestoreBranch(TTree *tree, TBranch *branch, char *previous, TH1D *curve)
{
   if (previous)
      tree->SetBranchAddress(kBranchName, reinterpret_cast<TH1D **>(previous));
   else
      branch->ResetAddress();
   delete curve;
}

/// Fits every curve with threads threads: this one reads through tree and
/// curve, each other through a reader of its own on the file at path, which
/// it opens itself (one at a time) and starts on its chunks as soon as it
/// has it; a thread or reader that cannot be had leaves the work to those
/// that run. progress is called on this thread. Returns the failure, empty
/// when every curve was fitted.
std::string FitChunks(TTree &tree, TH1D *const &curve, const char *path, Int_t threads, TH2D *const *maps,
                      TH2D *const *shapeMaps, Int_t nx, const mendrak::Progress &progress)
{
   const Long64_t pixels = tree.GetEntries();
   ChunkedFit work(pixels, threads, maps, shapeMaps, nx);
   auto last = std::chrono::steady_clock::now();
   auto report = [&] {
      const auto now = std::chrono::steady_clock::now();
      if (progress && now - last >= kProgressPeriod) {
         progress(work.Done(), pixels);
         last = now;
      }
   };
   if (progress) progress(0, pixels);
   ROOT::EnableThreadSafety();
   std::vector<std::unique_ptr<Reader>> readers;
   std::vector<std::thread> workers;
   std::mutex opening;
   for (Int_t t = 1; t < threads; ++t) {
      readers.emplace_back(new Reader);
      Reader *r = readers.back().get();
      try {
         workers.emplace_back([&work, &opening, r, path, pixels] {
            bool open;
            {
               std::lock_guard<std::mutex> lock(opening);
               open = r->OpenFile(path);
            }
            if (open && r->FindTree(pixels)) work.Work(*r->fTree, r->fCurve, [] {});
         });
      } catch (const std::system_error &) {
         break;
      }
   }
   work.Work(tree, curve, report);
   for (std::thread &w : workers) w.join();
   readers.clear(); // closed here, where they were opened
   return work.Failure();
}

} // namespace

/// The three model-free maps of nx × ny pixels, "hfwhm", "hmid" and "hcom",
/// in the raw units of the eight, detached; the caller owns them.
std::vector<TH2D *> mendrak::NewShapeMaps(Int_t nx, Int_t ny)
{
   std::vector<TH2D *> maps;
   Bool_t add = TH1::AddDirectoryStatus();
   TH1::AddDirectory(kFALSE);
   for (Int_t m = 0; m < kNumShapeMaps; ++m) {
      TH2D *h = new TH2D(kShapeMapNames[m], kShapeMapTitles[m], nx, 0, nx, ny, 0, ny);
      h->GetXaxis()->SetTitle("x (pixels)");
      h->GetYaxis()->SetTitle("y (pixels)");
      maps.push_back(h);
   }
   TH1::AddDirectory(add);
   return maps;
}

/// Eight empty maps of nx × ny pixels in raw units, named and titled as the
/// inspector looks them up, not attached to any directory; the caller owns them.
std::vector<TH2D *> mendrak::NewMaps(Int_t nx, Int_t ny)
{
   std::vector<TH2D *> maps;
   Bool_t add = TH1::AddDirectoryStatus();
   TH1::AddDirectory(kFALSE);
   for (Int_t m = 0; m < TovalinMaps::kNumMaps; ++m) {
      TH2D *h = new TH2D(TovalinMaps::kMaps[m].fName, kMapTitles[m], nx, 0, nx, ny, 0, ny);
      h->GetXaxis()->SetTitle("x (pixels)");
      h->GetYaxis()->SetTitle("y (pixels)");
      maps.push_back(h);
   }
   TH1::AddDirectory(add);
   return maps;
}

/// Fits every curve of the tree (branch "rchist", entry (iy-1)·nx + (ix-1)
/// for pixel (ix, iy)) and fills the eight maps, which share the grid of
/// maps[kBase], nx × ny pixels. threads 0 uses every core. progress, when
/// set, is called on this thread now and then and at the end. Returns 0, or
/// 1 with one error line, the maps untouched, when the tree or the maps do
/// not fit together or a curve cannot be read. The branch of the tree is
/// bound to its former buffer again at the end.
Int_t mendrak::FitMaps(TH2D *const maps[TovalinMaps::kNumMaps], Int_t threads, const Progress &progress,
                       TH2D *const shapeMaps[])
{
   using namespace TovalinMaps;
   if (!fTree) {
      ReportError("no tree of curves to fit");
      return 1;
   }
   if (!maps) {
      ReportError("no maps to fill");
      return 1;
   }
   for (Int_t m = 0; m < kNumMaps; ++m)
      if (!maps[m]) {
         ReportError(std::string(kMaps[m].fName) + " map is null");
         return 1;
      }
   const Int_t nx = maps[kBase]->GetNbinsX(), ny = maps[kBase]->GetNbinsY();
   for (Int_t m = 1; m < kNumMaps; ++m)
      if (maps[m]->GetNbinsX() != nx || maps[m]->GetNbinsY() != ny) {
         ReportError(std::string(kMaps[m].fName) + " map does not have the " + std::to_string(nx) + " x " +
                     std::to_string(ny) + " pixels of hbase");
         return 1;
      }
   for (Int_t m = 0; shapeMaps && m < kNumShapeMaps; ++m)
      if (!shapeMaps[m] || shapeMaps[m]->GetNbinsX() != nx || shapeMaps[m]->GetNbinsY() != ny) {
         ReportError(std::string(kShapeMapNames[m]) + " map is null or does not have the " + std::to_string(nx) +
                     " x " + std::to_string(ny) + " pixels of hbase");
         return 1;
      }
   const Long64_t pixels = (Long64_t)nx * ny;
   if (fTree->GetEntries() != pixels) {
      ReportError("the tree holds " + std::to_string(fTree->GetEntries()) + " curves for " + std::to_string(nx) +
                  " x " + std::to_string(ny) + " pixels");
      return 1;
   }
   TBranch *branch = fTree->GetBranch(kBranchName);
   if (!branch) {
      ReportError("the tree has no branch rchist");
      return 1;
   }
   char *previous = branch->GetAddress();
   Bool_t add = TH1::AddDirectoryStatus();
   TH1::AddDirectory(kFALSE);
   TH1D *curve = new TH1D();
   TH1::AddDirectory(add);
   if (fTree->SetBranchAddress(kBranchName, &curve) < 0) {
      ReportError("the branch rchist does not hold histograms of doubles");
      fTree->SetBranchAddress(kBranchName, reinterpret_cast<TH1D **>(previous));
      delete curve;
      return 1;
   }

   std::vector<MapGuard> guards;
   for (Int_t m = 0; m < kNumMaps + (shapeMaps ? kNumShapeMaps : 0); ++m)
      guards.emplace_back(m < kNumMaps ? maps[m] : shapeMaps[m - kNumMaps]);
   // Both ways of fitting end alike: the maps kept or put back as they were,
   // the caller's branch address restored.
   auto finish = [&](const std::string &failure) {
      for (MapGuard &g : guards) failure.empty() ? g.Commit(pixels) : g.Restore();
      RestoreBranch(fTree, branch, previous, curve);
      if (!failure.empty()) {
         ReportError(failure);
         return 1;
      }
      if (progress) progress(pixels, pixels);
      return 0;
   };
   if (threads <= 0) threads = NumberOfCores();
   threads = (Int_t)std::max<Long64_t>(1, std::min<Long64_t>(threads, (pixels + kBlockCurves - 1) / kBlockCurves));
   // Unpacking the curves takes a tenth of fitting them: one reading thread
   // keeps no more than about eight busy. A file on disk is opened again for
   // every further thread, which reads and fits its own chunks; a tree in
   // memory is read by this thread alone.
   std::string failure;
   if (const char *path = threads > 1 ? ReadOnlyFileOf(fTree) : nullptr)
      return finish(FitChunks(*fTree, curve, path, threads, maps, shapeMaps, nx, progress));
   // While this thread fits a block, every other thread takes about one:
   // the queue holds a few blocks per thread so that none of them waits.
   Pipeline pipeline(threads > 1 ? kQueuedPerThread * threads : 1, maps, shapeMaps, nx, ny);
   // The first fitting thread starts the others, so that this one reads
   // from the start. A thread that cannot be started leaves the work to
   // those that run.
   std::vector<std::thread> workers;
   std::thread first;
   if (threads > 1) {
      workers.reserve(threads - 2);
      try {
         first = std::thread([&pipeline, &workers, threads] {
            for (Int_t t = 2; t < threads; ++t) {
               try {
                  workers.emplace_back([&pipeline] { pipeline.Work(); });
               } catch (const std::system_error &) {
                  break;
               }
            }
            pipeline.Work();
         });
      } catch (const std::system_error &) {
      }
   }
   Fitter fitter;
   auto last = std::chrono::steady_clock::now();
   auto report = [&] {
      auto now = std::chrono::steady_clock::now();
      if (progress && now - last >= kProgressPeriod) {
         progress(pipeline.Done(), pixels);
         last = now;
      }
   };
   if (progress) progress(0, pixels);
   for (Long64_t first = 0; first < pixels && failure.empty(); first += kBlockCurves) {
      Block *block = pipeline.Take(first);
      if (ReadBlock(*fTree, curve, first, std::min(pixels, first + kBlockCurves), *block, failure))
         pipeline.Push(block, fitter);
      report();
   }
   pipeline.Close(!failure.empty());
   while (failure.empty() && pipeline.FitOne(fitter)) report();
   while (progress && !pipeline.WaitForEnd(kProgressPeriod)) report();
   if (first.joinable()) first.join(); // then workers is complete
   for (std::thread &w : workers) w.join();
   return finish(failure);
}
