// The teaming API. It keeps no state between calls and throws nothing.
//
// An operation on teams, VLANs, properties or the configuration file opens a connection to the notify object
// under the network configuration's write lock, and commits it; its thread must have initialised COM.
// An operation on an adapter opens that adapter's device for the call and needs no COM.
#pragma once

#include "common/adapter_commands.h"
#include "tkvtapi/records.h"
#include "tkvtapi/result.h"

struct FlashRewrite;

// Teams

/// Initialises COM itself.
tkvt_result_t tkvt_is_teaming_installed();
tkvt_result_t tkvt_get_teams(TeamsList* teams);
/// The adapters that are free to join a team.
tkvt_result_t tkvt_get_adapters(AdaptersList* adapters);
tkvt_result_t tkvt_create_team(const CreateTeamRequest* request);
tkvt_result_t tkvt_modify_team(const ModifyTeamRequest* request);
tkvt_result_t tkvt_reload_team(const GUID* team);
tkvt_result_t tkvt_delete_team(const GUID* teams, int32_t count);
tkvt_result_t tkvt_add_adapter_to_team(const GUID* team, const GUID* adapter);
tkvt_result_t tkvt_remove_adapter_from_team(const GUID* team, const GUID* adapter);
bool tkvt_is_team_member(const TeamRecord* team, const GUID* adapter);
/// Whether the installed driver of the older adapter family is recent enough for teaming.
bool tkvt_check_driver_version();

// VLANs

/// The target is a team, or with onAdapter a lone adapter, which gets a VLAN team. The name may be null.
tkvt_result_t tkvt_add_vlan(const GUID* target, uint32_t onAdapter, uint32_t vlanId, const wchar_t* name,
                            int32_t untagged);
/// A null name, or a tagged word other than 0 or 1, stays as it is.
tkvt_result_t tkvt_modify_vlan(const GUID* team, const GUID* virtualAdapter, const wchar_t* name, uint32_t tagged,
                               uint32_t vlanId);
tkvt_result_t tkvt_remove_virtual(const GUID* team, const GUID* virtualAdapter);

// Properties

inline constexpr size_t propertyValueTextSize = 30;

tkvt_result_t tkvt_get_property_table(PropertyTable* table);
tkvt_result_t tkvt_get_property_entry(uint32_t id, PropertyTableEntry* entry);
/// Succeeds for an unknown team too, and leaves the list as it was.
tkvt_result_t tkvt_get_team_properties(const GUID* team, PropertyList* properties);
tkvt_result_t tkvt_set_team_properties(const TeamRecord* team, const PropertyList* properties);
tkvt_result_t tkvt_get_adapter_properties(const AdapterRecord* adapter, PropertyList* properties);
/// Needs no connection.
tkvt_result_t tkvt_get_property_value_text(int32_t id, uint32_t value, wchar_t (&text)[propertyValueTextSize]);
tkvt_result_t tkvt_get_permanent_mac(const GUID* adapterOrTeam, uint8_t* address, int32_t length);

// The configuration file

tkvt_result_t tkvt_save_team_config(const wchar_t* path);
/// Replaces every team by the saved ones.
tkvt_result_t tkvt_restore_team_config(const wchar_t* path);

// Adapters

struct EswitchStats {
    uint64_t txFrames;
    uint64_t txUnicastFrames;
    uint64_t txMulticastFrames;
    uint64_t txBroadcastFrames;
    uint64_t txBytes;
    uint64_t txUnicastBytes;
    uint64_t txMulticastBytes;
    uint64_t txSwitchFrames;
    uint64_t txSwitchLocalFrames;
    uint64_t txBroadcastBytes;
    uint64_t rxFrames;
    uint64_t rxUnicastFrames;
    uint64_t rxMulticastFrames;
    uint64_t rxBroadcastFrames;
    uint64_t rxBytes;
    uint64_t rxUnicastBytes;
    uint64_t rxMulticastBytes;
    uint64_t rxBroadcastBytes;
    uint64_t rxSwitchFrames;
    uint64_t rxSwitchLocalFrames;
};
static_assert(sizeof(EswitchStats) == 20 * sizeof(uint64_t));

tkvt_result_t tkvt_get_cna_npar_flags(const AdapterRecord* adapter, uint32_t* cna, uint32_t* partition);
/// AdapterIsPrivileged for yes, Success for no.
tkvt_result_t tkvt_is_adapter_privileged(const GUID* adapter);
tkvt_result_t tkvt_query_pci_config(const GUID* adapter, tkvt_pci_cfg_t* config);
tkvt_result_t tkvt_get_npar_config(const GUID* adapter, tkvt_npar_cfg_t* config);
tkvt_result_t tkvt_set_npar_config(const GUID* adapter, uint32_t function, uint32_t minimum, uint32_t maximum);
/// The switch counters are those of the last function whose whole nibble is set in the mask.
tkvt_result_t tkvt_get_eswitch_stats(const GUID* adapter, uint32_t functionMask, EswitchStats* stats);
tkvt_result_t tkvt_get_driver_version(const GUID* adapter, uint32_t* major, uint32_t* minor, uint32_t* third);
tkvt_result_t tkvt_get_feature_mask(const GUID* adapter, uint32_t* mask);
tkvt_result_t tkvt_is_npar_supported(const GUID* adapter);
/// The flash region that holds the partition settings.
tkvt_result_t tkvt_read_npar_flash(const GUID* adapter, uint32_t length, void* buffer);
/// Calls that share a FlashRewrite, with the same bytes for the same card, finish each other's work.
tkvt_result_t tkvt_write_npar_flash(const GUID* adapter, uint32_t length, const void* buffer,
                                    FlashRewrite* rewrite = nullptr);
