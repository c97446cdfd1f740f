// A TCanvas that draws into a bitmap's pixels in memory (PixelOf), with no
// platform library: for a layer whose platform has no anti-aliased drawing of
// its own. Every shape is turned into polygons (curves flattened to well
// under a hundredth of a pixel) whose exact covered area per pixel is
// accumulated along their edges, scanline by scanline; the running sum along a
// row gives each pixel's coverage, so whole pixels inside a shape are filled
// as spans and take its colour exactly, and edge pixels blend in proportion.
#pragma once

#include <cstdint>
#include <vector>

#include "../Canvas.h"

class SoftCanvas final : public TCanvas {
public:
    // Draws into width x height device pixels (PixelOf, top row first)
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
    // Closed polygons in device pixels, filled together (non-zero winding,
    // for contours that do not cross).
    using Contour = std::vector<TPointF>;
    void fill(const std::vector<Contour>& contours, TColor color);
    void addEdge(TPointF a, TPointF b);

    int width_;
    int height_;
    double scale_;
    std::uint32_t* pixels_;

    // The accumulation area of the shape being filled: its bounding box, a
    // column wider, with each row's first and last touched cell.
    int boxLeft_ = 0;
    int boxTop_ = 0;
    int boxWidth_ = 0;
    std::vector<float> cells_;
    std::vector<std::uint32_t> solidRow_;  // the shape's colour, a row of the box long
    std::vector<int> rowFirst_;
    std::vector<int> rowLast_;
};
