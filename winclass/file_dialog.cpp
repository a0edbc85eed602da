#include "winclass/file_dialog.h"

#include <algorithm>
#include <iterator>

namespace {

/// Takes the first field off the filter, without the blanks around it.
std::wstring_view takeField(std::wstring_view& filter)
{
    std::wstring_view field = filter.substr(0, filter.find(L'|'));
    filter.remove_prefix(std::min(field.size() + 1, filter.size()));
    field.remove_prefix(std::min(field.find_first_not_of(L' '), field.size()));
    return field.substr(0, field.find_last_not_of(L' ') + 1);
}

/// The system wants pairs of terminated texts.
std::wstring systemFilter(std::wstring_view filter)
{
    std::wstring pairs;
    for (auto description = takeField(filter); !description.empty(); description = takeField(filter)) {
        const std::wstring_view pattern = takeField(filter);
        pairs.append(description).push_back(L'\0');
        pairs.append(pattern.empty() ? L"*.*" : pattern).push_back(L'\0');
    }
    return pairs;
}

} // namespace

CFileDialog::CFileDialog(Purpose purpose, std::wstring defaultExtension, DWORD flags, std::wstring_view filter,
                         const CWnd& parent)
    : m_purpose(purpose), m_defaultExtension(std::move(defaultExtension)), m_flags(flags),
      m_filter(systemFilter(filter)), m_owner(GetAncestor(parent.GetSafeHwnd(), GA_ROOT))
{
}

std::optional<std::wstring> CFileDialog::DoModal() const
{
    wchar_t path[MAX_PATH] = {};
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = m_owner;
    request.lpstrFilter = m_filter.c_str();
    request.lpstrFile = path;
    request.nMaxFile = std::size(path);
    request.lpstrDefExt = m_defaultExtension.c_str();
    request.Flags = m_flags | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;

    if (!(m_purpose == Purpose::Open ? GetOpenFileNameW(&request) : GetSaveFileNameW(&request)))
        return std::nullopt;
    return path;
}
