// A TCanvas that draws into plain 0x00RRGGBB pixels in memory, with no
// platform library: for a layer whose platform has no anti-aliased drawing of
// its own. Each pixel's coverage is sampled on an 8 x 8 grid (64 levels),
// edge pixels blend the shape's colour in proportion, and whole pixels inside
// a shape take its colour exactly.
#pragma once

#include <cstdint>
#include <vector>

#include "../Canvas.h"

class SoftCanvas final : public TCanvas {
public:
    // Draws into width x height device pixels (0xFFRRGGBB, top row first)
    // that the caller owns; drawing coordinates are logical and multiplied
    // by scale.
    SoftCanvas(std::uint32_t* pixels, int width, int height, double scale);

    void FillRect(const TRect& pixels, TColor color) override;
    void FillDisc(TPointF centre, double radius, TColor color) override;
    void FillRingArc(TPointF centre, double innerRadius, double outerRadius, double startDegrees,
                     double spanDegrees, TColor color) override;
    void StrokeCubic(TPointF p0, TPointF p1, TPointF p2, TPointF p3, double width,
                     TColor color) override;

private:
    static constexpr int kGrid = 8;  // samples per pixel side

    void blend(int x, int y, TColor color, int covered);

    int width_;
    int height_;
    double scale_;
    std::uint32_t* pixels_;
};
