// GoogleTest repeats every failure to the debugger, which takes a Windows exception. Under qemu-user that brings down a
// 32-bit process with several threads, and one failing test would hide the results of all the later ones.
#include "lab/loaded_image.h"

namespace {

void WINAPI discard(const char*) {}

[[maybe_unused]] const auto original = lab::patchImport(GetModuleHandleW(nullptr), "OutputDebugStringA", discard);

} // namespace
