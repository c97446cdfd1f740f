// The program's icon, drawn from its description: four coloured squares on
// light grey. The window, the desktop entry's theme icons and the Windows
// icon resource are all made from these images.
#pragma once

#include "toolkit/Bitmap.h"

// The sizes the icon comes in, in pixels.
inline constexpr int kAppIconSizes[] = {16, 24, 32, 48, 256};

// The web app's icons: Apple's home-screen icon (180 px), and the 192 and
// 512 px ones of the manifest.
inline constexpr int kWebIconSizes[] = {180, 192};
inline constexpr int kMaskableIconSize = 512;

TBitmap AppIconImage(int size);
// The icon for a home screen that cuts its own shape out of it (a circle, a
// rounded square): the ground reaches every edge and the squares lie within
// the middle circle of 80 % of the width, which every shape keeps.
TBitmap AppIconMaskable(int size);
