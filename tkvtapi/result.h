#pragma once

#include "common/team_status.h"

#include <cstdint>

enum class tkvt_result_t : uint32_t {
    Success = 50000,
    AllocationFailed = 50001,
    FreeFailed = 50002,
    AdaptersListFailed = 50003,
    InvalidTeamType = 50004,
    InvalidFailbackType = 50005,
    InvalidDistributionType = 50006,
    NoOwnAdapter = 50007,
    InvalidPrimary = 50008,
    TeamsListFailed = 50009,
    TeamNameExists = 50010,
    InvalidMacAddress = 50011,
    PropertyCallFailed = 50012,
    CreateTeamFailed = 50013,
    ComInitializationFailed = 50014,
    InvalidTeamId = 50015,
    MemberChangeFailed = 50016,
    AdapterAlreadyTeamed = 50017,
    AdapterNotPresent = 50018,
    OidQueryFailed = 50019,
    VirtualNotPresent = 50020,
    VirtualChangeFailed = 50021,
    InvalidVlanId = 50022,
    VlanNotSupported = 50023,
    VlanIdExists = 50024,
    VlanNameExists = 50025,
    UntaggedVlanExists = 50026,
    ModifyPropertiesFailed = 50027,
    ModifyTeamFailed = 50028,
    DeviceEnumerationFailed = 50029,
    ReloadFailed = 50030,
    TooManyVlans = 50031,
    SaveFailed = 50032,
    RestoreFailed = 50033,
    FileOperationFailed = 50034,
    FileCorrupted = 50035,
    DeleteTeamFailed = 50036,
    InvalidPropertyId = 50037,
    OlderDriverNotSupported = 50038,
    LockNotAvailable = 50039,
    LibraryBusy = 50040,
    LibraryNotInitialized = 50041,
    LibraryAlreadyInitialized = 50042,
    TeamingNotInstalled = 50043,
    RebootRequired = 50044, ///< The change is made, and takes effect after a restart.
    InvalidLacpMode = 50045,
    CnaMember = 50046,
    PartitionMember = 50047,
    InvalidFailbackDelay = 50048,
    ManagementMode = 50049,
    AdapterIsPartition = 50050,
    NparNotSupported = 50051,
    FlashAccessFailed = 50052,
    FlashWriteFailed = 50053,
    SwitchStatisticsFailed = 50054,
    AdapterIsPrivileged = 50055, ///< The positive answer of tkvt_is_adapter_privileged.
    OpenDeviceFailed = 50056,
    TooManyMembers = 50057,
    FirstJoinStatus = 50058, ///< No operation answers this code or a later one: they only have texts.
};

/// The code whose text describes a member's join status.
constexpr tkvt_result_t joinStatusCode(JoinStatus status)
{
    return tkvt_result_t{static_cast<uint32_t>(tkvt_result_t::FirstJoinStatus) + static_cast<uint32_t>(status)};
}

/// The code's static English text.
const wchar_t* tkvt_error_text(tkvt_result_t code);
