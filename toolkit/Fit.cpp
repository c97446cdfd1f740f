/*
 * Computes the scale first, then the client and outer sizes and the centred place from it; the
 * frame is added after scaling and is never scaled.
 */
#include "Fit.h"

#include <algorithm>

TFit FitWindow(TSize design, const TScreenArea& area)
{
    const TFrame& f = area.Frame;
    const TRect& work = area.WorkArea;
    TFit fit;
    fit.Scale = area.Preferred;
    if (design.Width > 0 && design.Height > 0 && work.Width > 0 && work.Height > 0) {
        // The largest scale at which the design fits: a 1000x800 design in a 1280x1000 area with a
        // 4,30,4,4 frame gets min(1272/1000, 966/800) = 1.2075.
        const double room = std::min(double(work.Width - f.Left - f.Right) / design.Width,
                                     double(work.Height - f.Top - f.Bottom) / design.Height);
        if (area.ScaleUp || room < fit.Scale)
            fit.Scale = room;
        // Applied last, so a window too big even at this floor still gets the floor; the floor is
        // in device pixels (at density 2 it is 0.4), and a density of 0 or less counts as 1.
        fit.Scale = std::max(fit.Scale, kSmallestScale / (area.Density > 0 ? area.Density : 1.0));
    }
    const auto scaled = [&fit](int v) { return static_cast<int>(v * fit.Scale + 0.5); };
    fit.Client = {scaled(design.Width), scaled(design.Height)};
    fit.Outer = {fit.Client.Width + f.Left + f.Right, fit.Client.Height + f.Top + f.Bottom};
    fit.Place = {work.Left + std::max(0, (work.Width - fit.Outer.Width) / 2),
                 work.Top + std::max(0, (work.Height - fit.Outer.Height) / 2)};
    return fit;
}
