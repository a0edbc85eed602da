#include "rvim5x/kernel/config_key.h"

namespace {

bool holdsText(const NDIS_CONFIGURATION_PARAMETER& parameter)
{
    return parameter.ParameterType == NdisParameterString || parameter.ParameterType == NdisParameterMultiString;
}

bool holdsInteger(const NDIS_CONFIGURATION_PARAMETER& parameter)
{
    return parameter.ParameterType == NdisParameterInteger || parameter.ParameterType == NdisParameterHexInteger;
}

} // namespace

ConfigKey::~ConfigKey()
{
    if (m_handle)
        NdisCloseConfiguration(m_handle);
}

NDIS_STATUS ConfigKey::openProtocolSection(Text section)
{
    NDIS_STATUS status;
    NDIS_HANDLE handle = nullptr;
    NDIS_STRING name = ndisString(section);
    NdisOpenProtocolConfiguration(&status, &handle, &name);
    return keep(status, handle);
}

NDIS_STATUS ConfigKey::openAdapterKey(NDIS_HANDLE configurationContext)
{
    NDIS_STATUS status;
    NDIS_HANDLE handle = nullptr;
    NdisOpenConfiguration(&status, &handle, configurationContext);
    return keep(status, handle);
}

NDIS_STATUS ConfigKey::openSubkey(const ConfigKey& parent, Text name)
{
    NDIS_STATUS status;
    NDIS_HANDLE handle = nullptr;
    NDIS_STRING subkey = ndisString(name);
    NdisOpenConfigurationKeyByName(&status, parent.m_handle, &subkey, &handle);
    return keep(status, handle);
}

NDIS_STATUS ConfigKey::keep(NDIS_STATUS opened, NDIS_HANDLE handle)
{
    if (opened == NDIS_STATUS_SUCCESS)
        m_handle = handle;
    return opened;
}

NDIS_STATUS ConfigKey::read(Text name, NDIS_PARAMETER_TYPE type, NDIS_CONFIGURATION_PARAMETER*& parameter) const
{
    NDIS_STATUS status;
    NDIS_STRING keyword = ndisString(name);
    NdisReadConfiguration(&status, &parameter, m_handle, &keyword, type);
    if (status != NDIS_STATUS_SUCCESS)
        return status;

    // NDIS answers with the value's own type where it cannot convert it.
    const bool asAsked = type == NdisParameterInteger ? holdsInteger(*parameter) : holdsText(*parameter);
    return asAsked ? NDIS_STATUS_SUCCESS : NDIS_STATUS_FAILURE;
}

NDIS_STATUS ConfigKey::readInteger(Text name, uint32_t& value) const
{
    NDIS_CONFIGURATION_PARAMETER* parameter;
    const NDIS_STATUS status = read(name, NdisParameterInteger, parameter);
    if (status == NDIS_STATUS_SUCCESS)
        value = parameter->ParameterData.IntegerData;
    return status;
}

NDIS_STATUS ConfigKey::readStrings(Text name, Text& strings) const
{
    NDIS_CONFIGURATION_PARAMETER* parameter;
    const NDIS_STATUS status = read(name, NdisParameterMultiString, parameter);
    if (status == NDIS_STATUS_SUCCESS)
        strings = textOf(parameter->ParameterData.StringData);
    return status;
}

std::optional<uint32_t> ConfigKey::integer(Text name) const
{
    uint32_t value = 0;
    if (readInteger(name, value) != NDIS_STATUS_SUCCESS)
        return std::nullopt;
    return value;
}

std::optional<Text> ConfigKey::string(Text name) const
{
    Text strings;
    if (readStrings(name, strings) != NDIS_STATUS_SUCCESS)
        return std::nullopt;
    return firstString(strings);
}

NDIS_STATUS rvOpenParameters(ConfigKey& key)
{
    return key.openProtocolSection(u"RvZorv\\Parameters");
}
