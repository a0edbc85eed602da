// The driver's view of the host's registry.
#include "lab/ndis/state.h"

#include <list>

using namespace lab;

namespace {

// Opens registry keys for the driver and answers reads of their values from the host. A
// configuration handle is a pointer to an OpenKey, which holds the key's path and the answers read
// through it. The open calls differ only in how they build the path, and meet in openKey.
// NdisReadConfiguration looks a value up by that path and has fill() convert it into a new list
// entry; NdisCloseConfiguration frees the key and its entries together.
struct Parameter {
    NDIS_CONFIGURATION_PARAMETER parameter;
    Text text;
};

/// What was read from a key lives until the key is closed.
struct OpenKey {
    Text path;
    // A list never moves its elements, so the parameter pointers given out by earlier reads stay
    // valid while later reads append.
    std::list<Parameter> parameters;
};

NDIS_STATUS openKey(const std::optional<Text>& path, PNDIS_HANDLE handle)
{
    library->checker.requirePassive("opening a configuration");
    if (!library->mayAllocate())
        return NDIS_STATUS_RESOURCES;
    // The path is empty when the host knows no key for a virtual adapter, so it is tested before
    // it is dereferenced. On failure *handle is left untouched.
    if (!path || !library->host.hasKey(*path))
        return NDIS_STATUS_FAILURE;
    *handle = new OpenKey{*path, {}};
    library->checker.acquired(Resource::ConfigurationKey, *handle);
    return NDIS_STATUS_SUCCESS;
}

// Stops at the first character that is not a digit: "12ab" gives 12, while "" and "x1" give 0.
// Values past 32 bits wrap round.
uint32_t leadingDecimal(const Text& text)
{
    uint32_t number = 0;
    for (auto digit = text.begin(); digit != text.end() && *digit >= u'0' && *digit <= u'9'; ++digit)
        number = number * 10 + (*digit - u'0');
    return number;
}

/// As on Windows, the type that is asked for only turns text into a number. Otherwise the stored type is answered.
void fill(Parameter& out, const RegistryValue& value, NDIS_PARAMETER_TYPE wanted)
{
    auto& [type, data] = out.parameter;
    const Text* text = std::get_if<Text>(&value);
    // A stored number is answered as an integer whatever was asked. Text becomes a number only for
    // NdisParameterInteger; NdisParameterHexInteger still gets the text.
    if (text == nullptr || wanted == NdisParameterInteger) {
        type = NdisParameterInteger;
        data.IntegerData = text != nullptr ? leadingDecimal(*text) : std::get<uint32_t>(value);
        return;
    }
    // The copy comes first because the string handed out must refer to text that lives in the key,
    // not to the caller's local value.
    out.text = *text;
    data.StringData = ndisStringOf(out.text);
    // A multi-string has a zero after each of its strings, so a trailing zero tells it from a
    // plain string. Empty text counts as a plain string.
    type = text->ends_with(u'\0') ? NdisParameterMultiString : NdisParameterString;
    if (type == NdisParameterMultiString)
        data.StringData.Length = data.StringData.MaximumLength;
}

} // namespace

void NTAPI NdisOpenProtocolConfiguration(PNDIS_STATUS status, PNDIS_HANDLE handle, PNDIS_STRING section)
{
    *status = openKey(u"Services\\" + textOf(*section), handle);
}

void NTAPI NdisOpenConfiguration(PNDIS_STATUS status, PNDIS_HANDLE handle, NDIS_HANDLE context)
{
    *status = openKey(library->host.deviceKey(virtualAdapterOf(context).name()), handle);
}

void NTAPI NdisOpenConfigurationKeyByName(PNDIS_STATUS status, NDIS_HANDLE parent, PNDIS_STRING name,
                                          PNDIS_HANDLE handle)
{
    *status = openKey(static_cast<OpenKey*>(parent)->path + u'\\' + textOf(*name), handle);
}

void NTAPI NdisReadConfiguration(PNDIS_STATUS status, PNDIS_CONFIGURATION_PARAMETER* parameter, NDIS_HANDLE handle,
                                 PNDIS_STRING keyword, NDIS_PARAMETER_TYPE type)
{
    library->checker.requirePassive(__func__);
    auto& key = *static_cast<OpenKey*>(handle);
    const auto value = library->host.readValue(key.path, textOf(*keyword));
    if (!value) {
        *status = NDIS_STATUS_FAILURE;
    } else if (!library->mayAllocate()) {
        *status = NDIS_STATUS_RESOURCES;
    } else {
        fill(key.parameters.emplace_back(), *value, type);
        *parameter = &key.parameters.back().parameter;
        *status = NDIS_STATUS_SUCCESS;
    }
}

void NTAPI NdisCloseConfiguration(NDIS_HANDLE handle)
{
    library->checker.requirePassive(__func__);
    library->checker.released(Resource::ConfigurationKey, handle);
    // Keys opened by name below this one have their own copy of the path, so they may outlive it.
    delete static_cast<OpenKey*>(handle);
}
