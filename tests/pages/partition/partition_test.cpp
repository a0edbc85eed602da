/*
 * Drives the partition page for the tests and compares the card's flash with a copy taken just
 * before the page opened. A test opens the page first, which fills in the card and the copy that
 * the flash checks depend on. It then names tree nodes by function number, picks menu commands on
 * them and answers the messages that follow. Flash checks read the card itself, not the page, and
 * measure from that opening copy, so several changes in one test add up.
 */
#include "tests/pages/partition/partition_test.h"

#include <algorithm>
#include <cstring>

ui::Message deviceError(const wchar_t* text)
{
    return {text, MB_ICONHAND, L"Error"};
}

// Injected faults are not part of the fixture and would otherwise reach into the next test.
PartitionTest::~PartitionTest()
{
    lab::clearFaults();
}

// The old sheet closes before its cards are replaced, and the marker goes before the new page
// opens, because the page would otherwise start as "Reboot Pending".
void PartitionTest::openPageOn(const std::string& hardware)
{
    sheet.reset();
    lab::replaceHardware(hardware);
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, adapterServiceKey, rebootMarker);
    openPage();
}

// The flash is copied before the sheet opens, so a write made by the opening itself would also
// count as a change.
void PartitionTest::openPage()
{
    m_card = lab::privilegedAdapter();
    m_flashAtOpening = lab::readFlash(m_card);
    openSheet(m_card).showPage(partitionPageTitle);
}

ui::Texts PartitionTest::details() const
{
    return sheet->page().control<ui::Tree>(IDC_TREE_FUNCTION_INFO).outline();
}

// Function 2 on bus 3 gives "Partitioned Adapters", "Phy. Port 0 (PCI Bus 3 Device 0)", "Function
// 2 : *", where the star matches whatever device name follows. A port that is not under the
// partitioned root is taken to be under the other one, without a check that it exists there. The
// tree is read at each call, so a path follows a port that has changed roots.
ui::Path PartitionTest::pathOf(uint32_t function, uint32_t bus) const
{
    using std::to_wstring;
    const std::wstring port =
        L"Phy. Port " + to_wstring(portOf(function)) + L" (PCI Bus " + to_wstring(bus) + L" Device 0)";
    const bool partitioned = std::ranges::count(partitions().children({partitionedRoot}), port) != 0;
    return {partitioned ? partitionedRoot : unpartitionedRoot, port, L"Function " + to_wstring(function) + L" : *"};
}

void PartitionTest::choose(uint32_t function, const std::wstring& command, uint32_t bus) const
{
    partitions().openMenu(pathOf(function, bus)).choose(command);
}

void PartitionTest::refresh() const
{
    partitions().openMenu({partitionedRoot}).choose(L"Refresh");
}

// The two messages come one after the other: the question, which needs OK, and then the notice,
// which appears once the change has been written.
void PartitionTest::confirmChange() const
{
    EXPECT_EQ(sheet->answer(IDOK),
              (ui::Message{L"This change requires reboot. Proceed?", MB_ICONEXCLAMATION, L"Reboot required"}));
    EXPECT_EQ(sheet->answer(), (ui::Message{L"Please reboot the system now", MB_ICONEXCLAMATION, L"Reboot Required"}));
    EXPECT_EQ(sheet->stateText(), L"Reboot Pending");
}

lab::PciDevice PartitionTest::device(uint32_t function, uint32_t bus)
{
    for (const lab::PciDevice& found : lab::pciDevices()) {
        if (found.bus == bus && found.function == function)
            return found;
    }
    ui::fail(L"the card has no function " + std::to_wstring(function));
}

// Storage devices carry their function number as a suffix, so function 5 ends in " #5" while a
// network function has just its name. The device must be present, or the test fails in the lookup.
std::wstring PartitionTest::labelOf(uint32_t function)
{
    const lab::PciDevice found = device(function);
    const std::wstring number = std::to_wstring(function);
    const std::wstring label = L"Function " + number + L" : " + found.name;
    return found.deviceClass == lab::DeviceClass::Storage ? label + L" #" + number : label;
}

// Applies the change to a copy of the opening flash and compares every byte, so a stray write
// outside the settings is found too. Since the base is the opening copy, `change` must describe
// everything altered since then, not just the latest step. A failure names the first byte that
// differs.
testing::AssertionResult PartitionTest::flashChanges(const std::function<void(PartitionSettings&)>& change) const
{
    std::vector<uint8_t> expected = m_flashAtOpening;
    PartitionSettings settings;
    std::memcpy(&settings, &expected[lab::FlashAddress::PartitionSettings], sizeof settings);
    change(settings);
    std::memcpy(&expected[lab::FlashAddress::PartitionSettings], &settings, sizeof settings);

    const std::vector<uint8_t> actual = lab::readFlash(m_card);
    if (actual == expected)
        return testing::AssertionSuccess();
    const auto [found, wanted] = std::ranges::mismatch(actual, expected);
    return testing::AssertionFailure() << "flash byte " << found - actual.begin() << " is " << int{*found}
                                       << " instead of " << int{*wanted};
}

testing::AssertionResult PartitionTest::flashIsUntouched() const
{
    // Checked apart from the contents, because a sector that was erased and rewritten with the
    // same bytes would pass the comparison.
    if (lab::flashState(m_card).sectorsErased != 0)
        return testing::AssertionFailure() << "a sector was erased";
    return flashChanges([](PartitionSettings&) {});
}
