// The probe is a named block of shared memory, so it reaches processes of either width and ends with its owner.
#include "lab/netcfg/call_probe.h"

#include "lab/netcfg/probed_call.h"
#include "win32/fixed_text.h"

#include <netcfgx.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <span>
#include <stdexcept>

namespace lab {
namespace {

constexpr wchar_t memoryName[] = L"Global\\LabCallProbe";

using CallName = char[32];

struct Fault {
    CallName call;
    uint32_t nth;
    HRESULT result;
    bool doesItsWork;
    std::atomic<uint32_t> seen;
};

struct ProbeMemory {
    std::atomic<uint32_t> faultCount;
    Fault faults[32];
    std::atomic<uint32_t> callCount;
    CallName calls[100'000]; ///< Later calls are only counted.
};

using View = UniqueResource<void*, UnmapViewOfFile>;

ProbeMemory& memoryOf(const View& view)
{
    return *static_cast<ProbeMemory*>(view.get());
}

View mapWhole(const Handle& mapping)
{
    return View(mapping ? MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, 0) : nullptr);
}

void addFault(ProbeMemory& memory, const std::string& call, unsigned nth, HRESULT result, bool doesItsWork)
{
    if (memory.faultCount == std::size(memory.faults))
        throw std::length_error("the call probe holds no more faults");
    Fault& fault = memory.faults[memory.faultCount];
    copyText(fault.call, call);
    fault.nth = nth;
    fault.result = result;
    fault.doesItsWork = doesItsWork;
    fault.seen = 0;
    ++memory.faultCount;
}

/// Notes the call, and answers the latest fault that is due for it.
const Fault* noteCall(ProbeMemory& memory, std::string_view call)
{
    if (const uint32_t index = memory.callCount++; index < std::size(memory.calls))
        copyText(memory.calls[index], call);

    const Fault* due = nullptr;
    for (Fault& fault : std::span(memory.faults, memory.faultCount)) {
        if (textOf(fault.call) == call && (fault.nth == CallProbe::everyCall || ++fault.seen == fault.nth))
            due = &fault;
    }
    return due;
}

} // namespace

CallProbe::CallProbe()
    : m_mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(ProbeMemory), memoryName)),
      m_view(mapWhole(m_mapping))
{
    if (!m_view)
        throw std::runtime_error("cannot create the call probe");
    reset();
}

void CallProbe::answer(const std::string& call, HRESULT result, unsigned nth)
{
    addFault(memoryOf(m_view), call, nth, result, false);
}

void CallProbe::askForReboot(const std::string& call, unsigned nth)
{
    addFault(memoryOf(m_view), call, nth, NETCFG_S_REBOOT, true);
}

std::vector<std::string> CallProbe::calls() const
{
    const ProbeMemory& memory = memoryOf(m_view);
    const size_t count = memory.callCount;
    if (count > std::size(memory.calls))
        throw std::length_error("more calls were made than the call probe holds");
    return {memory.calls, memory.calls + count};
}

size_t CallProbe::count(const std::string& call) const
{
    return std::ranges::count(calls(), call);
}

void CallProbe::reset()
{
    memoryOf(m_view).faultCount = 0;
    memoryOf(m_view).callCount = 0;
}

HRESULT probedCall(const char* call, const std::function<HRESULT()>& work)
try {
    const View view = mapWhole(Handle(OpenFileMappingW(FILE_MAP_WRITE, FALSE, memoryName)));
    const Fault* fault = view ? noteCall(memoryOf(view), call) : nullptr;
    if (fault && !fault->doesItsWork)
        return fault->result;
    const HRESULT result = work();
    return fault && result == S_OK ? fault->result : result;
} catch (const std::exception& error) {
    std::fprintf(stderr, "lab: %s: %s\n", call, error.what());
    return E_UNEXPECTED;
}

} // namespace lab
