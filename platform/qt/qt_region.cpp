#include "platform/qt/qt_region.h"

#include <algorithm>
#include <cstdint>

namespace kv::platform::qt {

namespace {

// One edge of a polygon with its ends ordered from top to bottom, so that an
// edge shared by two polygons gives both of them the same crossings.
//
// Row y is sampled on the line through the pixel centres, y + 0.5; the edge
// crosses it at X, and the first pixel whose centre is at or right of X is
// ceil(X - 0.5) = ceil(n / d) with
//   n = (2 x0 - 1) dy + (2 (y - y0) + 1) dx,   d = 2 dy,
// kept exactly as n = whole * d + rest, 0 <= rest < d, and stepped by 2 dx a row.
struct Edge {
    int top = 0;     // the first row it crosses
    int bottom = 0;  // one past the last
    std::int64_t whole = 0;
    std::int64_t rest = 0;
    std::int64_t d = 0;
    std::int64_t stepWhole = 0;
    std::int64_t stepRest = 0;

    Edge(Point a, Point b, int firstRow) {
        if (a.y > b.y) std::swap(a, b);
        top = a.y;
        bottom = b.y;
        const std::int64_t dx = std::int64_t{b.x} - a.x;
        const std::int64_t dy = std::int64_t{b.y} - a.y;
        d = 2 * dy;
        const int y = std::max(top, firstRow);
        // The first product can pass 64 bits for coordinates far outside any screen.
        const __int128 n = static_cast<__int128>(2 * std::int64_t{a.x} - 1) * dy +
                           static_cast<__int128>(2 * (std::int64_t{y} - a.y) + 1) * dx;
        __int128 w = n / d;
        __int128 r = n % d;
        if (r < 0) r += d, --w;
        whole = static_cast<std::int64_t>(w);
        rest = static_cast<std::int64_t>(r);
        stepWhole = (2 * dx) / d;
        stepRest = (2 * dx) % d;
        if (stepRest < 0) stepRest += d, --stepWhole;
    }

    std::int64_t boundary() const { return whole + (rest != 0); }
    void step() {
        // Without a branch: the carry comes and goes irregularly.
        rest += stepRest;
        const std::int64_t carry = rest >= d;
        rest -= carry * d;
        whole += stepWhole + carry;
    }
};

// The polygon's pixels row by row, inside clip: for row firstRow + k the spans
// [xs[i], xs[i + 1]) for i from rowStart[k] in steps of 2 below rowStart[k + 1],
// sorted, neither overlapping nor touching.
struct PolygonRows {
    int firstRow = 0;
    std::vector<int> rowStart;
    std::vector<int> xs;
    int rows() const { return static_cast<int>(rowStart.size()) - 1; }
    const int* spans(int k) const { return xs.data() + rowStart[static_cast<std::size_t>(k)]; }
    int count(int k) const {
        return rowStart[static_cast<std::size_t>(k) + 1] - rowStart[static_cast<std::size_t>(k)];
    }
};

// Working storage kept from one cut to the next (a sweep makes 179 in a row),
// so that the vectors keep their memory; the loops write through plain pointers.
struct Scratch {
    std::vector<Edge> edges;
    std::vector<std::int64_t> crossings;
    PolygonRows rows;
    std::vector<int> spans;
    std::vector<int> diff;
    std::vector<QRect> rects;
};

Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

// The vector's storage with room for at least n elements.
template <class T>
T* room(std::vector<T>& v, std::size_t n) {
    if (v.size() < n) v.resize(std::max(n, 2 * v.size()));
    return v.data();
}

const PolygonRows& scan(const std::vector<Point>& points, const QRect& clip, Scratch& s) {
    PolygonRows& out = s.rows;
    out.rowStart.assign(1, 0);
    out.xs.clear();
    if (points.size() < 3 || clip.isEmpty()) return out;
    int top = points[0].y, bottom = points[0].y;
    for (const Point& p : points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    top = std::max(top, clip.top());
    bottom = std::min(bottom, clip.bottom() + 1);
    if (top >= bottom) return out;
    out.firstRow = top;

    std::vector<Edge>& edges = s.edges;
    edges.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point a = points[i];
        const Point b = points[(i + 1) % points.size()];
        // Horizontal edges cross no centre line; edges outside the rows are left out.
        if (a.y == b.y || std::max(a.y, b.y) <= top || std::min(a.y, b.y) >= bottom) continue;
        edges.emplace_back(a, b, top);
    }

    const auto rows = static_cast<std::size_t>(bottom - top);
    out.rowStart.resize(rows + 1);
    out.xs.resize(rows * edges.size());
    int* const rowStart = out.rowStart.data();
    int* const xs = out.xs.data();
    std::int64_t* const crossings = room(s.crossings, edges.size());
    Edge* const firstEdge = edges.data();
    Edge* const endEdge = firstEdge + edges.size();
    const std::int64_t left = clip.left();
    const std::int64_t right = std::int64_t{clip.right()} + 1;
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        int count = 0;
        for (Edge* e = firstEdge; e != endEdge; ++e) {
            if (y < e->top || y >= e->bottom) continue;
            // Insertion keeps the crossings sorted; a row has few of them.
            const std::int64_t x = e->boundary();
            int i = count++;
            for (; i > 0 && crossings[i - 1] > x; --i) crossings[i] = crossings[i - 1];
            crossings[i] = x;
            e->step();
        }
        // Even-odd: the pixels between the first and second crossing, the third
        // and fourth, ...; spans that touch are joined.
        const int start = n;
        for (int i = 0; i + 1 < count; i += 2) {
            const int from = static_cast<int>(std::clamp(crossings[i], left, right));
            const int to = static_cast<int>(std::clamp(crossings[i + 1], left, right));
            if (from >= to) continue;
            if (n > start && xs[n - 1] == from)
                xs[n - 1] = to;
            else
                xs[n] = from, xs[n + 1] = to, n += 2;
        }
        rowStart[y - top + 1] = n;
    }
    out.xs.resize(static_cast<std::size_t>(n));
    return out;
}

// Collects a region's rectangles band by band in the order QRegion keeps them
// (top to bottom, left to right), joining a band to the one above it when
// their spans are the same.
class BandWriter {
public:
    explicit BandWriter(std::vector<QRect>& rects) : rects_(rects) {}

    // Rows top to bottom - 1 hold the spans [xs[0], xs[1]), [xs[2], xs[3]), ...
    void band(int top, int bottom, const int* xs, int count) {
        if (count == 0 || top >= bottom) return;
        QRect* const rects = room(rects_, size_ + static_cast<std::size_t>(count / 2));
        if (lastBottom_ == top && sameAsLast(rects, xs, count)) {
            for (std::size_t i = lastStart_; i < size_; ++i) rects[i].setBottom(bottom - 1);
            lastBottom_ = bottom;
            return;
        }
        lastStart_ = size_;
        lastBottom_ = bottom;
        for (int i = 0; i < count; i += 2)
            rects[size_++] = QRect(QPoint(xs[i], top), QPoint(xs[i + 1] - 1, bottom - 1));
    }

    QRegion region() const {
        QRegion r;
        r.setRects(rects_.data(), static_cast<int>(size_));
        return r;
    }

private:
    bool sameAsLast(const QRect* rects, const int* xs, int count) const {
        if (size_ - lastStart_ != static_cast<std::size_t>(count / 2)) return false;
        const QRect* r = rects + lastStart_;
        for (int i = 0; i < count; i += 2, ++r)
            if (r->left() != xs[i] || r->right() + 1 != xs[i + 1]) return false;
        return true;
    }

    std::vector<QRect>& rects_;
    std::size_t size_ = 0;
    std::size_t lastStart_ = 0;
    int lastBottom_ = 0;
};

// The spans [a[0], a[1]), ... minus [b[0], b[1]), ..., both sorted and apart,
// written to out (room for na + nb); returns their number times two.
int subtractSpans(const int* a, int na, const int* b, int nb, int* out) {
    int n = 0;
    int j = 0;
    for (int i = 0; i < na; i += 2) {
        int from = a[i];
        const int to = a[i + 1];
        while (j < nb && b[j + 1] <= from) j += 2;
        for (int k = j; k < nb && b[k] < to; k += 2) {
            if (b[k] > from) out[n] = from, out[n + 1] = b[k], n += 2;
            from = std::max(from, b[k + 1]);
            if (from >= to) break;
        }
        if (from < to) out[n] = from, out[n + 1] = to, n += 2;
    }
    return n;
}

// The region minus the rows' pixels. Its bands outside the rows are kept,
// those across them are cut row by row; the result is joined anew.
QRegion subtractRows(const QRegion& region, const PolygonRows& rows, Scratch& s) {
    BandWriter out(s.rects);
    const int firstRow = rows.firstRow;
    const int endRow = rows.firstRow + rows.rows();
    for (const QRect *r = region.begin(), *end = region.end(); r != end;) {
        const int top = r->top();
        const int bottom = r->bottom() + 1;
        const QRect* bandEnd = r;
        while (bandEnd != end && bandEnd->top() == top) ++bandEnd;
        const int n = static_cast<int>(bandEnd - r) * 2;
        int* const spans = room(s.spans, static_cast<std::size_t>(n));
        for (int i = 0; r != bandEnd; ++r, i += 2) spans[i] = r->left(), spans[i + 1] = r->right() + 1;
        const int cutTop = std::clamp(firstRow, top, bottom);
        const int cutBottom = std::clamp(endRow, cutTop, bottom);
        out.band(top, cutTop, spans, n);
        for (int y = cutTop; y < cutBottom; ++y) {
            const int k = y - firstRow;
            int* const diff = room(s.diff, static_cast<std::size_t>(n + rows.count(k)));
            out.band(y, y + 1, diff, subtractSpans(spans, n, rows.spans(k), rows.count(k), diff));
        }
        out.band(cutBottom, bottom, spans, n);
    }
    return out.region();
}

}  // namespace

QRegion polygonRegion(const std::vector<Point>& points, const QRect& clip) {
    Scratch& s = scratch();
    const PolygonRows& rows = scan(points, clip, s);
    BandWriter out(s.rects);
    for (int k = 0; k < rows.rows(); ++k)
        out.band(rows.firstRow + k, rows.firstRow + k + 1, rows.spans(k), rows.count(k));
    return out.region();
}

void QtRegion::subtractPolygon(const std::vector<Point>& points) {
    if (points.size() < 3 || region_.isEmpty()) return;
    Scratch& s = scratch();
    const PolygonRows& rows = scan(points, region_.boundingRect(), s);
    if (rows.xs.empty()) return;
    region_ = subtractRows(region_, rows, s);
}

}  // namespace kv::platform::qt
