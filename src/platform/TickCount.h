#pragma once

#include <QtGlobal>

#include <chrono>

// A monotonic millisecond clock truncated to 32 bits, as identifiers and throttles use it.
inline quint32 GetTickCount32()
{
    using namespace std::chrono;
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
