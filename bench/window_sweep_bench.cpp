// The clock sweep of the window animations: its 180 frames built as Qt
// regions, and one frame put on the real main window under X.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <malloc.h>
#include <memory>
#include <numbers>

#include "core/dispatcher.h"
#include "core/tdata.h"
#include "elements/main_form.h"
#include "elements/window_animation.h"
#include "platform/qt/qt_region.h"
#include "platform/qt/qt_services.h"
#include "qt_application.h"
#include "schemes/main/main_window_scheme.h"

namespace {

using kv::THIWindowAnimation;
using kv::platform::qt::QtServices;

// The main window's outer size.
constexpr int kWidth = 740;
constexpr int kHeight = 625;

// The bytes of heap in use (glibc).
std::size_t heapInUse() { return mallinfo2().uordblks; }

void BM_ClockSweepFrames(benchmark::State& state) {
    QtServices services;
    // A first build, so that the working storage kept from one build to the
    // next is already there and not counted as the frames'.
    THIWindowAnimation::clockSweep(services, kWidth, kHeight, 2);
    int rects = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t heapBefore = heapInUse();
        state.ResumeTiming();
        THIWindowAnimation::Frames frames = THIWindowAnimation::clockSweep(services, kWidth, kHeight, 2);
        benchmark::DoNotOptimize(frames.data());
        state.PauseTiming();
        bytes = heapInUse() - heapBefore;
        rects = 0;
        for (const auto& frame : frames)
            rects += static_cast<const kv::platform::qt::QtRegion&>(*frame).region().rectCount();
        frames.clear();
        state.ResumeTiming();
    }
    state.counters["frames"] = THIWindowAnimation::kSweepFrames;
    // The rectangles of all frames together, and the heap the frames hold
    // while they are all there.
    state.counters["rects"] = rects;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ClockSweepFrames)->Unit(benchmark::kMillisecond);

// A frame's QRegion, made when the frame is put on the window: the time per
// frame, over all frames of the sweep.
void BM_SweepFrameQRegion(benchmark::State& state) {
    QtServices services;
    const auto frames = THIWindowAnimation::clockSweep(services, kWidth, kHeight, 2);
    std::size_t i = 0;
    for (auto _ : state) {
        const QRegion r = static_cast<const kv::platform::qt::QtRegion&>(*frames[i]).region();
        benchmark::DoNotOptimize(r.rectCount());
        i = (i + 1) % frames.size();
    }
}
BENCHMARK(BM_SweepFrameQRegion)->Unit(benchmark::kMicrosecond);

// The floor of the frames: the 180 wedges scan-converted into regions one by
// one (clipped to the window), with nothing subtracted and nothing copied. A
// frame makes no such region: it cuts the wedge's rows straight out of the
// frame before, so it costs the same scan plus the rectangles of a frame.
void BM_SweepWedgeRegions(benchmark::State& state) {
    const int cx = kWidth / 2;
    const int cy = kHeight / 2;
    const double rho = std::sqrt(double(cx) * cx + double(cy) * cy) + 2.0;
    const auto rim = [&](int degrees) {
        const double a = degrees * std::numbers::pi / 180.0;
        return kv::platform::Point{cx + kv::roundHalfEven(rho * std::sin(a)),
                                   cy - kv::roundHalfEven(rho * std::cos(a))};
    };
    const kv::platform::Rect window{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        for (int i = 1; i < THIWindowAnimation::kSweepFrames; ++i) {
            const auto wedge = kv::platform::qt::polygonRegion({{cx, cy}, rim(2 * (i - 1)), rim(2 * i)}, window);
            benchmark::DoNotOptimize(wedge.isEmpty());
        }
    }
}
BENCHMARK(BM_SweepWedgeRegions)->Unit(benchmark::kMillisecond);

// Shapes only exist on a real window system.
bool onX(benchmark::State& state) {
    kv::bench::application();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) return true;
    state.SkipWithError("window shapes need an X display");
    return false;
}

// Processes events until the widget's window is on the screen (at most 20 s).
bool waitExposed(QWidget& widget) {
    QElapsedTimer clock;
    clock.start();
    while (!(widget.windowHandle() && widget.windowHandle()->isExposed()) && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return widget.windowHandle() && widget.windowHandle()->isExposed();
}

// One frame of the reveal on the program's main window with all its controls:
// the shape handed to the X server, then the pending events processed (the
// part the shape uncovers repainted). Frames run in the reveal's order.
void BM_SweepFrameOnMainWindow(benchmark::State& state) {
    if (!onX(state)) return;
    QApplication::setStyle(QStringLiteral("Fusion"));
    QtServices services;
    auto scheme = std::make_unique<kv::MainWindowScheme>(services);
    kv::platform::Window& window = scheme->MainForm->window();
    window.show();
    if (!waitExposed(*static_cast<kv::platform::qt::QtWindow&>(window).widget())) {
        state.SkipWithError("the main window did not come up");
        return;
    }
    const kv::platform::Rect outer = window.outerRect();
    const auto frames = THIWindowAnimation::clockSweep(services, outer.width, outer.height, 2);
    const int last = static_cast<int>(frames.size()) - 1;
    int i = last;
    for (auto _ : state) {
        window.setShape(frames[static_cast<std::size_t>(i)].get());
        services.processEvents();
        i = i == 0 ? last : i - 1;
    }
    window.setShape(nullptr);
    window.hide();
    scheme.reset();
}
BENCHMARK(BM_SweepFrameOnMainWindow)->Unit(benchmark::kMicrosecond);

// The floor: the same frames on a bare window of the same size and frame,
// without menu or controls.
void BM_SweepFrameOnBareWindow(benchmark::State& state) {
    if (!onX(state)) return;
    QtServices services;
    kv::platform::WindowSettings settings;
    settings.rect = {20, 105, kWidth, kHeight};
    settings.sizeable = false;
    const auto window = services.createMainWindow(settings);
    window->show();
    if (!waitExposed(*static_cast<kv::platform::qt::QtWindow&>(*window).widget())) {
        state.SkipWithError("the window did not come up");
        return;
    }
    const kv::platform::Rect outer = window->outerRect();
    const auto frames = THIWindowAnimation::clockSweep(services, outer.width, outer.height, 2);
    const int last = static_cast<int>(frames.size()) - 1;
    int i = last;
    for (auto _ : state) {
        window->setShape(frames[static_cast<std::size_t>(i)].get());
        services.processEvents();
        i = i == 0 ? last : i - 1;
    }
    window->setShape(nullptr);
    window->hide();
}
BENCHMARK(BM_SweepFrameOnBareWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
