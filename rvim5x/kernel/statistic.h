#pragma once

/// A counter that is only reported. Processors that count at the same moment may lose a count; in return,
/// counting takes no bus lock. A 32-bit processor does need one for 64 bits, as the FPU is not the driver's to use.
template <typename T>
class Statistic {
public:
    operator T() const
    {
        if constexpr (fitsRegister())
            return __atomic_load_n(&m_value, __ATOMIC_RELAXED);
        else
            return __sync_val_compare_and_swap(&m_value, 0, 0);
    }

    void add(T amount = 1)
    {
        if constexpr (fitsRegister())
            __atomic_store_n(&m_value, *this + amount, __ATOMIC_RELAXED);
        else
            __sync_fetch_and_add(&m_value, amount);
    }

private:
    static constexpr bool fitsRegister() { return sizeof(T) <= sizeof(void*); }

    mutable T m_value = 0;
};
