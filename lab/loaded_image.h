// Reads and patches the tables of a loaded Windows module.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <utility>

namespace lab {

template <typename Type>
Type* inImage(HMODULE module, size_t offset)
{
    return reinterpret_cast<Type*>(reinterpret_cast<BYTE*>(module) + offset);
}

inline const IMAGE_OPTIONAL_HEADER& headerOf(HMODULE module)
{
    return inImage<IMAGE_NT_HEADERS>(module, inImage<IMAGE_DOS_HEADER>(module, 0)->e_lfanew)->OptionalHeader;
}

template <typename Type>
const Type* imageDirectory(HMODULE module, int entry)
{
    return inImage<Type>(module, headerOf(module).DataDirectory[entry].VirtualAddress);
}

/// Null when the module imports nothing of that name.
inline void** importSlot(HMODULE module, const char* name)
{
    const auto* library = imageDirectory<IMAGE_IMPORT_DESCRIPTOR>(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
    for (; library->Name; ++library) {
        void** slot = inImage<void*>(module, library->FirstThunk);
        for (const auto* entry = inImage<ULONG_PTR>(module, library->OriginalFirstThunk); *entry; ++entry, ++slot) {
            if (!IMAGE_SNAP_BY_ORDINAL(*entry) &&
                std::strcmp(inImage<char>(module, *entry + offsetof(IMAGE_IMPORT_BY_NAME, Name)), name) == 0)
                return slot;
        }
    }
    return nullptr;
}

/// Points the module's import of a function at another, until it is unloaded. Answers the function that it pointed at,
/// or null when the module does not import it.
template <typename Function>
Function* patchImport(HMODULE module, const char* name, Function* replacement)
{
    void** slot = importSlot(module, name);
    DWORD protection = 0;
    if (!slot || !VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &protection))
        return nullptr;
    void* original = std::exchange(*slot, reinterpret_cast<void*>(replacement));
    VirtualProtect(slot, sizeof(void*), protection, &protection);
    return reinterpret_cast<Function*>(original);
}

} // namespace lab
