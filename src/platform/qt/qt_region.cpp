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
    std::vector<std::int16_t> bands;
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

// The range of the X protocol's 16-bit coordinates; a span's end is one past
// its last pixel, so pixels go up to kMaxCoordinate - 1.
constexpr int kMinCoordinate = INT16_MIN;
constexpr int kMaxCoordinate = INT16_MAX;

int inRange(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, kMinCoordinate, kMaxCoordinate)); }

// Walks the bands of a QtRegion's compact form.
struct Band {
    const std::int16_t* at;
    int top() const { return at[0]; }
    int count() const { return 2 * static_cast<std::uint16_t>(at[1]); }  // span ends
    const std::int16_t* xs() const { return at + 2; }
    Band next() const { return {xs() + count()}; }
    int bottom() const { return next().top(); }
};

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

// Writes a region's bands in the compact form of QtRegion from top to
// bottom, joining a band to the one above it when they touch and hold the
// same spans.
class BandWriter {
public:
    explicit BandWriter(std::vector<std::int16_t>& out) : out_(out) {}

    // Rows top to bottom - 1 hold the spans [xs[0], xs[1]), [xs[2], xs[3]), ...
    // (in range; count is their number times two).
    void band(int top, int bottom, const int* xs, int count) {
        if (count == 0 || top >= bottom) return;
        if (size_ > 0 && top == bottom_ && sameAsLast(xs, count)) {
            bottom_ = bottom;
            return;
        }
        std::int16_t* const out = room(out_, size_ + 4 + static_cast<std::size_t>(count));
        if (size_ > 0 && top > bottom_) out[size_++] = static_cast<std::int16_t>(bottom_), out[size_++] = 0;
        last_ = size_;
        out[size_++] = static_cast<std::int16_t>(top);
        out[size_++] = static_cast<std::int16_t>(static_cast<std::uint16_t>(count / 2));
        for (int i = 0; i < count; ++i) out[size_++] = static_cast<std::int16_t>(xs[i]);
        bottom_ = bottom;
    }

    // The bands written, closed by the bottom row, in storage of their size.
    std::vector<std::int16_t> finish() {
        if (size_ == 0) return {};
        std::int16_t* const out = room(out_, size_ + 2);
        out[size_++] = static_cast<std::int16_t>(bottom_);
        out[size_++] = 0;
        return std::vector<std::int16_t>(out, out + size_);
    }

private:
    bool sameAsLast(const int* xs, int count) const {
        const Band last{out_.data() + last_};
        if (last.count() != count) return false;
        return std::equal(xs, xs + count, last.xs());
    }

    std::vector<std::int16_t>& out_;
    std::size_t size_ = 0;
    std::size_t last_ = 0;
    int bottom_ = 0;
};

// The region of the bands.
QRegion toRegion(const std::vector<std::int16_t>& bands, Scratch& s) {
    if (bands.empty()) return {};
    std::vector<QRect>& rects = s.rects;
    rects.clear();
    const Band end{bands.data() + bands.size() - 2};
    for (Band b{bands.data()}; b.at != end.at; b = b.next()) {
        const int bottom = b.bottom();
        const std::int16_t* const xs = b.xs();
        for (int i = 0; i < b.count(); i += 2)
            rects.emplace_back(QPoint(xs[i], b.top()), QPoint(xs[i + 1] - 1, bottom - 1));
    }
    QRegion r;
    r.setRects(rects.data(), static_cast<int>(rects.size()));
    return r;
}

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

// The bands minus the rows' pixels. Bands outside the rows are kept, those
// across them are cut row by row; the result is joined anew.
std::vector<std::int16_t> subtractRows(const std::vector<std::int16_t>& bands, const PolygonRows& rows,
                                       Scratch& s) {
    BandWriter out(s.bands);
    const int firstRow = rows.firstRow;
    const int endRow = rows.firstRow + rows.rows();
    const Band end{bands.data() + bands.size() - 2};
    for (Band b{bands.data()}; b.at != end.at; b = b.next()) {
        const int top = b.top();
        const int bottom = b.bottom();
        const int n = b.count();
        if (n == 0) continue;
        int* const spans = room(s.spans, static_cast<std::size_t>(n));
        std::copy(b.xs(), b.xs() + n, spans);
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
    return out.finish();
}

}  // namespace

QtRegion polygonRegion(const std::vector<Point>& points, Rect clip) {
    Scratch& s = scratch();
    const QRect inRangeClip(QPoint(inRange(clip.left), inRange(clip.top)),
                            QPoint(inRange(std::int64_t{clip.left} + clip.width) - 1,
                                   inRange(std::int64_t{clip.top} + clip.height) - 1));
    const PolygonRows& rows = scan(points, inRangeClip, s);
    BandWriter out(s.bands);
    for (int k = 0; k < rows.rows(); ++k)
        out.band(rows.firstRow + k, rows.firstRow + k + 1, rows.spans(k), rows.count(k));
    return QtRegion(out.finish());
}

QtRegion::QtRegion(Rect r) {
    const int left = inRange(r.left);
    const int top = inRange(r.top);
    const int right = inRange(std::int64_t{r.left} + r.width);
    const int bottom = inRange(std::int64_t{r.top} + r.height);
    if (left >= right || top >= bottom) return;
    bands_ = {static_cast<std::int16_t>(top), 1, static_cast<std::int16_t>(left), static_cast<std::int16_t>(right),
              static_cast<std::int16_t>(bottom), 0};
}

bool QtRegion::contains(Point p) const {
    if (bands_.empty()) return false;
    const Band end{bands_.data() + bands_.size() - 2};
    for (Band b{bands_.data()}; b.at != end.at && b.top() <= p.y; b = b.next()) {
        if (p.y >= b.bottom()) continue;
        const std::int16_t* const xs = b.xs();
        for (int i = 0; i < b.count(); i += 2)
            if (p.x >= xs[i] && p.x < xs[i + 1]) return true;
        return false;
    }
    return false;
}

QRegion QtRegion::region() const { return toRegion(bands_, scratch()); }

void QtRegion::subtractPolygon(const std::vector<Point>& points) {
    if (points.size() < 3 || bands_.empty()) return;
    Scratch& s = scratch();
    // The rows of the region, across the whole range of columns.
    const QRect clip(QPoint(kMinCoordinate, bands_.front()), QPoint(kMaxCoordinate - 1, bands_[bands_.size() - 2] - 1));
    const PolygonRows& rows = scan(points, clip, s);
    if (rows.xs.empty()) return;
    bands_ = subtractRows(bands_, rows, s);
}

}  // namespace kv::platform::qt
