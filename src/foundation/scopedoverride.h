#pragma once
// A test seam that puts a replacement in place for as long as the scope
// object lives and restores what was there before when it ends, so no test
// has to remember to undo it by hand. Scopes nest.
#include <utility>

template <typename T>
class ScopedOverride {
public:
    ScopedOverride(T &slot, T replacement) : m_slot(slot), m_previous(std::move(slot))
    {
        m_slot = std::move(replacement);
    }
    ~ScopedOverride() { m_slot = std::move(m_previous); }
    ScopedOverride(const ScopedOverride &) = delete;
    ScopedOverride &operator=(const ScopedOverride &) = delete;

private:
    T &m_slot;
    T m_previous;
};
