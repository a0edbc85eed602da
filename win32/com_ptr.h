#pragma once

#include "win32/unique_resource.h"

#include <objbase.h>

inline void releaseInterface(IUnknown* object)
{
    object->Release();
}

/// Owns one reference to a COM object. Constructing it from a pointer takes over the caller's reference.
template <typename Interface>
class ComPtr : public UniqueResource<Interface*, releaseInterface> {
public:
    using UniqueResource<Interface*, releaseInterface>::UniqueResource;

    /// Takes a reference of its own.
    static ComPtr share(Interface* object)
    {
        if (object)
            object->AddRef();
        return ComPtr(object);
    }

    Interface* operator->() const { return this->get(); }
    void** putVoid() { return reinterpret_cast<void**>(this->put()); }

    HRESULT create(REFCLSID classId, REFIID interfaceId, DWORD context = CLSCTX_INPROC_SERVER)
    {
        return CoCreateInstance(classId, nullptr, context, interfaceId, putVoid());
    }
};
