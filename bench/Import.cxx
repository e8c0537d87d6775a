// Import of a generated 512 x 512 pixel, 100-frame NeXus/HDF5 stack (one file,
// uint16 frames under /entry/instrument/detector/data, angles in degrees under
// /entry/sample/rotation_angle) by the tovalin-import program, beside its
// floor: the same stack read with one H5Dread and written as per-pixel curves
// of doubles with plain buffered writes, without the curve file's format.
// The stack is stored contiguous, and again in compressed chunks that span
// several frames (as detectors' writers often store them), which a reader
// taking one frame at a time must not decompress again for every frame.
#include "BenchCommon.h"

#include <benchmark/benchmark.h>
#include <hdf5.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// One stack holds 100 * 512 * 512 = 26,214,400 counts: 50 MiB as uint16, 200 MiB once each count
// is widened to a double.
const int kNx = 512, kNy = 512, kFrames = 100;
const char *const kImage = "/entry/instrument/detector/data";
const char *const kAngle = "/entry/sample/rotation_angle";

std::string Dir() { return bench::DataDir() + "/import"; }
std::string StackPath(bool chunked = false) { return Dir() + (chunked ? "/chunked.h5" : "/stack.h5"); }

/// Writes the stack once: a rocking curve per pixel (Gaussian over a flat
/// background, centre drifting across the image) with Poisson noise;
/// chunked: in deflated chunks of 10 frames × 128 × 128 pixels.
bool EnsureStack(bool chunked = false)
{
   if (bench::FileExists(StackPath(chunked))) return true;
   std::filesystem::create_directories(Dir());
   const std::string tmp = StackPath(chunked) + ".part";
   std::vector<uint16_t> frames(size_t(kFrames) * kNy * kNx);
   std::mt19937_64 rng(3);
   for (int y = 0; y < kNy; ++y)
      for (int x = 0; x < kNx; ++x) {
         const double mu = 40 + 20.0 * x / kNx + 10.0 * y / kNy, sigma = 3 + 2.0 * y / kNy;
         for (int f = 0; f < kFrames; ++f) {
            const double d = (f - mu) / sigma;
            std::poisson_distribution<int> counts(2700 + 7000 * std::exp(-0.5 * d * d));
            frames[(size_t(f) * kNy + y) * kNx + x] = uint16_t(std::min(counts(rng), 65535));
         }
      }
   std::vector<double> angles(kFrames);
   for (int f = 0; f < kFrames; ++f) angles[f] = 10.25 + 0.005 * f;
   const hid_t file = H5Fcreate(tmp.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
   if (file < 0) return false;
   for (const char *g : {"/entry", "/entry/instrument", "/entry/instrument/detector", "/entry/sample"})
      H5Gclose(H5Gcreate2(file, g, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
   const hsize_t dims[3] = {kFrames, kNy, kNx}, adims[1] = {kFrames};
   hid_t space = H5Screate_simple(3, dims, nullptr);
   const hid_t dcpl = H5Pcreate(H5P_DATASET_CREATE);
   const hsize_t chunk[3] = {10, 128, 128};
   if (chunked) H5Pset_chunk(dcpl, 3, chunk), H5Pset_deflate(dcpl, 1);
   hid_t set = H5Dcreate2(file, kImage, H5T_STD_U16LE, space, H5P_DEFAULT, dcpl, H5P_DEFAULT);
   H5Pclose(dcpl);
   herr_t ok = H5Dwrite(set, H5T_NATIVE_UINT16, H5S_ALL, H5S_ALL, H5P_DEFAULT, frames.data());
   H5Dclose(set);
   H5Sclose(space);
   space = H5Screate_simple(1, adims, nullptr);
   set = H5Dcreate2(file, kAngle, H5T_IEEE_F64LE, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
   ok |= H5Dwrite(set, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, angles.data());
   H5Dclose(set);
   H5Sclose(space);
   H5Fclose(file);
   return ok >= 0 && std::rename(tmp.c_str(), StackPath(chunked).c_str()) == 0;
}

/// The program on the stack; argument 1: the chunked one.
void BM_ImportStack(benchmark::State &state)
{
   const bool chunked = state.range(0) != 0;
   if (!EnsureStack(chunked)) {
      state.SkipWithError("cannot write the stack");
      return;
   }
   const std::string out = Dir() + "/curves.root", log = Dir() + "/scan.log";
   for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      const bool ok = bench::RunProgram({TOVALIN_IMPORT, StackPath(chunked), "-o", out, "--log", log, "--scan", "12", "--format",
                                         "hdf5", "--image-dataset", kImage, "--angle-dataset", kAngle, "--quiet"});
      const auto t1 = std::chrono::steady_clock::now();
      state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
      if (!ok) {
         state.SkipWithError("tovalin-import failed");
         break;
      }
   }
   state.counters["curves"] = double(kNx) * kNy;
}

/// The floor: one read of the whole stack, then each pixel's curve as
/// doubles written through stdio, pixel after pixel.
void BM_ImportFloor(benchmark::State &state)
{
   if (!EnsureStack()) {
      state.SkipWithError("cannot write the stack");
      return;
   }
   const std::string out = Dir() + "/floor.f64";
   // The buffers are allocated once, outside the timed interval.
   std::vector<uint16_t> frames(size_t(kFrames) * kNy * kNx);
   std::vector<double> angles(kFrames), curve(kFrames);
   for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      const hid_t file = H5Fopen(StackPath().c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
      const hid_t set = H5Dopen2(file, kImage, H5P_DEFAULT), aset = H5Dopen2(file, kAngle, H5P_DEFAULT);
      H5Dread(set, H5T_NATIVE_UINT16, H5S_ALL, H5S_ALL, H5P_DEFAULT, frames.data());
      H5Dread(aset, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, angles.data());
      H5Dclose(aset);
      H5Dclose(set);
      H5Fclose(file);
      FILE *f = std::fopen(out.c_str(), "wb");
      for (int y = 0; y < kNy; ++y)
         for (int x = 0; x < kNx; ++x) {
            // This turns frame order into pixel order: successive k lie 262,144 values (512 KiB)
            // apart in frames.
            for (int k = 0; k < kFrames; ++k) curve[k] = frames[(size_t(k) * kNy + y) * kNx + x];
            std::fwrite(curve.data(), sizeof(double), kFrames, f);
         }
      // Closing inside the timed interval counts the flush of stdio's last buffered bytes.
      std::fclose(f);
      const auto t1 = std::chrono::steady_clock::now();
      state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
   }
   state.counters["curves"] = double(kNx) * kNy;
}

} // namespace

BENCHMARK(BM_ImportStack)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
