// InspectorProbe: a test-only subclass of the inspector that makes its
// protected fields and class-wide state reachable from tests, without
// widening the class itself.
#ifndef TOVALIN_TEST_INSPECTORPROBE_H
#define TOVALIN_TEST_INSPECTORPROBE_H

#include "tovalin.h"

struct InspectorProbe : public tovalin {
   using tovalin::tovalin;

   using tovalin::fElogfile;
   using tovalin::fPrefix;
   using tovalin::fRootfile;
   using tovalin::fSeq;

   using tovalin::fAngleScaleFactor;
   using tovalin::fCanvas1;
   using tovalin::fCanvas2;
   using tovalin::fDispersionSlope;
   using tovalin::fDistanceScaleFactor;
   using tovalin::fFile;
   using tovalin::fHist;
   using tovalin::fPixelAspectRatio;
   using tovalin::fShow;
   using tovalin::fTree;

   /// Puts the four calibration values back to their load-time 0.
   static void ClearCalibration()
   {
      fAngleScaleFactor = 0;
      fDistanceScaleFactor = 0;
      fPixelAspectRatio = 0;
      fDispersionSlope = 0;
   }
};

#endif
