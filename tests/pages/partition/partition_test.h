#pragma once

#include "common/partition_settings.h"
#include "tests/pages/harness/page_test.h"
#include "tkvtmfc/partition/resource.h"

inline constexpr wchar_t partitionPageTitle[] = L"NIC Partition Management";
inline constexpr wchar_t partitionedRoot[] = L"Partitioned Adapters";
inline constexpr wchar_t unpartitionedRoot[] = L"Unpartitioned Adapters";

/// A card on bus 3 whose port 0 is partitioned (functions 0 and 2) and whose port 1 is not. Lines may follow.
inline constexpr char factoryCard[] = "card converged bus=3\n";

inline constexpr wchar_t adapterServiceKey[] = L"SYSTEM\\CurrentControlSet\\Services\\TKNDNIC";
inline constexpr wchar_t rebootMarker[] = L"npar_reboot_req";

ui::Message deviceError(const wchar_t* text);

/// The partition page on a machine whose first card is on bus 3.
class PartitionTest : public PageTest {
protected:
    ~PartitionTest() override;

    /// Gives the machine new cards, forgets any pending reboot, and opens the page.
    void openPageOn(const std::string& hardware = factoryCard);
    /// With the hardware as it is. Remembers the first card's flash for flashChanges.
    void openPage();

    ui::Tree partitions() const { return sheet->page().control<ui::Tree>(IDC_TREE_PARTITIONS); }
    ui::Texts details() const;
    /// The way to a function's node, under whichever root its port is.
    ui::Path pathOf(uint32_t function, uint32_t bus = firstBus) const;
    void choose(uint32_t function, const std::wstring& command, uint32_t bus = firstBus) const;
    void refresh() const;
    /// Agrees to a change of personality, and expects it to be made.
    void confirmChange() const;

    /// A function that is present.
    static lab::PciDevice device(uint32_t function, uint32_t bus = firstBus);
    static GUID adapter(uint32_t function, uint32_t bus = firstBus) { return device(function, bus).guid; }
    static std::wstring labelOf(uint32_t function);

    /// Succeeds when the whole flash is as it was when the page opened, except for what `change` does to the settings.
    testing::AssertionResult flashChanges(const std::function<void(PartitionSettings&)>& change) const;
    testing::AssertionResult flashIsUntouched() const;

    static constexpr uint32_t firstBus = 3;

private:
    GUID m_card{};
    std::vector<uint8_t> m_flashAtOpening;
};
