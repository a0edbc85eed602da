// The devices that the lab machine shows to user mode. Wine hands all their requests to one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

struct _DRIVER_OBJECT;

namespace lab {

/// Makes this driver the owner of every KernelDevice.
void serveDevices(_DRIVER_OBJECT& driver);

/// Can be opened as "\\.\NAME" for as long as it lives. Handles that outlast it fail their requests.
class KernelDevice {
public:
    /// Returns the length of its answer, or throws to fail the request. With a buffered ioctl, input and output are the
    /// same memory.
    using Handler = std::function<size_t(std::span<const uint8_t> input, std::span<uint8_t> output)>;

    KernelDevice(std::wstring name, uint32_t ioctl, Handler handler);
    KernelDevice(const KernelDevice&) = delete;
    ~KernelDevice();

private:
    std::wstring m_name;
};

} // namespace lab
