#include "tkvtapi/properties.h"

#include "tkvtapi/tkvt_adapters.h"
#include "tkvtapi/tkvtapi.h"
#include "win32/fixed_text.h"

#include <ntddndis.h>

#include <cstdio>
#include <span>

using enum tkvt_result_t;

namespace {

constexpr int32_t switchIds[] = {0, 10, 11, 26, 34};
constexpr const wchar_t* switchTexts[] = {L"Disabled", L"Enabled"};

constexpr int32_t checksumOffloadIds[] = {6, 7, 8, 12, 13};
constexpr const wchar_t* checksumOffloadTexts[] = {L"Disabled", L"TX Enabled", L"RX Enabled", L"RX and TX Enabled"};

/// Properties whose values are the places of their texts.
struct Choice {
    std::span<const int32_t> ids;
    std::span<const wchar_t* const> texts;
};

constexpr Choice choices[] = {{switchIds, switchTexts}, {checksumOffloadIds, checksumOffloadTexts}};

} // namespace

tkvt_result_t tkvt_get_property_table(PropertyTable* table)
{
    return readConfiguration(
        [&](IRvNotify& notify) { return callResult(notify.RvUiGetPropertyTable(table), PropertyCallFailed); });
}

tkvt_result_t tkvt_get_property_entry(uint32_t id, PropertyTableEntry* entry)
{
    return readConfiguration([&](IRvNotify& notify) {
        return withPropertyTable(notify, [&](const PropertyTable& table) {
            const auto* found = findRecord(table, [&](const PropertyTableEntry& listed) { return listed.id == id; });
            if (!found)
                return InvalidPropertyId;
            *entry = *found;
            return Success;
        });
    });
}

tkvt_result_t tkvt_get_team_properties(const GUID* team, PropertyList* properties)
{
    const tkvt_result_t result = readConfiguration([&](IRvNotify& notify) {
        return withTeam(notify, *team, [&](const TeamRecord& record, const TeamsList&) {
            return callResult(notify.RvUiGetTeamProperties(&record, properties), PropertyCallFailed);
        });
    });
    return result == InvalidTeamId ? Success : result;
}

tkvt_result_t tkvt_set_team_properties(const TeamRecord* team, const PropertyList* properties)
{
    return changeConfiguration(PropertyCallFailed, [&](IRvNotify& notify) {
        return changeResult(notify.RvUiSetTeamProperties(team, properties), PropertyCallFailed);
    });
}

tkvt_result_t tkvt_get_adapter_properties(const AdapterRecord* adapter, PropertyList* properties)
{
    return readConfiguration([&](IRvNotify& notify) {
        return callResult(notify.RvUiGetAdapterProperties(adapter, properties), PropertyCallFailed);
    });
}

tkvt_result_t tkvt_get_property_value_text(int32_t id, uint32_t value, wchar_t (&text)[propertyValueTextSize])
{
    if (id == jumboPacketPropertyId) {
        _snwprintf(text, propertyValueTextSize, L"%u", value);
        return Success;
    }
    for (const Choice& choice : choices) {
        if (std::find(choice.ids.begin(), choice.ids.end(), id) != choice.ids.end()) {
            copyText(text, value < choice.texts.size() ? choice.texts[value] : L"Invalid");
            return Success;
        }
    }
    copyText(text, L"");
    return InvalidPropertyId;
}

tkvt_result_t tkvt_get_permanent_mac(const GUID* adapterOrTeam, uint8_t* address, int32_t length)
{
    return readConfiguration([&](IRvNotify& notify) {
        uint32_t written = 0;
        const HRESULT answer = notify.RvUiQueryInformation(adapterOrTeam, OID_802_3_PERMANENT_ADDRESS, address,
                                                           std::max(length, 0), &written);
        return callResult(answer, OidQueryFailed);
    });
}
