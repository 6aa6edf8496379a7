#pragma once
// The start-up trace of a Qt program (KVARNET_TRACE_STARTUP=1, see
// traceStartup): "application" when this is called, right after the
// application object is made, and "first-frame" once the first expose of a
// window has been handled, that is, once its first picture went to the
// window system. The empty window of the benchmarks traces itself the same way.

namespace kv::platform::qt {

// Call right after the QApplication exists; without the variable it does nothing.
void installStartupTrace();

}  // namespace kv::platform::qt
