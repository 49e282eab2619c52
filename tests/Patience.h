// How long a test waits for what it needs to see. Every wait has one generous limit, which
// only a failing test ever reaches; QM_TEST_PATIENCE (a positive number, 1 when unset)
// stretches every limit for slow builds and loaded machines, and the sanitizer preset sets it
// higher. Plain C++, so GoogleTest programs without Qt use it too.
#pragma once

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace qm::test {

// The factor QM_TEST_PATIENCE gives, read once; a value that is no positive number is named
// on stderr and the factor stays 1.
inline double Patience() {
    static const double factor = [] {
        const char* text = std::getenv("QM_TEST_PATIENCE");
        if (!text || !*text) return 1.0;
        double value = 0;
        const char* end = text + std::strlen(text);
        const auto [stop, error] = std::from_chars(text, end, value);
        if (error != std::errc() || stop != end || !(value > 0)) {
            std::fprintf(stderr, "QM_TEST_PATIENCE=\"%s\" is no positive number; waiting with factor 1\n",
                         text);
            return 1.0;
        }
        return std::min(value, 100.0);
    }();
    return factor;
}

// A limit of `ms` milliseconds on a machine of ordinary speed, stretched by the factor.
inline int PatientMs(int ms) {
    return static_cast<int>(ms * Patience());
}

// The limit of a wait for a window, a signal, a file or a child process: minutes, since a
// passing test never waits for it and a loaded machine is slow, never wrong.
inline constexpr int kWaitLimitMs = 3 * 60 * 1000;

inline int WaitLimitMs() {
    return PatientMs(kWaitLimitMs);
}

// Checks `done` every `step` until it holds or the wait limit has passed; whether it held.
// For waits outside an event loop (a child process's file, a process's end); Qt tests wait
// with QTest::qWaitFor and the QTRY macros instead, which let events run.
template <class Predicate>
bool WaitUntil(Predicate done, std::chrono::milliseconds step = std::chrono::milliseconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitLimitMs());
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

} // namespace qm::test
