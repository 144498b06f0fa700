#pragma once

#include <cstdint>

// Counts heap allocations and frees made on the calling thread while a scope is open. The
// test binary replaces the global operator new and delete to feed it.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    int64_t allocations() const;
    int64_t frees() const;

private:
    int64_t allocationsAtStart, freesAtStart;
};
