#include "platform/qt/image_painter.h"

#include <QFontMetrics>
#include <cmath>

#include "platform/qt/qt_convert.h"

namespace kv::platform::qt {

namespace {
QPen pen(Color color, int width, LineCap cap) {
    return QPen(toQColor(color), width, Qt::SolidLine, cap == LineCap::Round ? Qt::RoundCap : Qt::FlatCap,
                Qt::RoundJoin);
}
}  // namespace

ImagePainter::ImagePainter(Image& image) {
    if (image.width <= 0 || image.height <= 0) return;
    image_ = QImage(reinterpret_cast<uchar*>(image.pixels.data()), image.width, image.height, image.width * 4,
                    QImage::Format_RGB32);
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
}

ImagePainter::~ImagePainter() {
    if (painter_.isActive()) painter_.end();
}

void ImagePainter::fillRect(Rect r, Color color) {
    if (!painter_.isActive()) return;
    painter_.fillRect(QRect(r.left, r.top, r.width, r.height), toQColor(color));
}

void ImagePainter::fillVerticalGradient(Rect r, Color top, Color bottom) {
    // Row by row, so that the first row has exactly `top` and the last exactly `bottom`.
    if (!painter_.isActive() || r.height <= 0) return;
    const QColor a = toQColor(top), b = toQColor(bottom);
    for (int row = 0; row < r.height; ++row) {
        const double t = r.height > 1 ? static_cast<double>(row) / (r.height - 1) : 0.0;
        auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
        painter_.fillRect(QRect(r.left, r.top + row, r.width, 1),
                          QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue())));
    }
}

void ImagePainter::line(Point from, Point to, int width, Color color, LineCap cap) {
    if (!painter_.isActive()) return;
    painter_.setPen(pen(color, width, cap));
    painter_.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
}

void ImagePainter::arc(Point centre, int radius, double startDeg, double sweepDeg, int width, Color color, LineCap cap) {
    if (!painter_.isActive()) return;
    // Qt counts in sixteenths of a degree, counter-clockwise from 3 o'clock.
    painter_.setPen(pen(color, width, cap));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawArc(QRectF(centre.x - radius, centre.y - radius, 2.0 * radius, 2.0 * radius),
                     static_cast<int>(std::lround((90.0 - startDeg) * 16.0)), static_cast<int>(std::lround(-sweepDeg * 16.0)));
}

void ImagePainter::circle(Point centre, int radius, Color fill, int penWidth, Color pen) {
    if (!painter_.isActive()) return;
    if (penWidth > 0)
        painter_.setPen(QPen(toQColor(pen), penWidth));
    else
        painter_.setPen(Qt::NoPen);
    painter_.setBrush(toQColor(fill));
    painter_.drawEllipse(QPointF(centre.x, centre.y), radius, radius);
}

void ImagePainter::text(Point topLeft, const Bytes& text, const Font& font, int pixelHeight, Color color) {
    if (!painter_.isActive()) return;
    const QFont f = toQFont(font, pixelHeight);
    painter_.setFont(f);
    painter_.setPen(toQColor(color));
    painter_.drawText(QPoint(topLeft.x, topLeft.y + QFontMetrics(f).ascent()), toQString(text));
}

int ImagePainter::textWidth(const Bytes& text, const Font& font, int pixelHeight) {
    return QFontMetrics(toQFont(font, pixelHeight)).horizontalAdvance(toQString(text));
}

int ImagePainter::lineHeight(const Font& font, int pixelHeight) {
    return QFontMetrics(toQFont(font, pixelHeight)).height();
}

void ImagePainter::setOrigin(Point origin) {
    // A whole-pixel translation: the raster engine lays shapes and texts out
    // as without it, and cuts them at the image's edges in whole pixels, so
    // the window gets the very pixels of the whole drawing. The exception is
    // a line with flat (or square) ends that reaches out of the image: Qt
    // cuts such a line in floating point before laying it out, and a few of
    // its pixels may come out the other way.
    if (!painter_.isActive()) return;
    painter_.resetTransform();
    painter_.translate(-origin.x, -origin.y);
}

}  // namespace kv::platform::qt
