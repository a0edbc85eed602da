#pragma once

#include "lab/adapter/card.h"
#include "lab/machine/hardware_file.h"
#include "win32/unique_resource.h"

#include <windows.h>

#include <mutex>

namespace lab {

/// A card in its slot, powered on. A converged card's flash is a file of the machine, mapped into memory.
class InstalledCard {
public:
    explicit InstalledCard(const CardDescription& description);

    /// The functions that are on, as they are before anything happens to them.
    std::vector<PciDevice> devices() const;

    /// Calls `action` with the card, which nobody else uses meanwhile.
    template <typename Action>
    auto use(Action action)
    {
        const std::lock_guard lock(m_mutex);
        return action(m_card);
    }

private:
    using FlashView = UniqueResource<void*, UnmapViewOfFile>;

    static FlashView mapFlash(const CardDescription& description);
    PciDevice describe(uint32_t function) const;

    const CardDescription m_description;
    const FlashView m_flash;
    std::mutex m_mutex;
    Card m_card;
};

} // namespace lab
