#include "winclass/module.h"

#include <shlwapi.h>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

std::wstring modulePath()
{
    std::wstring path(UNICODE_STRING_MAX_CHARS, L'\0');
    path.resize(GetModuleFileNameW(resourceModule(), path.data(), UNICODE_STRING_MAX_CHARS));
    return path;
}

struct Manifest {
    Manifest()
    {
        const std::wstring path = modulePath();
        ACTCTXW source{};
        source.cbSize = sizeof source;
        source.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
        source.lpSource = path.c_str();
        source.lpResourceName = ISOLATIONAWARE_MANIFEST_RESOURCE_ID;
        source.hModule = resourceModule();
        context = CreateActCtxW(&source);
    }

    ~Manifest()
    {
        if (context != INVALID_HANDLE_VALUE)
            ReleaseActCtx(context);
    }

    HANDLE context;
};

} // namespace

HINSTANCE resourceModule()
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

std::wstring applicationName()
{
    std::wstring path = modulePath();
    PathRemoveExtensionW(path.data());
    return PathFindFileNameW(path.c_str());
}

std::wstring loadString(UINT id)
{
    // Asked for no characters, the system points at the resource itself, which has no terminator.
    const wchar_t* text = L"";
    const int length = LoadStringW(resourceModule(), id, reinterpret_cast<wchar_t*>(&text), 0);
    return {text, text + length};
}

HANDLE manifestContext()
{
    static const Manifest manifest;
    return manifest.context;
}

ManifestScope::ManifestScope()
    : m_active(manifestContext() != INVALID_HANDLE_VALUE && ActivateActCtx(manifestContext(), &m_cookie))
{
}

ManifestScope::~ManifestScope()
{
    if (m_active)
        DeactivateActCtx(0, m_cookie);
}
