// ScanFixture: small scans made by the library tests themselves: a per-pixel
// curve file written with the framework's API, the eight result maps in
// gROOT, scan-log texts, and capture of what a call writes to the streams.
#ifndef TOVALIN_TEST_SCANFIXTURE_H
#define TOVALIN_TEST_SCANFIXTURE_H

#include "TDirectory.h"
#include "TFile.h"
#include "TH1.h"
#include "TH2.h"
#include "TROOT.h"
#include "TString.h"
#include "TTree.h"
#include "TovalinMaps.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace ScanFixture {

/// Directory for the files of this test program: $TOVALIN_TEST_DATA
/// (created when missing) or /tmp.
inline std::string DataDir()
{
   const char *dir = std::getenv("TOVALIN_TEST_DATA");
   if (!dir || !*dir)
      return "/tmp";
   ::mkdir(dir, 0755);
   return dir;
}

/// Path of a file named name in the data directory.
inline std::string DataPath(const std::string &name)
{
   return DataDir() + "/" + name;
}

/// Writes text into the file at path, replacing it.
inline void WriteText(const std::string &path, const std::string &text)
{
   std::ofstream out(path.c_str(), std::ios::trunc);
   out << text;
}

/// Removes the file at path if it exists.
inline void RemoveFile(const std::string &path)
{
   std::remove(path.c_str());
}

/// Scan-log line of a scan: "#S <seq> ascan th <begin> <end> <steps> 1".
inline std::string ScanLogLine(Int_t seq, const char *begin, const char *end, const char *steps)
{
   return std::string(TString::Format("#S %d ascan th %s %s %s 1\n", seq, begin, end, steps).Data());
}

/// Companion-file line of a scan with the angle step in token 12.
inline std::string CompanionLine(Int_t seq, const char *delta)
{
   return std::string(TString::Format("scan %d th 10.25 to x 10.75 x x 50 x x %s\n", seq, delta).Data());
}

/// Fills one entry's curve: the maker may rebin it (SetBins) and sets its
/// contents; entries count from 0 in walk order (row by row).
using CurveMaker = std::function<void(Long64_t entry, TH1D &curve)>;

/// Gives curve nbins bins on [xlow, xup] with content(bin) in bins 1..nbins.
inline void SetCurve(TH1D &curve, Int_t nbins, Double_t xlow, Double_t xup,
                     const std::function<Double_t(Int_t bin)> &content)
{
   curve.Reset("");
   curve.SetBins(nbins, xlow, xup);
   for (Int_t bin = 1; bin <= nbins; ++bin)
      curve.SetBinContent(bin, content(bin));
}

/// Writes a per-pixel curve file: tree "rctree" with branch "rchist", one
/// TH1D per entry made by maker. The current directory is kept.
inline void WriteCurveFile(const std::string &path, Long64_t entries, const CurveMaker &maker)
{
   TDirectory *saved = gDirectory;
   TFile *file = TFile::Open(path.c_str(), "RECREATE");
   ASSERT_NE(file, nullptr) << path;
   TTree *tree = new TTree("rctree", "per-pixel rocking curves");
   const Bool_t addStatus = TH1::AddDirectoryStatus();
   TH1::AddDirectory(kFALSE);
   TH1D *curve = new TH1D("rchist", "rocking curve", 1, 0, 1);
   tree->Branch("rchist", &curve);
   for (Long64_t e = 0; e < entries; ++e) {
      maker(e, *curve);
      tree->Fill();
   }
   file->Write();
   delete file;
   delete curve;
   TH1::AddDirectory(addStatus);
   gDirectory = saved;
}

/// Writes a tree "rctree" of entries entries whose only branch, named
/// branch, holds a TH1D or, with twoDimensional, a TH2D: a curve file
/// without a usable "rchist" branch when the name or the kind differs.
inline void WriteTreeFile(const std::string &path, const char *branch, bool twoDimensional, Long64_t entries)
{
   TDirectory *saved = gDirectory;
   TFile *file = TFile::Open(path.c_str(), "RECREATE");
   ASSERT_NE(file, nullptr) << path;
   TTree *tree = new TTree("rctree", "per-pixel rocking curves");
   const Bool_t addStatus = TH1::AddDirectoryStatus();
   TH1::AddDirectory(kFALSE);
   TH1D *curve = new TH1D("rchist", "rocking curve", 4, 0, 4);
   TH2D *image = new TH2D("rchist", "not a curve", 2, 0, 2, 2, 0, 2);
   if (twoDimensional)
      tree->Branch(branch, &image);
   else
      tree->Branch(branch, &curve);
   for (Long64_t e = 0; e < entries; ++e) {
      curve->SetBinContent(2, Double_t(e + 1));
      image->SetBinContent(1, 1, Double_t(e + 1));
      tree->Fill();
   }
   file->Write();
   delete file;
   delete curve;
   delete image;
   TH1::AddDirectory(addStatus);
   gDirectory = saved;
}

/// Writes a file that holds an object named name of some other kind (or
/// none when name is empty), for the constructor's failure cases.
inline void WriteFileWithout(const std::string &path, const char *name)
{
   TDirectory *saved = gDirectory;
   TFile *file = TFile::Open(path.c_str(), "RECREATE");
   ASSERT_NE(file, nullptr) << path;
   new TH1D(*name ? name : "other", "not a tree", 3, 0, 3);
   file->Write();
   delete file;
   gDirectory = saved;
}

/// The eight result maps: indices and names from the library's one table.
using namespace TovalinMaps;

inline const char *MapName(Int_t i)
{
   return kMaps[i].fName;
}

/// The eight values of one pixel, indexed by EMap.
using PixelValues = std::array<Double_t, kNumMaps>;
using Maps = std::array<TH2D *, kNumMaps>;

/// Makes the eight raw maps (pixel axes) in gROOT, pixel (ix, iy) holding
/// values(ix, iy). The current directory is kept.
inline Maps MakeMaps(Int_t nbinx, Int_t nbiny, const std::function<PixelValues(Int_t ix, Int_t iy)> &values)
{
   TDirectory *saved = gDirectory;
   gROOT->cd();
   Maps maps;
   for (Int_t i = 0; i < kNumMaps; ++i)
      maps[i] = new TH2D(MapName(i), MapName(i), nbinx, 0, nbinx, nbiny, 0, nbiny);
   for (Int_t iy = 1; iy <= nbiny; ++iy)
      for (Int_t ix = 1; ix <= nbinx; ++ix) {
         const PixelValues v = values(ix, iy);
         for (Int_t i = 0; i < kNumMaps; ++i)
            maps[i]->SetBinContent(ix, iy, v[i]);
      }
   gDirectory = saved;
   return maps;
}

/// Deletes the maps that are still set.
inline void DeleteMaps(Maps &maps)
{
   for (TH2D *&map : maps) {
      delete map;
      map = nullptr;
   }
}

/// What a call wrote to standard output and standard error.
struct Streams {
   std::string fOut;
   std::string fErr;
};

/// Runs call while capturing both streams.
template <class Call>
Streams Capture(Call call)
{
   testing::internal::CaptureStdout();
   testing::internal::CaptureStderr();
   call();
   Streams s;
   s.fErr = testing::internal::GetCapturedStderr();
   s.fOut = testing::internal::GetCapturedStdout();
   return s;
}

} // namespace ScanFixture

#endif
