#pragma once

#include <QRegion>
#include <cstdint>
#include <vector>

#include "platform/services.h"

namespace kv::platform::qt {

class QtRegion;

// The pixels of a polygon inside clip: those whose centre lies inside it by
// the even-odd rule. A centre on an edge belongs to the polygon when the edge
// bounds it on the left and not when it bounds it on the right (no centre can
// lie on a horizontal edge), so polygons that share an edge tile it without a
// gap or an overlap.
QtRegion polygonRegion(const std::vector<Point>& points, Rect clip);

// A window shape in window coordinates.
//
// The clock sweep keeps 180 of them at once, so a shape is kept small: band
// by band from top to bottom, each band as its top row, its number of spans
// and the spans' ends [x0, x1), [x2, x3), ... in 16 bits (the X protocol's
// coordinates), the last entry giving the bottom row with no spans. A band
// without spans is a gap; bands that touch hold different spans. The QRegion
// is made only when the shape is put on a window.
class QtRegion : public Region {
public:
    // Coordinates are kept within the 16 bits of the X protocol.
    explicit QtRegion(Rect r);

    void subtractPolygon(const std::vector<Point>& points) override;
    std::unique_ptr<Region> clone() const override { return std::make_unique<QtRegion>(*this); }
    bool isEmpty() const override { return bands_.empty(); }
    bool contains(Point p) const override;

    QRegion region() const;

private:
    friend QtRegion polygonRegion(const std::vector<Point>& points, Rect clip);
    explicit QtRegion(std::vector<std::int16_t> bands) : bands_(std::move(bands)) {}

    std::vector<std::int16_t> bands_;
};

}  // namespace kv::platform::qt
