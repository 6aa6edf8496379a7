#pragma once

#include <QRegion>
#include <vector>

#include "platform/services.h"

namespace kv::platform::qt {

// A window shape in window coordinates.
class QtRegion : public Region {
public:
    explicit QtRegion(QRegion region) : region_(std::move(region)) {}

    void subtractPolygon(const std::vector<Point>& points) override;
    std::unique_ptr<Region> clone() const override { return std::make_unique<QtRegion>(region_); }
    bool isEmpty() const override { return region_.isEmpty(); }
    bool contains(Point p) const override { return region_.contains(QPoint(p.x, p.y)); }

    const QRegion& region() const { return region_; }

private:
    QRegion region_;
};

// The pixels of a polygon inside clip: those whose centre lies inside it by
// the even-odd rule. A centre on an edge belongs to the polygon when the edge
// bounds it on the left and not when it bounds it on the right (no centre can
// lie on a horizontal edge), so polygons that share an edge tile it without a
// gap or an overlap.
QRegion polygonRegion(const std::vector<Point>& points, const QRect& clip);

}  // namespace kv::platform::qt
