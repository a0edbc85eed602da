#pragma once

#include <utility>

/// A counted reference to a record, for which addReference(T&) and dropReference(T&) must exist.
template <typename T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* record) : m_record(record)
    {
        if (record)
            addReference(*record);
    }
    Ref(Ref&& other) noexcept : m_record(std::exchange(other.m_record, nullptr)) {}
    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_record, other.m_record);
        return *this;
    }
    ~Ref()
    {
        if (m_record)
            dropReference(*m_record);
    }

    /// Takes over a reference that is already counted: a new record's, or one that NDIS hands back as a context.
    static Ref adopt(T* record)
    {
        Ref ref;
        ref.m_record = record;
        return ref;
    }

    T* get() const { return m_record; }
    T& operator*() const { return *m_record; }
    T* operator->() const { return m_record; }
    explicit operator bool() const { return m_record != nullptr; }

private:
    T* m_record = nullptr;
};
