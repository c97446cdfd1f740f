#include "SoftCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "../Bitmap.h"

namespace {

constexpr double kFlatness = 0.01;  // largest gap between a curve and its polygon, device px

// Vertices on a circle such that the polygon's area is the circle's.
int segmentsFor(double radius, double spanRadians)
{
    if (radius <= kFlatness)
        return 4;
    const double step = 2 * std::acos(1 - kFlatness / radius);
    return std::max(4, static_cast<int>(std::ceil(std::abs(spanRadians) / step)));
}

double areaTrueRadius(double radius, int segmentsInCircle)
{
    const double n = segmentsInCircle;
    return radius * std::sqrt(2 * std::numbers::pi / (n * std::sin(2 * std::numbers::pi / n)));
}

// The vertices by turning one step at a time rather than a sine and cosine
// each: a few thousand of them before the first frame, and the rounding
// after a thousand turns stays far below a millionth of a pixel.
void arc(std::vector<TPointF>& out, TPointF c, double r, double a0, double a1, int segments)
{
    const double step = (a1 - a0) / segments, cs = std::cos(step), sn = std::sin(step);
    double x = std::cos(a0), y = std::sin(a0);
    out.reserve(out.size() + static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        out.push_back({c.X + r * x, c.Y + r * y});
        const double turned = x * cs - y * sn;
        y = x * sn + y * cs;
        x = turned;
    }
}

// Each of the three colour bytes alike, whatever their order.
std::uint32_t blend(std::uint32_t under, std::uint32_t over, int alpha)
{
    const auto mix = [alpha](std::uint32_t u, std::uint32_t o, int shift) {
        const int a = static_cast<int>((u >> shift) & 0xFF), b = static_cast<int>((o >> shift) & 0xFF);
        return static_cast<std::uint32_t>((a * (255 - alpha) + b * alpha + 127) / 255) << shift;
    };
    return 0xFF000000u | mix(under, over, 16) | mix(under, over, 8) | mix(under, over, 0);
}

}  // namespace

SoftCanvas::SoftCanvas(std::uint32_t* pixels, int width, int height, double scale)
    : width_(width), height_(height), scale_(scale), pixels_(pixels)
{
}

void SoftCanvas::FillRect(const TRect& pixels, TColor color)
{
    // Hard-edged: at a scale that is not whole, each edge goes to the
    // nearest device pixel boundary.
    const auto at = [this](int v, int limit) { return std::clamp(static_cast<int>(std::lround(v * scale_)), 0, limit); };
    const int x0 = at(pixels.Left, width_), x1 = at(pixels.Right(), width_);
    const int y0 = at(pixels.Top, height_), y1 = at(pixels.Bottom(), height_);
    if (x0 >= x1 || y0 >= y1)
        return;
    // One row filled, the others copied from it: copying is the library's
    // fastest loop.
    std::uint32_t* first = pixels_ + static_cast<std::ptrdiff_t>(y0) * width_ + x0;
    std::fill(first, first + (x1 - x0), PixelOf(color));
    for (int y = y0 + 1; y < y1; ++y)
        std::memcpy(pixels_ + static_cast<std::ptrdiff_t>(y) * width_ + x0, first,
                    static_cast<std::size_t>(x1 - x0) * sizeof *first);
}

void SoftCanvas::FillDisc(TPointF centre, double radius, TColor color)
{
    const TPointF c{centre.X * scale_, centre.Y * scale_};
    const double r = radius * scale_;
    const int n = segmentsFor(r, 2 * std::numbers::pi);
    Contour contour;
    arc(contour, c, areaTrueRadius(r, n), 0, 2 * std::numbers::pi, n);
    fill({contour}, color);
}

void SoftCanvas::FillRingArc(TPointF centre, double innerRadius, double outerRadius, double startDegrees,
                             double spanDegrees, TColor color)
{
    const TPointF c{centre.X * scale_, centre.Y * scale_};
    const double ri = innerRadius * scale_, ro = outerRadius * scale_;
    const double a0 = startDegrees * std::numbers::pi / 180, span = std::min(spanDegrees, 360.0) * std::numbers::pi / 180;
    const int no = segmentsFor(ro, span), ni = segmentsFor(ri, span);
    const double Ro = areaTrueRadius(ro, segmentsFor(ro, 2 * std::numbers::pi));
    const double Ri = areaTrueRadius(ri, segmentsFor(ri, 2 * std::numbers::pi));
    if (spanDegrees >= 360) {
        // Two circles wound opposite ways: the inner one cuts the hole.
        Contour outer, inner;
        arc(outer, c, Ro, 0, 2 * std::numbers::pi, no);
        arc(inner, c, Ri, 2 * std::numbers::pi, 0, ni);
        fill({outer, inner}, color);
        return;
    }
    // Out along the outer arc, back along the inner one: the ends are cut
    // along the radius.
    Contour contour;
    arc(contour, c, Ro, a0, a0 + span, no);
    arc(contour, c, Ri, a0 + span, a0, ni);
    fill({contour}, color);
}

void SoftCanvas::StrokeCubic(TPointF p0, TPointF p1, TPointF p2, TPointF p3, double width, TColor color)
{
    const TPointF p[4] = {{p0.X * scale_, p0.Y * scale_}, {p1.X * scale_, p1.Y * scale_},
                          {p2.X * scale_, p2.Y * scale_}, {p3.X * scale_, p3.Y * scale_}};
    // Enough steps that the chord of each stays within the flatness of the
    // curve: the control polygon's second differences bound the curvature.
    const double ddx = std::max(std::abs(p[0].X - 2 * p[1].X + p[2].X), std::abs(p[1].X - 2 * p[2].X + p[3].X));
    const double ddy = std::max(std::abs(p[0].Y - 2 * p[1].Y + p[2].Y), std::abs(p[1].Y - 2 * p[2].Y + p[3].Y));
    const double bend = 6 * std::hypot(ddx, ddy);  // bounds |B''|
    const int steps = std::clamp(static_cast<int>(std::ceil(std::sqrt(bend / (8 * kFlatness)))), 8, 2048);
    const double half = width * scale_ / 2;
    Contour left, right;
    left.reserve(static_cast<std::size_t>(steps) + 1);
    right.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        const TPointF at{u * u * u * p[0].X + 3 * u * u * t * p[1].X + 3 * u * t * t * p[2].X + t * t * t * p[3].X,
                         u * u * u * p[0].Y + 3 * u * u * t * p[1].Y + 3 * u * t * t * p[2].Y + t * t * t * p[3].Y};
        double dx = u * u * (p[1].X - p[0].X) + 2 * u * t * (p[2].X - p[1].X) + t * t * (p[3].X - p[2].X);
        double dy = u * u * (p[1].Y - p[0].Y) + 2 * u * t * (p[2].Y - p[1].Y) + t * t * (p[3].Y - p[2].Y);
        if (dx == 0 && dy == 0) {  // a control point on an end point: the chord's direction
            dx = p[3].X - p[0].X;
            dy = p[3].Y - p[0].Y;
        }
        const double len = std::sqrt(dx * dx + dy * dy);
        const double nx = -dy / len * half, ny = dx / len * half;
        left.push_back({at.X + nx, at.Y + ny});
        right.push_back({at.X - nx, at.Y - ny});
    }
    // Along one side, across the flat end, back along the other.
    left.insert(left.end(), right.rbegin(), right.rend());
    fill({left}, color);
}

void SoftCanvas::fill(const std::vector<Contour>& contours, TColor color)
{
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Contour& c : contours)
        for (const TPointF& p : c) {
            minX = std::min(minX, p.X);
            minY = std::min(minY, p.Y);
            maxX = std::max(maxX, p.X);
            maxY = std::max(maxY, p.Y);
        }
    const int x0 = std::clamp(static_cast<int>(std::floor(minX)), 0, width_);
    const int y0 = std::clamp(static_cast<int>(std::floor(minY)), 0, height_);
    const int x1 = std::clamp(static_cast<int>(std::ceil(maxX)), 0, width_);
    const int y1 = std::clamp(static_cast<int>(std::ceil(maxY)), 0, height_);
    if (x0 >= x1 || y0 >= y1)
        return;
    boxLeft_ = x0;
    boxWidth_ = x1 - x0 + 2;
    // In bands of rows whose cells stay small enough for the allocator to
    // reuse (a larger block would be mapped, and faulted in, anew each time).
    constexpr int kBandCells = 16384;
    const int bandRows = std::max(1, kBandCells / boxWidth_);
    const std::size_t needed = static_cast<std::size_t>(boxWidth_) * static_cast<std::size_t>(bandRows);
    if (cells_.size() < needed)
        cells_.resize(needed, 0.0f);  // all zero between bands: each row is cleared as it is used
    const std::uint32_t solid = PixelOf(color);
    solidRow_.assign(static_cast<std::size_t>(boxWidth_), solid);
    for (boxTop_ = y0; boxTop_ < y1; boxTop_ += bandRows) {
        const int rows = std::min(bandRows, y1 - boxTop_);
        rowFirst_.assign(static_cast<std::size_t>(rows), boxWidth_);
        rowLast_.assign(static_cast<std::size_t>(rows), -1);
        for (const Contour& c : contours)
            for (std::size_t i = 0; i < c.size(); ++i)
                addEdge(c[i], c[(i + 1) % c.size()]);
        for (int row = 0; row < rows; ++row) {
            const int first = rowFirst_[static_cast<std::size_t>(row)], last = rowLast_[static_cast<std::size_t>(row)];
            if (first > last)
                continue;
            float* cells = cells_.data() + static_cast<std::ptrdiff_t>(row) * boxWidth_;
            std::uint32_t* line = pixels_ + static_cast<std::ptrdiff_t>(boxTop_ + row) * width_ + x0;
            const int end = std::min(last, x1 - x0 - 1);
            float sum = 0;
            for (int x = first; x <= end;) {
                sum += cells[x];
                const int alpha = static_cast<int>(std::min(1.0f, std::abs(sum)) * 255.0f + 0.5f);
                // Where no edge passes, the cell is zero and the sum, and
                // so the coverage, stays: the inside of a shape is filled
                // as a run, copied from a row of its colour, and the outside
                // is passed over.
                int run = x + 1;
                while (run <= end && cells[run] == 0.0f)
                    ++run;
                if (alpha == 255)
                    std::memcpy(line + x, solidRow_.data(), static_cast<std::size_t>(run - x) * sizeof *line);
                else if (alpha > 0)
                    for (int i = x; i < run; ++i)
                        line[i] = blend(line[i], solid, alpha);
                x = run;
            }
            std::fill(cells + first, cells + last + 1, 0.0f);
        }
    }
}

// Adds the signed area the edge a-b covers in each cell it passes, and to
// the right of it within the row, as the difference the running sum along
// the row turns into coverage (the accumulation of font-rs and stb_truetype).
void SoftCanvas::addEdge(TPointF a, TPointF b)
{
    if (a.Y == b.Y)
        return;
    const float dir = a.Y < b.Y ? 1.0f : -1.0f;
    if (a.Y > b.Y)
        std::swap(a, b);
    const double ox = boxLeft_, oy = boxTop_;
    const double ax = std::clamp(a.X - ox, 0.0, boxWidth_ - 2.0), bx = std::clamp(b.X - ox, 0.0, boxWidth_ - 2.0);
    const double top = a.Y - oy, bottom = b.Y - oy;
    const double dxdy = (bx - ax) / (bottom - top);
    const int rows = static_cast<int>(rowFirst_.size());
    const int yFirst = std::max(0, static_cast<int>(std::floor(top)));
    const int yEnd = std::min(rows, static_cast<int>(std::ceil(bottom)));
    double x = yFirst > top ? ax + dxdy * (yFirst - top) : ax;
    for (int y = yFirst; y < yEnd; ++y) {
        const double dy = std::min(y + 1.0, bottom) - std::max(static_cast<double>(y), top);
        const double xNext = x + dxdy * dy;
        const float d = static_cast<float>(dy) * dir;
        float* cells = cells_.data() + static_cast<std::ptrdiff_t>(y) * boxWidth_;
        const double lo = std::min(x, xNext), hi = std::max(x, xNext);
        const double loFloor = std::floor(lo);
        const int i0 = static_cast<int>(loFloor);
        const int i1 = static_cast<int>(std::ceil(hi));
        int& first = rowFirst_[static_cast<std::size_t>(y)];
        int& last = rowLast_[static_cast<std::size_t>(y)];
        first = std::min(first, i0);
        if (i1 <= i0 + 1) {
            // Within one cell: the part right of the edge's mean x is covered.
            const double mid = 0.5 * (x + xNext) - loFloor;
            cells[i0] += d - d * static_cast<float>(mid);
            cells[i0 + 1] += d * static_cast<float>(mid);
            last = std::max(last, i0 + 1);
        } else {
            const double s = 1.0 / (hi - lo);
            const double f0 = lo - loFloor;
            const double a0 = 0.5 * s * (1 - f0) * (1 - f0);
            const double f1 = hi - i1 + 1;
            const double am = 0.5 * s * f1 * f1;
            cells[i0] += d * static_cast<float>(a0);
            if (i1 == i0 + 2) {
                cells[i0 + 1] += d * static_cast<float>(1 - a0 - am);
            } else {
                const double a1 = s * (1.5 - f0);
                cells[i0 + 1] += d * static_cast<float>(a1 - a0);
                for (int i = i0 + 2; i < i1 - 1; ++i)
                    cells[i] += d * static_cast<float>(s);
                const double a2 = a1 + (i1 - i0 - 3) * s;
                cells[i1 - 1] += d * static_cast<float>(1 - a2 - am);
            }
            cells[i1] += d * static_cast<float>(am);
            last = std::max(last, i1);
        }
        x = xNext;
    }
}
