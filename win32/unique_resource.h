#pragma once

#include <utility>

/// Owns a Windows resource that the function Release frees. Zero stands for no resource.
template <typename Resource, auto Release>
class UniqueResource {
public:
    UniqueResource() = default;
    explicit UniqueResource(Resource resource) : m_resource(resource) {}
    UniqueResource(UniqueResource&& other) noexcept : m_resource(other.release()) {}
    ~UniqueResource() { reset(); }

    UniqueResource& operator=(UniqueResource&& other) noexcept
    {
        reset(other.release());
        return *this;
    }

    explicit operator bool() const { return m_resource != Resource{}; }
    Resource get() const { return m_resource; }

    /// Frees what is held, and gives the place where a call stores a new resource.
    Resource* put()
    {
        reset();
        return &m_resource;
    }

    /// Hands the resource over to the caller.
    Resource release() { return std::exchange(m_resource, Resource{}); }

    void reset(Resource resource = {})
    {
        if (const Resource old = std::exchange(m_resource, resource))
            Release(old);
    }

private:
    Resource m_resource{};
};
