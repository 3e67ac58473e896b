#pragma once
// The receive thread's bound on a burst, shortened for one test: at one read
// of 1024 bytes per pause the real one would take hours to fill.

#include <cstddef>

#include "link/Com.h"

class ShortBurstBound {
public:
    explicit ShortBurstBound(std::size_t bytes) { SetLongestBurst(bytes); }
    ~ShortBurstBound() { SetLongestBurst(0); }
    ShortBurstBound(const ShortBurstBound&) = delete;
    ShortBurstBound& operator=(const ShortBurstBound&) = delete;
};
