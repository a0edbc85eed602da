#include "tkvtapi/result.h"

namespace {

using enum tkvt_result_t;

struct ResultText {
    tkvt_result_t code;
    const wchar_t* text;
};

constexpr ResultText resultTexts[] = {
    {Success, L"Success"},
    {AllocationFailed, L"Memory Allocation Failed"},
    {FreeFailed, L"Memory Free Failed"},
    {AdaptersListFailed, L"Failed to obtain list of adapters"},
    {InvalidTeamType, L"Invalid team type"},
    {InvalidFailbackType, L"Invalid failback type"},
    {InvalidDistributionType, L"Invalid distribution type"},
    {NoOwnAdapter, L"No Tarvik Adapters in the list"},
    {InvalidPrimary, L"Invalid Primary adapter"},
    {TeamsListFailed, L"Failed to obtain list of teams"},
    {TeamNameExists, L"Team name exists"},
    {InvalidMacAddress, L"Invalid MAC Address"},
    {PropertyCallFailed, L"Query team properties failed"},
    {CreateTeamFailed, L"Error while creating team"},
    {ComInitializationFailed, L"COM Initialization failed"},
    {InvalidTeamId, L"Invalid team id provided"},
    {MemberChangeFailed, L"Add or remove adapter operation failed"},
    {AdapterAlreadyTeamed, L"Adapter already exists in the team"},
    {AdapterNotPresent, L"Adapter not present in the team"},
    {OidQueryFailed, L"OID query failed"},
    {VirtualNotPresent, L"Virtual not present in the team"},
    {VirtualChangeFailed, L"Add or remove virtual operation failed"},
    {InvalidVlanId, L"Invalid VLAN id provided"},
    {VlanNotSupported, L"VLAN is not supported on this adapter"},
    {VlanIdExists, L"VLAN id provided is already present"},
    {VlanNameExists, L"VLAN name provided is already present"},
    {UntaggedVlanExists, L"untagged VLAN is already present"},
    {ModifyPropertiesFailed, L"Modify Team properties failed"},
    {ModifyTeamFailed, L"Error while modifying team"},
    {DeviceEnumerationFailed, L"Error while enumerating devices"},
    {ReloadFailed, L"Error while enabling or disabling team"},
    {TooManyVlans, L"Maximum number of Vlans reached"},
    {SaveFailed, L"Error while saving team configuration"},
    {RestoreFailed, L"Error while restoring team configuration"},
    {FileOperationFailed, L"Error while performing file operation"},
    {FileCorrupted, L"Provided file is corrupted"},
    {DeleteTeamFailed, L"Error while deleting team"},
    {InvalidPropertyId, L"Invalid property id provided"},
    {OlderDriverNotSupported, L"Vostrel not supported for this version"},
    {LockNotAvailable, L"Network configuration lock is not available"},
    {LibraryBusy, L"Library is busy on other operation"},
    {LibraryNotInitialized, L"Library is not initialized"},
    {LibraryAlreadyInitialized, L"Library is already initialized"},
    {TeamingNotInstalled, L"Teaming component is not installed or corrupted"},
    {RebootRequired, L"System reboot is required to complete the operation"},
    {InvalidLacpMode, L"Invalid LACP mode"},
    {CnaMember, L"One of the adapter is CNA enabled. LACP team type is not supported for CNA"},
    {PartitionMember,
     L"NIC partitions from same physical NIC found. LACP team type is not supported for NIC partitions."},
    {InvalidFailbackDelay, L"Invalid failback delay"},
    {ManagementMode, L"NIC is in management mode"},
    {AdapterIsPartition, L"Adapter is a NIC partition"},
    {NparNotSupported, L"NPAR is not supported on this adapter"},
    {FlashAccessFailed, L"Error reading from flash"},
    {FlashWriteFailed, L"Error writing to flash"},
    {SwitchStatisticsFailed, L"Error querying eswitch stats"},
    {AdapterIsPrivileged, L"Adapter is privileged"},
    {OpenDeviceFailed, L"Opening device handle failed"},
    {TooManyMembers, L"Maximum possible adapters in a team is reached"},
    {joinStatusCode(JoinStatus::Operational), L"Adapter is operational"},
    {joinStatusCode(JoinStatus::Failed), L"Adapter failed to join team"},
    {joinStatusCode(JoinStatus::LowResources), L"Adapter failed to join team due to low resources"},
    {joinStatusCode(JoinStatus::RegistryError), L"Adapter failed to join team due to registry configuration error"},
    {joinStatusCode(JoinStatus::MtuMismatch), L"Adapter failed to join team due to MTU mismatch"},
    {joinStatusCode(JoinStatus::MacOptionsMismatch), L"Adapter failed to join team due to MAC options mismatch"},
    {joinStatusCode(JoinStatus::PacketFilterMismatch), L"Adapter failed to join team due to packet filter mismatch"},
    {joinStatusCode(JoinStatus::MulticastMismatch), L"Adapter failed to join team due to multicast support mismatch"},
    {joinStatusCode(JoinStatus::OffloadMismatch), L"Adapter failed to join team due to offload support mismatch"},
    {joinStatusCode(JoinStatus::RssMismatch), L"Adapter failed to join team due to RSS support mismatch"},
    {joinStatusCode(JoinStatus::ToeMismatch), L"Adapter failed to join team due to TOE support mismatch"},
    {joinStatusCode(JoinStatus::SyncFailed), L"Adapter failed to join team as sync with team failed"},
    {joinStatusCode(JoinStatus::TeamAddressRefused), L"Adapter failed to join team as adding MMA failed"},
    {joinStatusCode(JoinStatus::LacpPortRefused), L"Adapter failed to join team as adding to lacp team failed"},
    {joinStatusCode(JoinStatus::AdapterFailed), L"Adapter is in failed state"},
};

} // namespace

const wchar_t* tkvt_error_text(tkvt_result_t code)
{
    for (const ResultText& entry : resultTexts) {
        if (entry.code == code)
            return entry.text;
    }
    return L"Unknown Error";
}
