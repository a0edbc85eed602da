// The VLAN operations, inside a connection that the caller holds.
#pragma once

#include "tkvtapi/notify_object.h"
#include "tkvtapi/result.h"

tkvt_result_t tkvt_do_modify_vlan(IRvNotify& notify, const GUID& team, const GUID& virtualAdapter, const wchar_t* name,
                                  uint32_t tagged, uint32_t vlanId);

/// Takes the name as it is, even an empty one. The notify object chooses the GUID.
tkvt_result_t addVirtual(IRvNotify& notify, const GUID& team, const VirtualRecord& added);
tkvt_result_t removeVirtual(IRvNotify& notify, const GUID& team, const VirtualRecord& removed);
