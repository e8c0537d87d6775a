// Event codes of canvas input, as the framework numbers them.
#ifndef ROOTLITE_Buttons
#define ROOTLITE_Buttons

// Numbers canvas input events so that a plain Int_t can carry them. Button n follows a pattern: n
// for down, 10+n for up, 20+n for motion, 40+n for locate and 60+n for double, so button 2 gives
// 2, 12, 22, 42 and 62.
enum EEventType {
   kNoEvent = 0,
   kButton1Down = 1,
   kButton2Down = 2,
   kButton3Down = 3,
   kKeyDown = 4,
   kWheelUp = 5,
   kWheelDown = 6,
   kButton1Shift = 7,
   kButton1ShiftMotion = 8,
   kButton1Up = 11,
   kButton2Up = 12,
   kButton3Up = 13,
   kKeyUp = 14,
   kButton1Motion = 21,
   kButton2Motion = 22,
   kButton3Motion = 23,
   kKeyPress = 24,
   kArrowKeyPress = 25,
   kArrowKeyRelease = 26,
   kESC = 27,
   kButton1Locate = 41,
   kButton2Locate = 42,
   kButton3Locate = 43,
   kMouseMotion = 51,
   kMouseEnter = 52,
   kMouseLeave = 53,
   kButton1Double = 61,
   kButton2Double = 62,
   kButton3Double = 63
};

#endif
