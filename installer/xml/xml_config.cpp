#include "installer/xml/xml_config.h"

#include "win32/ansi_text.h"
#include "win32/bstr.h"

// The toolchain declares it, but has it in none of its libraries.
const CLSID CLSID_DOMDocument30 = {0xF5078F32, 0xC551, 0x11D3, {0x89, 0xB9, 0x00, 0x00, 0xF8, 0x1F, 0xE2, 0x21}};

namespace {

Bstr toBstr(const std::string& text)
{
    return Bstr(SysAllocString(ansiToWide(text).c_str()));
}

bool readText(IXMLDOMNode& node, std::string& out)
{
    Bstr text;
    if (FAILED(node.get_text(text.put())))
        return false;
    out = wideToAnsi({text.get(), SysStringLen(text.get())});
    return true;
}

} // namespace

bool XmlConfig::Load(const std::string& path)
{
    if (FAILED(m_document.create(CLSID_DOMDocument30, IID_IXMLDOMDocument, CLSCTX_ALL)))
        return false;

    const Bstr name = toBstr(path);
    VARIANT source{};
    source.vt = VT_BSTR;
    source.bstrVal = name.get();
    VARIANT_BOOL loaded = VARIANT_FALSE;
    return SUCCEEDED(m_document->load(source, &loaded)) && loaded == VARIANT_TRUE;
}

bool XmlConfig::GetValue(const std::string& query, std::string* out) const
{
    ComPtr<IXMLDOMNode> node;
    return m_document && SUCCEEDED(m_document->selectSingleNode(toBstr(query).get(), node.put())) && node &&
           readText(*node.get(), *out);
}

bool XmlConfig::GetValues(const std::string& query, std::vector<std::string>* out) const
{
    ComPtr<IXMLDOMNodeList> nodes;
    if (!out || !m_document || FAILED(m_document->selectNodes(toBstr(query).get(), nodes.put())) || !nodes)
        return false;

    std::vector<std::string> texts;
    ComPtr<IXMLDOMNode> node;
    HRESULT result = S_OK;
    while ((result = nodes->nextNode(node.put())) == S_OK && node) {
        if (!readText(*node.get(), texts.emplace_back()))
            return false;
    }
    if (FAILED(result))
        return false;
    out->insert(out->end(), texts.begin(), texts.end());
    return !texts.empty();
}

std::optional<std::string> XmlConfig::value(const std::string& query) const
{
    std::string text;
    return GetValue(query, &text) ? std::optional(text) : std::nullopt;
}

std::vector<std::string> XmlConfig::values(const std::string& query) const
{
    std::vector<std::string> texts;
    GetValues(query, &texts);
    return texts;
}

std::string elementAt(const std::string& query, size_t position)
{
    return query + "[ " + std::to_string(position) + " ]";
}
