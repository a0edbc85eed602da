// The lab's cards must be as unforgiving as real ones, or the product's tests on them would prove little.
#include "common/partition_settings.h"
#include "lab/machine/control.h"
#include "tests/machine/device_query.h"

#include <gmock/gmock.h>

namespace {

using namespace lab;
using testing::Each;
using testing::ElementsAre;
using testing::SizeIs;

constexpr uint32_t takeSemaphore = 0x0611C010;
constexpr uint32_t opcodeRegister = 0x09310004;
constexpr uint32_t addressRegister = 0x09310008;
constexpr uint32_t dataRegister = 0x0931000C;
constexpr uint32_t addressBytesRegister = 0x09310010;
constexpr uint32_t resultRegister = 0x09310018;
enum Opcode : uint32_t { WriteStatus = 1, ReadStatus = 5, WriteEnable = 6, EraseSector = 0xD8 };

class ConvergedCard : public testing::Test {
protected:
    void SetUp() override
    {
        replaceHardware("card converged bus=3");
        card = adaptersOf(CardKind::Converged).at(0).guid;
    }

    std::optional<uint32_t> access(Command command, uint32_t address, uint32_t data = 0) const
    {
        const CommandHeader record{command, 0, address, sizeof data, 0, data, commandSignature, 0};
        const auto answer = query(card, VendorOid::Command, record);
        return answer && answer->status == commandSucceeded ? std::optional<uint32_t>(answer->data) : std::nullopt;
    }

    void run(Opcode opcode, uint32_t operand = 0) const
    {
        access(Command::WriteRegister, opcode == EraseSector ? addressRegister : dataRegister, operand);
        access(Command::WriteRegister, addressBytesRegister, opcode == EraseSector ? 3 : 0);
        access(Command::WriteRegister, opcodeRegister, opcode);
    }

    void write(Opcode opcode, uint32_t operand) const
    {
        run(WriteEnable);
        run(opcode, operand);
        do
            run(ReadStatus);
        while (access(Command::ReadRegister, resultRegister).value() & 1);
    }

    GUID card{};
};

TEST_F(ConvergedCard, FlashChangesOnlyByTheRules)
{
    const uint32_t settings = FlashAddress::PartitionSettings;
    EXPECT_FALSE(access(Command::ReadFlashWord, settings)) << "without the semaphore";
    EXPECT_EQ(access(Command::ReadRegister, takeSemaphore), 1u);
    EXPECT_EQ(access(Command::ReadRegister, takeSemaphore), 0u);

    write(EraseSector, settings);
    EXPECT_FALSE(access(Command::WriteFlashWord, settings, 0)) << "while protected";
    write(WriteStatus, 0);
    run(EraseSector, settings);
    EXPECT_EQ(flashState(card).sectorsErased, 0u) << "while protected, or without write enable";

    write(EraseSector, settings);
    EXPECT_THAT(readFlash(card, settings & ~(flashSectorSize - 1), flashSectorSize), Each(erasedByte));
    EXPECT_NE(access(Command::ReadFlashWord, FlashAddress::LayoutTable).value(), UINT32_MAX);

    access(Command::WriteFlashWord, settings, 0x1234FF00);
    access(Command::WriteFlashWord, settings, 0xFFFF0FFF);
    EXPECT_EQ(access(Command::ReadFlashWord, settings), 0x12340F00u);
}

TEST_F(ConvergedCard, ComesUpWithTheFunctionsInItsFlash)
{
    constexpr uint32_t function = 3;
    const auto personality = std::bit_cast<std::array<uint8_t, sizeof(Personality)>>(Personality::NicPartition);
    writeFlash(card,
               FlashAddress::PartitionSettings + function * sizeof(FunctionSettings) +
                   offsetof(FunctionSettings, personality),
               personality);
    EXPECT_THAT(adaptersOf(CardKind::Converged), SizeIs(3));

    powerCycleCards();
    const GUID added = adaptersOf(CardKind::Converged).at(function).guid;
    EXPECT_TRUE(sendCommand<tkvt_adapter_caps_t>(added, Command::Capabilities).value().partition);
}

TEST_F(ConvergedCard, FaultsStrikeAfterTheGivenNumberOfRequests)
{
    const auto answers = [&] { return sendCommand<tkvt_adapter_caps_t>(card, Command::Capabilities).has_value(); };
    failCommand(card, Command::Capabilities, 1);
    EXPECT_THAT((std::array{answers(), answers(), answers()}), ElementsAre(true, false, false));

    clearFaults();
    vanish(card, 2);
    EXPECT_THAT((std::array{answers(), answers(), answers()}), ElementsAre(true, true, false));
    EXPECT_FALSE(openDevice(card));

    clearFaults();
    EXPECT_THROW(replaceHardware("card converged bus=3 colour=red"), std::runtime_error);
    EXPECT_TRUE(answers());
}

} // namespace
