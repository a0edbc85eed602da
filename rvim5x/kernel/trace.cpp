#include "rvim5x/kernel/trace.h"

#include "rvim5x/kernel/config_key.h"

#include <algorithm>

namespace {

uint32_t enabledFlags;
TraceLevel enabledLevel;

} // namespace

void rvTraceInit()
{
    enabledFlags = 0;
    ConfigKey parameters;
    if (rvOpenParameters(parameters) != NDIS_STATUS_SUCCESS)
        return;
    enabledFlags = parameters.integer(u"TraceFlags").value_or(0);
    const auto level = parameters.integer(u"TraceLevel");
    enabledLevel = level ? TraceLevel{*level} : TraceLevel::Information;
}

bool rvTraceEnabled(TraceLevel level, TraceFlag flag)
{
    return (enabledFlags & flag) != 0 && level <= enabledLevel;
}

void TraceName::assign(Text name)
{
    const size_t length = std::min(name.size(), sizeof(m_text) - 1);
    std::transform(name.data(), name.data() + length, m_text,
                   [](char16_t c) { return c <= u'~' ? static_cast<char>(c) : '?'; });
    m_text[length] = '\0';
}
