/*
 * Publishes named devices to user mode and routes their control requests to C++ handlers.
 * serveDevices installs the dispatch routines and must run before the first KernelDevice is
 * constructed. The extension of each device object points to its endpoint, where onControl finds
 * the handler and the one ioctl code that it accepts. Constructor and destructor change the
 * endpoints under the same mutex under which onControl reads them.
 */
#include "lab/machine/kernel_device.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include <ntddk.h>

namespace lab {
namespace {

/// A device object is never deleted, so no request can race with that. Only its link and its handler come and go.
struct Endpoint {
    DEVICE_OBJECT* device = nullptr;
    uint32_t ioctl = 0;
    KernelDevice::Handler handler;
};

DRIVER_OBJECT* owner;
std::mutex endpointsMutex;
// Device extensions point at the values, which a std::map does not move when others are added.
// Entries are not erased.
std::map<std::wstring, Endpoint> endpoints;

// The counted string points into m_path, so it is valid only while this object lives.
class ObjectName {
public:
    ObjectName(const wchar_t* directory, const std::wstring& name) : m_path(directory + name)
    {
        RtlInitUnicodeString(&m_counted, m_path.c_str());
    }
    UNICODE_STRING* get() { return &m_counted; }

private:
    std::wstring m_path;
    UNICODE_STRING m_counted;
};

ObjectName linkName(const std::wstring& name)
{
    return {L"\\DosDevices\\", name};
}

Endpoint*& endpointOf(DEVICE_OBJECT& device)
{
    return *static_cast<Endpoint**>(device.DeviceExtension);
}

// Returns its own parameter, because the IRP must not be touched once IoCompleteRequest has it.
NTSTATUS complete(IRP* irp, NTSTATUS status, size_t length = 0)
{
    irp->IoStatus.Status = status;
    irp->IoStatus.Information = length;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return status;
}

NTSTATUS NTAPI onOpenOrClose(DEVICE_OBJECT*, IRP* irp)
{
    return complete(irp, STATUS_SUCCESS);
}

NTSTATUS NTAPI onControl(DEVICE_OBJECT* device, IRP* irp)
{
    // The handler runs from a copy and without the lock, so it may itself create or destroy
    // another KernelDevice without a deadlock.
    std::unique_lock lock(endpointsMutex);
    const Endpoint endpoint = *endpointOf(*device);
    lock.unlock();

    const auto& parameters = IoGetCurrentIrpStackLocation(irp)->Parameters.DeviceIoControl;
    if (!endpoint.handler)
        return complete(irp, STATUS_DEVICE_REMOVED);
    if (parameters.IoControlCode != endpoint.ioctl)
        return complete(irp, STATUS_INVALID_DEVICE_REQUEST);

    auto* const input = static_cast<uint8_t*>(irp->AssociatedIrp.SystemBuffer);
    auto* output = input;
    if (METHOD_FROM_CTL_CODE(endpoint.ioctl) != METHOD_BUFFERED && irp->MdlAddress)
        output = static_cast<uint8_t*>(MmGetSystemAddressForMdlSafe(irp->MdlAddress, NormalPagePriority));
    // A handler's exception must not leave the dispatch routine, so it becomes a failed request.
    try {
        return complete(
            irp, STATUS_SUCCESS,
            endpoint.handler({input, parameters.InputBufferLength}, {output, parameters.OutputBufferLength}));
    } catch (const std::exception&) {
        return complete(irp, STATUS_UNSUCCESSFUL);
    }
}

} // namespace

void serveDevices(DRIVER_OBJECT& driver)
{
    owner = &driver;
    for (const int function : {IRP_MJ_CREATE, IRP_MJ_CLEANUP, IRP_MJ_CLOSE})
        driver.MajorFunction[function] = onOpenOrClose;
    driver.MajorFunction[IRP_MJ_DEVICE_CONTROL] = onControl;
}

KernelDevice::KernelDevice(std::wstring name, uint32_t ioctl, Handler handler) : m_name(std::move(name))
{
    const std::lock_guard lock(endpointsMutex);
    Endpoint& endpoint = endpoints[m_name];
    ObjectName deviceName(L"\\Device\\", m_name);
    // A name that was used before still has its device object, which then just gets a new link and
    // handler.
    if (!endpoint.device && !NT_SUCCESS(IoCreateDevice(owner, sizeof(void*), deviceName.get(), FILE_DEVICE_UNKNOWN, 0,
                                                       FALSE, &endpoint.device)))
        throw std::runtime_error("cannot create a device");
    endpointOf(*endpoint.device) = &endpoint;
    if (!NT_SUCCESS(IoCreateSymbolicLink(linkName(m_name).get(), deviceName.get())))
        throw std::runtime_error("cannot publish a device");
    endpoint.ioctl = ioctl;
    endpoint.handler = std::move(handler);
}

KernelDevice::~KernelDevice()
{
    const std::lock_guard lock(endpointsMutex);
    IoDeleteSymbolicLink(linkName(m_name).get());
    endpoints[m_name].handler = nullptr;
}

} // namespace lab
