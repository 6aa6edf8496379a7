#pragma once

#include <QImage>
#include <QPainter>

#include "platform/services.h"

namespace kv::platform::qt {

// Draws straight into an Image's pixels, without antialiasing: the images
// are opaque (scheme colours carry no alpha), so they are wrapped as RGB32.
// The Image must keep its size while the painter lives.
class ImagePainter : public Painter {
public:
    explicit ImagePainter(Image& image);
    ~ImagePainter() override;

    void fillRect(Rect r, Color color) override;
    void fillVerticalGradient(Rect r, Color top, Color bottom) override;
    void line(Point from, Point to, int width, Color color, LineCap cap) override;
    void arc(Point centre, int radius, double startDeg, double sweepDeg, int width, Color color, LineCap cap) override;
    void circle(Point centre, int radius, Color fill, int penWidth, Color pen) override;
    void text(Point topLeft, const Bytes& text, const Font& font, int pixelHeight, Color color) override;
    int textWidth(const Bytes& text, const Font& font, int pixelHeight) override;
    int lineHeight(const Font& font, int pixelHeight) override;
    void setOrigin(Point origin) override;

private:
    QImage image_;
    QPainter painter_;
};

}  // namespace kv::platform::qt
