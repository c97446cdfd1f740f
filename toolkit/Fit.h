// Where a window goes on its screen and at what scale: one rule for every
// platform. The backend says what it knows of the screen (the area a window
// may use, the frame it puts around a client area, its density and what its
// platform asks for); the rule answers with the scale, the client and outer
// sizes and the place.
//
// The client area is held at the design size times the scale. The scale is
// what the platform asks for (1, or a Windows DPI over 96), or, where the
// platform's policy is to fill the area (a browser page), whatever fills it.
// Where the window would not fit the area at that scale it shrinks just
// enough, but never below kSmallestScale of the design size in device
// pixels: a diagram a few per cent smaller beats one cut off, and one much
// smaller than designed cannot be read. The window is centred in the area;
// where even the smallest does not fit, its top-left corner is the area's,
// so that its caption bar stays on the screen.
#pragma once

#include "Types.h"

struct TScreenArea {
    // Where the window may lie, in the units the backend places windows in
    // (the work area: the screen less the taskbars and panels).
    TRect WorkArea;
    // What the platform's frame adds around the client area, in the same units.
    TFrame Frame;
    // Device pixels per unit.
    double Density = 1.0;
    // The scale the platform asks for where the window fits.
    double Preferred = 1.0;
    // Grow to fill the area too, not only shrink (a browser page).
    bool ScaleUp = false;
    // The whole screen that holds the window, taskbars and panels included:
    // what the full-screen view fills (TForm::SetFullScreen).
    TRect Screen;
};

struct TFit {
    double Scale = 1.0;
    TSize Client;  // the design size times the scale, rounded
    TSize Outer;   // with the frame
    TPoint Place;  // the outer top-left corner
    friend bool operator==(const TFit&, const TFit&) = default;
};

// A design pixel never shows smaller than this many device pixels.
inline constexpr double kSmallestScale = 0.8;

TFit FitWindow(TSize design, const TScreenArea& area);
