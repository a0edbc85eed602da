// The commands to an adapter's own driver, and its flash.

#include "common/partition_settings.h"
#include "lab/adapter/card.h"
#include "lab/adapter/flash_image.h"
#include "lab/loaded_image.h"
#include "tests/api/api_test.h"
#include "tkvtapi/flash_layout.h"
#include "tkvtapi/registers.h"

#include <bit>
#include <cstring>
#include <numeric>

namespace {

using Bytes = std::vector<uint8_t>;

// The bytes count up from 1 and wrap after 255, so a lost or shifted byte shows in a comparison.
Bytes newSettings()
{
    Bytes settings(sizeof(PartitionSettings));
    std::iota(settings.begin(), settings.end(), 1);
    return settings;
}

// Takes the flash by value and so builds an expected image without touching the caller's. The
// settings must fit behind start.
Bytes withSettings(Bytes flash, uint32_t start, const Bytes& settings)
{
    std::ranges::copy(settings, flash.begin() + start);
    return flash;
}

// Works on the flash of the lab machine's card, which outlives the test. The image read at
// construction is therefore written back at the end.
class Card : public ApiTest {
protected:
    void TearDown() override
    {
        // Looked at before the factory image is written, so that it tells of the library's calls
        // and not of the clean-up.
        EXPECT_FALSE(lab::flashState(partition).semaphoreHeld);
        lab::writeFlash(partition, 0, factory);
        ApiTest::TearDown();
    }

    template <typename Value>
    void overwrite(uint32_t address, Value value)
    {
        // The type of the value decides how many bytes change: 0xCu writes four.
        lab::writeFlash(partition, address, std::bit_cast<std::array<uint8_t, sizeof value>>(value));
    }

    // Read while the fixture is being constructed, before a test body can have changed anything.
    const Bytes factory = lab::readFlash(partition);
};

// Being privileged has a result code of its own. Success therefore means that the adapter is not,
// and an unknown GUID gets the same answer.
TEST_F(Card, OnlyOneFunctionIsPrivileged)
{
    EXPECT_EQ(tkvt_is_adapter_privileged(&partition), AdapterIsPrivileged);
    EXPECT_EQ(tkvt_is_adapter_privileged(&cna), Success);
    EXPECT_EQ(tkvt_is_adapter_privileged(&unknownGuid), Success);
}

TEST_F(Card, BandwidthIsSetForNetworkFunctionsOnly)
{
    tkvt_npar_cfg_t config{};
    require(tkvt_set_npar_config(&partition, 2, 25, 75));
    require(tkvt_get_npar_config(&partition, &config));
    EXPECT_EQ(config.functionMask, 0x111u);
    EXPECT_EQ(config.functions[2].function, 2u);
    EXPECT_EQ(config.functions[2].minBandwidth, 25u);
    EXPECT_EQ(config.functions[0].maxBandwidth, 100u);
    tkvt_pci_cfg_t functions{};
    require(tkvt_query_pci_config(&partition, &functions));
    EXPECT_EQ(functions.functions[2].maxBandwidth, 75u);
    EXPECT_EQ(functions.functions[6].type, PciFunctionType::Fcoe);

    // The card answers one more command, and none of these may use it up.
    lab::failCommand(partition, Command::PartitionBandwidth, 1);
    // The large number is there for arithmetic in 32 bits: 0x40000000 times 4 wraps to 0, and
    // would then pass for function 0.
    for (const uint32_t function : {3u, 4u, 8u, 10u, 0x40000000u})
        EXPECT_EQ(tkvt_set_npar_config(&partition, function, 10, 100), OidQueryFailed) << function;
    // Uses up the one answer that is left, which proves that the five refusals above sent no such
    // command. The same query and a set that worked before then both fail.
    EXPECT_EQ(tkvt_get_npar_config(&partition, &config), Success);
    EXPECT_EQ(tkvt_get_npar_config(&partition, &config), OidQueryFailed);
    EXPECT_EQ(tkvt_set_npar_config(&partition, 2, 10, 100), OidQueryFailed);
    lab::failCommand(partition, Command::PciFunctions);
    EXPECT_EQ(tkvt_query_pci_config(&partition, &functions), OidQueryFailed);
}

TEST_F(Card, EachCounterLandsInItsPlace)
{
    using Counters = std::array<uint64_t, 20>;
    // The record goes in with 99 in its first counter, so a call that leaves it untouched is
    // noticed.
    const auto counters = [](const GUID& adapter, uint32_t mask, tkvt_result_t expected) {
        auto stats = std::bit_cast<EswitchStats>(Counters{99});
        EXPECT_EQ(tkvt_get_eswitch_stats(&adapter, mask, &stats), expected);
        return std::bit_cast<Counters>(stats);
    };
    // The lower 32 bits are all zero, so a counter cut to 32 bits would come out as 0.
    constexpr uint64_t huge = 1ull << 40;
    lab::setTrickle(false);
    // Apart from the huge one, each value is the index at which it is expected: the 4 given second
    // must land at index 4. Two counters that change places are thus both noticed.
    lab::setCounters(siblingPartition, {huge, 4, {}, 1, 2, 3, 5, 6, 9}, {10, 14, {}, 11, 12, 13, 15, 16, 17},
                     {{}, 18, {}, 19, {}, 7, {}, 8, {}});
    Counters expected{huge, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    EXPECT_EQ(counters(siblingPartition, 0xF0F, Success), expected);
    // These four come from the third group of counters, which the mask 0x700 leaves out.
    expected[7] = expected[8] = expected[18] = expected[19] = 0;
    EXPECT_EQ(counters(siblingPartition, 0x700, Success), expected);
    lab::failCommand(siblingPartition, Command::SwitchCounters);
    // Losing the switch counters is reported, but the other counters are still delivered.
    EXPECT_EQ(counters(siblingPartition, 0xF00, SwitchStatisticsFailed), expected);
    lab::failCommand(siblingPartition, Command::PortStatistics);
    // Here nothing is delivered, and even the 99 that went in has been cleared.
    EXPECT_EQ(counters(siblingPartition, 0xF00, OidQueryFailed), Counters{});
    EXPECT_EQ(counters(GUID{}, 0xF, Success), Counters{});
    lab::setTrickle(true);
}

TEST_F(Card, PartitioningNeedsTheDriverTheFirmwareAndTheFeature)
{
    uint32_t major = 0, minor = 0, third = 0, mask = 0;
    require(tkvt_get_driver_version(&partition, &major, &minor, &third));
    EXPECT_THAT((std::array{major, minor, third}), testing::ElementsAre(4, 7, 12));
    require(tkvt_get_driver_version(&older, &major, &minor, &third));
    // The version call succeeds for the older driver too, so callers have to look at the number as
    // well as the result.
    EXPECT_EQ(major, 0u);
    EXPECT_EQ(tkvt_get_feature_mask(&older, &mask), NparNotSupported);
    EXPECT_EQ(tkvt_is_npar_supported(&partition), Success);

    // The mask can be read back as written, yet partitioning is refused: a readable mask is not
    // enough, the feature has to be in it.
    overwrite(lab::FlashAddress::FeatureMask, 0xCu);
    require(tkvt_get_feature_mask(&partition, &mask));
    EXPECT_EQ(mask, 0xCu);
    EXPECT_EQ(tkvt_is_npar_supported(&partition), NparNotSupported);
    overwrite(lab::FlashAddress::FirmwareMode, 0x80000001u);
    EXPECT_EQ(tkvt_get_feature_mask(&partition, &mask), NparNotSupported);
    // The flash still holds 0xC, but under this firmware mode the caller is given noFeatureMask
    // instead.
    EXPECT_EQ(mask, noFeatureMask);
    overwrite(lab::FlashAddress::FeatureMask, noFeatureMask);
    // With the firmware mode still changed, an empty mask in the flash alters the error of this
    // call, but not the answer of the next one.
    EXPECT_EQ(tkvt_get_feature_mask(&partition, &mask), OpenDeviceFailed);
    EXPECT_EQ(tkvt_is_npar_supported(&partition), NparNotSupported);
}

// The two flash calls and the version call name the failed open, while the other four report a
// failed query. Callers see this difference, so it is fixed here.
TEST_F(Card, ADeviceThatDoesNotOpenIsAFailure)
{
    uint32_t word = 0;
    tkvt_pci_cfg_t functions{};
    tkvt_npar_cfg_t bandwidth{};
    EswitchStats stats{};
    EXPECT_EQ(tkvt_read_npar_flash(&unknownGuid, sizeof word, &word), OpenDeviceFailed);
    EXPECT_EQ(tkvt_write_npar_flash(&unknownGuid, sizeof word, &word), OpenDeviceFailed);
    EXPECT_EQ(tkvt_get_driver_version(&unknownGuid, &word, &word, &word), OpenDeviceFailed);
    EXPECT_EQ(tkvt_query_pci_config(&unknownGuid, &functions), OidQueryFailed);
    EXPECT_EQ(tkvt_get_npar_config(&unknownGuid, &bandwidth), OidQueryFailed);
    EXPECT_EQ(tkvt_set_npar_config(&unknownGuid, 0, 10, 100), OidQueryFailed);
    EXPECT_EQ(tkvt_get_eswitch_stats(&unknownGuid, 0xF, &stats), OidQueryFailed);
}

TEST_F(Card, NewSettingsReachItsFlashAndAreReadBack)
{
    const Bytes settings = newSettings();
    require(tkvt_write_npar_flash(&partition, settings.size(), settings.data()));
    // The whole flash is compared, so a byte changed outside the settings fails the test as well.
    EXPECT_TRUE(lab::readFlash(partition) == withSettings(factory, lab::FlashAddress::PartitionSettings, settings));

    Bytes read(settings.size());
    require(tkvt_read_npar_flash(&partition, read.size(), read.data()));
    EXPECT_EQ(read, settings);
}

/// A card of the same model that answers in this process: a sector takes 16,384 requests, and a taken semaphore
/// 200,001, which is too many to send through Wine for every case. It also lets a test spoil the answers.
class LocalCard : public ApiTest {
protected:
    // Places in the flash that the tests damage. The region of the partition settings is the
    // table's second entry.
    static constexpr uint32_t tableLength = flashLayoutAddress + offsetof(FlashLayoutHeader, length);
    static constexpr uint32_t settingsEntry = flashLayoutAddress + offsetof(FlashLayoutTable, entries[1]);
    static constexpr uint32_t regionSize = settingsEntry + offsetof(FlashLayoutEntry, size);
    static constexpr uint32_t regionStart = settingsEntry + offsetof(FlashLayoutEntry, start);

    void SetUp() override
    {
        // The replacement function gets no context argument and finds the fixture through this
        // pointer, so it has to be set before the import is patched.
        current = this;
        realControl = lab::patchImport(GetModuleHandleW(nullptr), "DeviceIoControl", control);
    }

    void TearDown() override
    {
        // Without this, later calls in the same process would reach a fixture that no longer
        // exists.
        lab::patchImport(GetModuleHandleW(nullptr), "DeviceIoControl", realControl);
        EXPECT_FALSE(flash.state().semaphoreHeld);
    }

    static Bytes factoryImage()
    {
        Bytes image(lab::flashSize);
        lab::writeFactoryImage(image, static_cast<uint32_t>(CardFeature::Partitioning), {Personality::Nic});
        return image;
    }

    template <typename Value>
    void overwrite(uint32_t address, Value value)
    {
        // Changes the card's cells directly, so neither the erase nor the word counters move.
        std::memcpy(&cells[address], &value, sizeof value);
    }

    /// Once, by the status word.
    void refuse(Command command, uint32_t successes = 0)
    {
        // Only commands of the given kind count down. With successes at 2, two pass and the third
        // finds 0 and is refused; the unsigned counter then wraps to its maximum, so the fourth
        // passes again. A new call replaces whatever spoil did before.
        spoil = [=](CommandHeader& answer) mutable {
            if (answer.command == command && successes-- == 0)
                answer.status = 1;
        };
    }

    // Both calls work on settings: its size is the length asked for, and a read overwrites its
    // content.
    tkvt_result_t read() { return tkvt_read_npar_flash(&partition, settings.size(), settings.data()); }
    tkvt_result_t write() { return tkvt_write_npar_flash(&partition, settings.size(), settings.data()); }

    void expectWriteChangesOnlyTheRegion(uint32_t start, uint32_t sectors)
    {
        // Must be taken before the write, because cells is the memory that the card changes.
        const Bytes expected = withSettings(cells, start, settings);
        // A failed assertion leaves this helper only, and the calling test goes on.
        ASSERT_EQ(write(), Success);
        EXPECT_TRUE(cells == expected);
        EXPECT_EQ(flash.state().sectorsErased, sectors);
        EXPECT_TRUE(flash.state().isProtected);
    }

    // The order of these members matters: the card is built on cells, and flash refers into the
    // card.
    Bytes cells = factoryImage();
    lab::Card card{1, cells};
    lab::SpiFlash& flash = *card.flash();
    Bytes settings = newSettings();
    std::function<void(CommandHeader& answer)> spoil = [](CommandHeader&) {};
    int semaphoreReads = 0;
    int eraseAttempts = 0;

private:
    static BOOL WINAPI control(HANDLE, DWORD, void*, DWORD, void* record, DWORD size, DWORD*, OVERLAPPED*)
    {
        auto& header = *static_cast<CommandHeader*>(record);
        // Counted before the card answers, so that refused and failed attempts are included. The
        // comparison adds 0 or 1.
        current->semaphoreReads += header.address == static_cast<uint32_t>(Register::FlashSemaphore);
        current->eraseAttempts += header.address == static_cast<uint32_t>(Register::SpiAddress);
        const bool answered = current->card.answer(0, {static_cast<uint8_t*>(record), size});
        // Runs after the card has answered, so a test can falsify an answer whose command was
        // really carried out.
        current->spoil(header);
        SetLastError(ERROR_GEN_FAILURE);
        return answered;
    }

    static inline LocalCard* current = nullptr;
    decltype(&control) realControl = nullptr;
};

TEST_F(LocalCard, ARefusalOrAFunctionBeyondTheRecordIsAFailure)
{
    tkvt_npar_cfg_t config{};
    require(tkvt_get_npar_config(&partition, &config));
    // The refusal is only in the status word, while the call returns what the card gave. The
    // library has to check both.
    refuse(Command::PartitionBandwidth);
    EXPECT_EQ(tkvt_set_npar_config(&partition, 0, 10, 100), OidQueryFailed);

    // The function numbers in the answer start at 0, so maxPciFunctions is the first that has no
    // place. It comes from the card, and must not be used as an index unchecked.
    spoil = [](CommandHeader& answer) {
        if (answer.command == Command::PciFunctions)
            reinterpret_cast<CommandRecord<tkvt_pci_cfg_t>&>(answer).payload.functions[0].function = maxPciFunctions;
    };
    EXPECT_EQ(tkvt_get_npar_config(&partition, &config), OidQueryFailed);
}

using Flash = LocalCard;

TEST_F(Flash, AWriteKeepsTheRestOfItsSectorAndSkipsErasedWords)
{
    expectWriteChangesOnlyTheRegion(lab::FlashAddress::PartitionSettings, 1);
    // A word has four bytes, so a sector has flashSectorSize / 4 words, and fewer than half of
    // them may be programmed.
    EXPECT_LT(flash.state().wordsProgrammed, lab::flashSectorSize / 8);
}

TEST_F(Flash, ARegionMayStraddleTwoSectorsAndEndWithinAWord)
{
    constexpr uint32_t boundary = 0x3E0000;
    // Marks the beginning of the first of the two sectors, far from the region, to show that it
    // survives the erase.
    overwrite(boundary - lab::flashSectorSize, 0x12345678u);
    // The region starts at 0x3DFA00, so 1,536 bytes lie before the boundary and the rest in the
    // next sector.
    overwrite(regionStart, boundary - 0x600);
    settings.pop_back();
    expectWriteChangesOnlyTheRegion(boundary - 0x600, 2);

    // Keeps what was written and leaves zeros of the same size for the read to fill.
    const Bytes written = std::exchange(settings, Bytes(settings.size()));
    require(read());
    EXPECT_EQ(settings, written);
}

TEST_F(Flash, AHostileLayoutTableIsRefusedBeforeAnythingIsErased)
{
    // Each case is an address and the 32-bit value put there. A start of 0xFFFFFC00 plus a length
    // of 0x400 or more wraps round to a small address, and 0x3E8001 is no multiple of four.
    const std::pair<uint32_t, uint32_t> damages[] = {
        {tableLength, 0},        {tableLength, 7},          {tableLength, 39}, // Ends within the region's entry.
        {settingsEntry, 0x92},   {regionSize, 2047},        {regionSize, 0xFFFFFFFF}, {regionSize, 0x100000},
        {regionStart, 0x3FFC00}, {regionStart, 0xFFFFFC00}, {regionStart, 0x3E8001},
    };
    const Bytes factory = cells;
    for (const auto& [address, value] : damages) {
        overwrite(address, value);
        EXPECT_EQ(read(), FlashAccessFailed) << value;
        EXPECT_EQ(write(), FlashAccessFailed) << value;
        // Copied back in place, so that each case has one damage only.
        std::ranges::copy(factory, cells.begin());
    }
    // Any access to the SPI address register counts, so 0 means that no erase was even begun.
    EXPECT_EQ(eraseAttempts, 0);
}

TEST_F(Flash, ALayoutTableIsReadNoFurtherThanItsLastPossibleEntry)
{
    // The largest length that 16 bits can hold. The table is still accepted, and the limit below
    // shows that the length did not decide how much was read.
    overwrite(tableLength, uint16_t{0xFFFF});
    EXPECT_EQ(read(), Success);
    EXPECT_LE(flash.state().wordsRead * sizeof(uint32_t),
              sizeof(FlashLayoutHeader) + sizeof(FlashLayoutTable) + settings.size());
}

TEST_F(Flash, WhatCannotBeUnprotectedOrReadIsNotErased)
{
    // A null buffer is answered with Success. The checks at the end show that it changed nothing.
    EXPECT_EQ(tkvt_write_npar_flash(&partition, settings.size(), nullptr), Success);
    for (const auto fault : {lab::FlashFault::WritesDisabled, lab::FlashFault::ProtectionStuck}) {
        flash.setFault(fault);
        EXPECT_EQ(write(), FlashAccessFailed);
    }
    flash.setFault(lab::FlashFault::None);
    // A hundred words can be read first, so the failure comes in the midst of reading.
    refuse(Command::ReadFlashWord, 100);
    EXPECT_EQ(write(), FlashAccessFailed);
    EXPECT_EQ(eraseAttempts, 0);
    EXPECT_TRUE(cells == factoryImage());
}

TEST_F(Flash, AFailedWriteIsReportedAndProtectsAgain)
{
    flash.setFault(lab::FlashFault::EraseIgnored);
    EXPECT_EQ(write(), FlashAccessFailed);
    flash.setFault(lab::FlashFault::None);
    // Ten of these commands pass, so the write breaks off after it has begun. Protection must be
    // back on even then.
    refuse(Command::WriteFlashWord, 10);
    EXPECT_EQ(write(), FlashAccessFailed);
    EXPECT_TRUE(flash.state().isProtected);
}

TEST_F(Flash, ATakenSemaphoreStopsAWriteAndIsBrokenByARead)
{
    // Reading this register takes the semaphore, as another user of the flash would.
    flash.readRegister(static_cast<uint32_t>(Register::FlashSemaphore));
    EXPECT_EQ(write(), FlashAccessFailed);
    // One attempt and 200,000 repeats. The read above went straight to the flash, not through
    // control, and is not counted.
    EXPECT_EQ(semaphoreReads, 200'001);
    EXPECT_EQ(read(), Success);

    flash.setFault(lab::FlashFault::SemaphoreBusy);
    // Breaking the semaphore does not help when it stays busy, so a read has to give up too.
    EXPECT_EQ(read(), FlashAccessFailed);
}

} // namespace
