// The private interface of the teaming protocol's notify object (rvzorv.dll), which stores the teams and turns
// them into the driver's registry configuration. Methods answer S_OK, NETCFG_S_REBOOT or a failure.
#pragma once

#include "tkvtapi/records.h"

#include <windows.h>

#include <netcfgx.h>

inline constexpr CLSID CLSID_CRvNotify = {0x07D8B75B, 0x2909, 0x4201, {0x9C, 0x41, 0x5D, 0xCB, 0x54, 0x38, 0x8C, 0x18}};
inline constexpr IID IID_IRvNotify = {0x3326980D, 0xF770, 0x48FD, {0x8A, 0x20, 0x97, 0x3B, 0xDC, 0xAE, 0x50, 0xC6}};

inline constexpr wchar_t teamingComponentId[] = L"rv_team_p";

struct IRvNotify : IUnknown {
    STDMETHOD(RvUiInitialize)(INetCfg* netCfg, INetCfgComponent* component) = 0;
    STDMETHOD(RvUiUninitialize)() = 0;
    STDMETHOD(RvUiGetAllAdapters)(AdaptersList* adapters) = 0;
    /// The adapters that are free to join a team.
    STDMETHOD(RvUiGetAdaptersList)(AdaptersList* adapters) = 0;
    STDMETHOD(RvUiGetTeamsList)(TeamsList* teams) = 0;
    STDMETHOD(RvUiCreateTeam)(const TeamRecord* team) = 0;
    STDMETHOD(RvUiModifyTeam)(const TeamRecord* team) = 0;
    STDMETHOD(RvUiDestroyTeam)(const TeamRecord* team) = 0;
    STDMETHOD(RvUiReloadPhase2)(const MembersList* members) = 0;
    STDMETHOD(RvUiReloadPhase1)(const MembersList* members) = 0;
    STDMETHOD(RvUiAddAdapters)(const GUID* team, const AdaptersList* adapters) = 0;
    STDMETHOD(RvUiRemoveAdapters)(const GUID* team, const AdaptersList* adapters) = 0;
    STDMETHOD(RvUiAddVirtuals)(const TeamRecord* team, const VirtualsList* virtuals) = 0;
    STDMETHOD(RvUiModifyVirtuals)(const GUID* team, const VirtualsList* virtuals) = 0;
    STDMETHOD(RvUiRemoveVirtuals)(const GUID* team, const VirtualsList* virtuals) = 0;
    STDMETHOD(RvUiQueryInformation)(const GUID* device, uint32_t oid, void* buffer, uint32_t size, uint32_t* done) = 0;
    STDMETHOD(RvUiReserved)() = 0;
    STDMETHOD(RvUiGetPropertyTable)(PropertyTable* table) = 0;
    STDMETHOD(RvUiSetTeamProperties)(const TeamRecord* team, const PropertyList* properties) = 0;
    STDMETHOD(RvUiGetTeamProperties)(const TeamRecord* team, PropertyList* properties) = 0;
    STDMETHOD(RvUiGetAdapterProperties)(const AdapterRecord* adapter, PropertyList* properties) = 0;
};
