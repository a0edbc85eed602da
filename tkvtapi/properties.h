#pragma once

#include "tkvtapi/heap.h"
#include "tkvtapi/notify_object.h"
#include "tkvtapi/result.h"

/// Reads the table of advanced properties, and answers what the visitor answers.
template <typename Visitor>
tkvt_result_t withPropertyTable(IRvNotify& notify, Visitor visit)
{
    const auto table = allocate<PropertyTable>();
    if (!table)
        return tkvt_result_t::AllocationFailed;
    return notify.RvUiGetPropertyTable(table.get()) == S_OK ? visit(*table) : tkvt_result_t::PropertyCallFailed;
}
