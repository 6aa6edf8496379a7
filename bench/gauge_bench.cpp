// The dial: one step of its climb (the blocks around needle and hub drawn
// again at 960 x 960 scale, the static layer under them first, and averaged
// down into the 240 x 240 picture), its floor, and the dial's creation.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/dispatcher.h"
#include "elements/analog_gauge.h"
#include "platform/fake/fake_services.h"
#include "platform/qt/image_painter.h"
#include "qt_application.h"

namespace {

using kv::platform::Image;
using kv::platform::Point;
using kv::platform::Rect;

void BM_BoxAverage(benchmark::State& state) {
    Image big(960, 960);
    for (std::size_t i = 0; i < big.pixels.size(); ++i) big.pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u);
    Image out;
    for (auto _ : state) {
        kv::boxAverage(big, 4, out);
        benchmark::DoNotOptimize(out.pixels.data());
    }
}
BENCHMARK(BM_BoxAverage)->Unit(benchmark::kMicrosecond);

// The test double's services, drawing with the Qt painter as the program does.
class QtPainted : public kv::platform::fake::FakeServices {
public:
    std::unique_ptr<kv::platform::Painter> createPainter(Image& image) override {
        return std::make_unique<kv::platform::qt::ImagePainter>(image);
    }
};

kv::platform::ControlSettings dialControl() {
    kv::platform::ControlSettings c;
    c.rect = {485, 172, 240, 240};
    c.font = {"MS Sans Serif", 10, kv::platform::Bold, 0, 1};
    return c;
}

kv::THIAnalogGauge::Settings dialSettings() {
    kv::THIAnalogGauge::Settings settings;
    settings.caption = "IQ";
    return settings;
}

// The whole step through the element: the static picture copied, the
// blocks around needle and hub drawn and averaged down, the picture shown.
template <class S>
void BM_GaugeStep(benchmark::State& state) {
    kv::bench::application();  // text needs fonts
    S services;
    auto window = services.createMainWindow({});
    kv::Dispatcher dispatcher;  // the dial's own, never started
    kv::THIAnalogGauge gauge("IqGauge", services, *window, dialControl(), dialSettings());
    gauge.join(dispatcher);
    int v = 0;
    for (auto _ : state) {
        kv::TData value = kv::TData::integer(v);
        gauge.handle(0, value, 0);  // doValue
        v = (v + 1) % 121;
    }
}
BENCHMARK(BM_GaugeStep<QtPainted>)->Name("BM_GaugeStep/QtPainter")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GaugeStep<kv::platform::fake::FakeServices>)->Name("BM_GaugeStep/TestDoublePainter")->Unit(benchmark::kMicrosecond);

// The floor of a step: the same values, but only what moves. The static
// picture is copied, needle and hub alone are drawn with the Qt painter into
// a buffer over the step's blocks (white under them) and those are averaged
// down: a step whose static layer under the needle came for free.
void BM_NeedleAndHubOnly(benchmark::State& state) {
    kv::bench::application();
    QtPainted services;
    auto window = services.createMainWindow({});
    kv::Dispatcher dispatcher;  // the dial's own, never started
    kv::THIAnalogGauge gauge("IqGauge", services, *window, dialControl(), dialSettings());
    gauge.join(dispatcher);
    std::vector<Rect> areas;
    for (int v = 0; v <= 120; ++v) {
        kv::TData value = kv::TData::integer(v);
        gauge.handle(0, value, 0);
        areas.push_back(gauge.needleArea());
    }
    const Image face = gauge.staticPicture();
    Image picture = face;
    int v = 0;
    for (auto _ : state) {
        picture.pixels = face.pixels;
        const Rect area = areas[static_cast<std::size_t>(v)];
        Image buffer(area.width, area.height, 0xFFFFFFFFu);
        {
            kv::platform::qt::ImagePainter painter(buffer);
            painter.setOrigin({area.left, area.top});
            const double a = (-160.0 + 8.0 * v / 3.0) * std::numbers::pi / 180.0;
            const Point centre{480, 480}, end{static_cast<int>(std::lround(480 + 468 * std::sin(a))),
                                              static_cast<int>(std::lround(480 - 468 * std::cos(a)))};
            painter.line(centre, end, 40, 0, kv::platform::LineCap::Round);
            painter.circle(centre, 120, 0x00F0CAA6, 40, 0);
        }
        kv::boxAverageInto(buffer, {0, 0, area.width, area.height}, 4, picture, {area.left / 4, area.top / 4});
        benchmark::DoNotOptimize(picture.pixels.data());
        v = (v + 1) % 121;
    }
}
BENCHMARK(BM_NeedleAndHubOnly)->Unit(benchmark::kMicrosecond);

// Creating the dial as the program does at start: the static layer drawn and
// the first value (0) shown.
void BM_GaugeCreate(benchmark::State& state) {
    kv::bench::application();
    QtPainted services;
    auto window = services.createMainWindow({});
    kv::Dispatcher dispatcher;  // the dials' own, never started
    for (auto _ : state) {
        kv::THIAnalogGauge gauge("IqGauge", services, *window, dialControl(), dialSettings());
        gauge.join(dispatcher);
        benchmark::DoNotOptimize(gauge.picture().pixels.data());
    }
}
BENCHMARK(BM_GaugeCreate)->Unit(benchmark::kMicrosecond);

}  // namespace
