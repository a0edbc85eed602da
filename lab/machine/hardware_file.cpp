/*
 * Turns a hardware description into card records, line by line. A card line builds one record from
 * defaults, lets the options overwrite them, and appends it once or several times on consecutive
 * buses. A function line edits the card appended last, so the order of lines matters. The helpers
 * report bad input with exceptions of the std::logic_error family, which parseHardware rethrows
 * together with the offending line.
 */
#include "lab/machine/hardware_file.h"

#include <algorithm>
#include <iomanip>
#include <map>
#include <sstream>
#include <stdexcept>

namespace lab {
namespace {

constexpr uint32_t maxBus = 255;
constexpr uint32_t allFeatures = 0xE;
constexpr AdapterDriverVersion currentDriver{4, 7, 12};
constexpr AdapterDriverVersion olderDriver{1, 0, 2};

const std::map<std::string, CardKind> kinds{
    {"converged", CardKind::Converged},
    {"plain", CardKind::Plain},
    {"older", CardKind::Older},
    {"foreign", CardKind::Foreign},
};

const std::map<std::string, Personality> personalities{
    {"none", Personality::None},   {"nic", Personality::Nic},   {"partition", Personality::NicPartition},
    {"iscsi", Personality::Iscsi}, {"fcoe", Personality::Fcoe},
};

// Indexed by PCI function number. Function 3 has no personality unless a function line gives it
// one.
constexpr std::array<Personality, maxPciFunctions> factoryPersonalities{
    Personality::NicPartition, Personality::Nic,   Personality::NicPartition, Personality::None,
    Personality::Iscsi,        Personality::Iscsi, Personality::Fcoe,         Personality::Fcoe};

// Base 0 takes the base from the prefix: 0xE and 14 are the same, while 010 is 8.
uint32_t toNumber(const std::string& text)
{
    return std::stoul(text, nullptr, 0);
}

AdapterDriverVersion toVersion(const std::string& text)
{
    AdapterDriverVersion version{};
    char dot = 0;
    if (!(std::istringstream(text) >> version.major >> dot >> version.minor >> dot >> version.third))
        throw std::invalid_argument("not a version");
    return version;
}

/// Reads the next name=value; false at the end of the line.
bool readOption(std::istream& line, std::string& name, std::string& value)
{
    // At the end of the line nothing is left after std::ws, so getline fails and ends the caller's
    // loop.
    if (!std::getline(line >> std::ws, name, '='))
        return false;
    // Takes a bare word up to the next space, or a quoted text with spaces in it.
    if (!(line >> std::quoted(value)))
        throw std::invalid_argument("an option without a value");
    return true;
}

void addCards(std::vector<CardDescription>& cards, CardKind kind, std::istream& line)
{
    CardDescription card{kind, 0, kind == CardKind::Older ? olderDriver : currentDriver, allFeatures, {}};
    for (uint32_t function = 0; function < maxPciFunctions; ++function)
        card.functions[function].personality = factoryPersonalities[function];

    uint32_t count = 1;
    for (std::string name, value; readOption(line, name, value);) {
        if (name == "bus")
            card.bus = toNumber(value);
        else if (name == "count")
            count = toNumber(value);
        else if (name == "driver")
            card.driverVersion = toVersion(value);
        else if (name == "features")
            card.featureMask = toNumber(value);
        else
            throw std::invalid_argument("unknown option");
    }
    // With bus=5 and count=3 this adds buses 5, 6 and 7. Each is checked against all cards so far,
    // including those of this line, because GUIDs and flash file names derive from the bus.
    for (; count > 0; --count, ++card.bus) {
        if (card.bus > maxBus || std::ranges::count(cards, card.bus, &CardDescription::bus) != 0)
            throw std::invalid_argument("the bus is not free");
        cards.push_back(card);
    }
}

void changeFunction(FunctionDescription& function, std::istream& line)
{
    for (std::string name, value; readOption(line, name, value);) {
        if (name == "personality")
            function.personality = personalities.at(value);
        else if (name == "disabled")
            function.disabled = toNumber(value) != 0;
        else if (name == "id")
            function.hardwareId = value;
        else if (name == "location")
            function.location = value;
        else
            throw std::invalid_argument("unknown option");
    }
}

// After a card line with bus=5 and count=3, a function line changes bus 7 only, since it edits
// just the last copy.
void parseLine(std::vector<CardDescription>& cards, const std::string& text)
{
    std::istringstream line(text);
    std::string keyword;
    std::string subject;
    line >> keyword >> subject;
    if (keyword == "card")
        addCards(cards, kinds.at(subject), line);
    else if (keyword == "function" && !cards.empty())
        changeFunction(cards.back().functions.at(toNumber(subject)), line);
    else if (!keyword.empty() && !keyword.starts_with('#'))
        throw std::invalid_argument("neither a card nor a function of one");
}

} // namespace

std::vector<CardDescription> parseHardware(std::istream& text)
{
    std::vector<CardDescription> cards;
    for (std::string line; std::getline(text, line);) {
        try {
            // The std::out_of_range of at() and std::stoul is a logic_error too, so an unknown
            // kind or personality is reported like an unknown option.
            parseLine(cards, line);
        } catch (const std::logic_error& error) {
            throw std::runtime_error("bad hardware line '" + line + "': " + error.what());
        }
    }
    return cards;
}

} // namespace lab
