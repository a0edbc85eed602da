// IUnknown and the class factory, for the lab's COM stand-ins.
#pragma once

#include "win32/com_ptr.h"

#include <atomic>

namespace lab {

/// An interface with its id, which the compiler does not know for every interface.
template <typename Interface, const IID& Id>
struct Face : Interface {
    void* as(REFIID id) { return id == Id || id == IID_IUnknown ? static_cast<Interface*>(this) : nullptr; }
};

/// An object with the given Faces. It starts with one reference, its maker's.
template <typename... Faces>
class ComObject : public Faces... {
public:
    virtual ~ComObject() = default;

    STDMETHODIMP QueryInterface(REFIID id, void** object) override
    {
        if (!(((*object = Faces::as(id)) != nullptr) || ...))
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }

    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<ULONG> m_references = 1;
};

/// Makes an object and hands out one of its interfaces.
template <typename Object>
HRESULT createObject(REFIID id, void** result)
{
    auto* object = new Object;
    const HRESULT answer = object->QueryInterface(id, result);
    object->Release();
    return answer;
}

template <HRESULT (*Create)(REFIID, void**)>
class ClassFactory : public ComObject<Face<IClassFactory, IID_IClassFactory>> {
public:
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID id, void** object) override
    {
        *object = nullptr;
        return outer ? CLASS_E_NOAGGREGATION : Create(id, object);
    }

    /// The stand-in libraries never ask to be unloaded.
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

} // namespace lab
