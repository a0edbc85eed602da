// Message maps: a window class lists which of its member functions handles which message.
//
//     MessageMap CDialog_Example::GetMessageMap() const
//     {
//         static constexpr MessageMapEntry entries[] = {
//             onCommand<&CDialog_Example::OnBnClickedOk>(IDOK),
//             onNotify<&CDialog_Example::OnItemChanged>(LVN_ITEMCHANGED, IDC_LIST),
//         };
//         return entries;
//     }
//
// A handler may leave out its parameters, and answers 0 by returning nothing. Otherwise it takes
//     for a command:        (UINT id)
//     for a notification:   (NMHDR&), or a reference to the notification's own record
//     for another message:  (WPARAM, LPARAM)
#pragma once

#include <windows.h>

#include <span>
#include <type_traits>

class CWnd;

struct MessageMapEntry {
    UINT message;
    UINT code;    ///< The notification code; 0 for a plain message.
    UINT firstId; ///< The ids of the commands or controls; 0 for a plain message.
    UINT lastId;
    LRESULT (*invoke)(CWnd& window, WPARAM wParam, LPARAM lParam);
};

using MessageMap = std::span<const MessageMapEntry>;

/// Stands in a control's map for a WM_NOTIFY that the control itself sent to its parent.
inline constexpr UINT reflectedNotifyMessage = WM_USER + 0x1C00 + WM_NOTIFY;

namespace MessageMapDetail {

template <typename Owner, typename Result, typename... Parameters>
LRESULT call(Result (Owner::*handler)(Parameters...), CWnd& window, WPARAM wParam, LPARAM lParam)
{
    Owner& owner = static_cast<Owner&>(window);
    const auto run = [&] {
        if constexpr (sizeof...(Parameters) == 0)
            return (owner.*handler)();
        else if constexpr (sizeof...(Parameters) == 2)
            return (owner.*handler)(wParam, lParam);
        else if constexpr ((std::is_reference_v<Parameters> && ...))
            return (owner.*handler)(*reinterpret_cast<std::remove_reference_t<Parameters>*>(lParam)...);
        else
            return (owner.*handler)(LOWORD(wParam));
    };
    if constexpr (std::is_void_v<Result>) {
        run();
        return 0;
    } else {
        return run();
    }
}

template <auto Handler>
LRESULT invoke(CWnd& window, WPARAM wParam, LPARAM lParam)
{
    return call(Handler, window, wParam, lParam);
}

} // namespace MessageMapDetail

template <auto Handler>
constexpr MessageMapEntry onMessage(UINT message)
{
    return {message, 0, 0, 0, MessageMapDetail::invoke<Handler>};
}

/// Menu commands, or clicks of buttons.
template <auto Handler>
constexpr MessageMapEntry onCommandRange(UINT firstId, UINT lastId)
{
    return {WM_COMMAND, BN_CLICKED, firstId, lastId, MessageMapDetail::invoke<Handler>};
}

template <auto Handler>
constexpr MessageMapEntry onCommand(UINT id)
{
    return onCommandRange<Handler>(id, id);
}

/// A control's notification that comes as WM_COMMAND, such as CBN_SELCHANGE.
template <auto Handler>
constexpr MessageMapEntry onControl(UINT code, UINT id)
{
    return {WM_COMMAND, code, id, id, MessageMapDetail::invoke<Handler>};
}

template <auto Handler>
constexpr MessageMapEntry onNotify(UINT code, UINT id)
{
    return {WM_NOTIFY, code, id, id, MessageMapDetail::invoke<Handler>};
}

/// In a control's own map: a notification that it handles in place of its parent.
template <auto Handler>
constexpr MessageMapEntry onReflectedNotify(UINT code)
{
    return {reflectedNotifyMessage, code, 0, 0, MessageMapDetail::invoke<Handler>};
}
