/*
 * Replaces the global operator new and delete so that an open AllocationCounter can see heap
 * traffic on its own thread. All forms end in allocate, allocateAligned or release, which raise
 * running totals while counting is on. A counter notes the totals when it opens and reports the
 * difference.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
    // Per thread, so other threads' allocations do not disturb a measurement.
    thread_local bool counting = false;
    thread_local int64_t allocationCount = 0;
    thread_local int64_t freeCount = 0;

    void* allocate (std::size_t size)
    {
        if (counting)
            ++allocationCount;

        // malloc may return null for size 0, which would look like a failure.
        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        if (counting)
            ++allocationCount;

        const auto align = static_cast<std::size_t> (alignment);
        // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 128.
        const auto rounded = (size + align - 1) / align * align;

        if (auto* p = std::aligned_alloc (align, rounded == 0 ? align : rounded))
            return p;

        throw std::bad_alloc();
    }

    void release (void* p) noexcept
    {
        if (p != nullptr && counting)
            ++freeCount;

        // free accepts memory from both malloc and aligned_alloc.
        std::free (p);
    }
}

AllocationCounter::AllocationCounter()
    : allocationsAtStart (allocationCount), freesAtStart (freeCount)
{
    counting = true;
}

AllocationCounter::~AllocationCounter()
{
    // Turns counting off for the whole thread, so open one scope at a time.
    counting = false;
}

int64_t AllocationCounter::allocations() const { return allocationCount - allocationsAtStart; }
int64_t AllocationCounter::frees() const { return freeCount - freesAtStart; }

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms must report failure as null.
    try { return allocate (size); } catch (...) { return nullptr; }
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}

void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
