/*
 * Finds tree items by the texts on the way to them, and works context menus by the keyboard. Each
 * path is resolved anew inside the job that uses it, so no item handle is kept between calls.
 * openMenu makes a real right click and then builds a Menu from whichever menu window is visible;
 * choosing moves the highlight with the Down key and confirms with Enter. A lookup that finds
 * nothing fails with the text it looked for.
 */
#include "tests/pages/harness/tree.h"

#include "winclass/tree_ctrl.h"

namespace ui {
namespace {

constexpr wchar_t menuWindowClass[] = L"#32768";

HWND openMenuWindow()
{
    HWND window = nullptr;
    // Hidden menu windows are passed over; the loop ends at a visible one, or with null after the
    // last.
    do
        window = FindWindowExW(nullptr, window, menuWindowClass, nullptr);
    while (window && !IsWindowVisible(window));
    return window;
}

std::wstring labelOf(HMENU menu, int position)
{
    wchar_t label[MAX_PATH] = L"";
    GetMenuStringW(menu, position, label, MAX_PATH, MF_BYPOSITION);
    return label;
}

bool hasState(HMENU menu, int position, UINT state)
{
    return (GetMenuState(menu, position, MF_BYPOSITION) & state) != 0;
}

bool isChoosable(HMENU menu, int position)
{
    // Separators have no label, which is what keeps them out.
    return !labelOf(menu, position).empty() && !hasState(menu, position, MF_GRAYED | MF_DISABLED);
}

int positionOf(HMENU menu, const std::wstring& item)
{
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        // The label must match exactly, with its ampersand and any shortcut text. A greyed item is
        // passed over and so reported as not offered.
        if (labelOf(menu, position) == item && isChoosable(menu, position))
            return position;
    }
    fail(L"the menu does not offer " + item);
}

bool matches(const std::wstring& text, std::wstring_view pattern)
{
    // "Team*" matches "Team 1", and "*" alone matches every text. A star elsewhere in the pattern
    // is an ordinary character.
    return pattern.ends_with(L'*') ? text.starts_with(pattern.substr(0, pattern.size() - 1)) : text == pattern;
}

std::wstring itemText(const CTreeCtrl& tree, HTREEITEM item)
{
    wchar_t text[2 * MAX_PATH] = L"";
    TVITEMW fields{};
    fields.mask = TVIF_TEXT;
    fields.hItem = item;
    fields.pszText = text;
    fields.cchTextMax = std::size(text);
    tree.SendMessage(TVM_GETITEMW, 0, &fields);
    return text;
}

std::vector<HTREEITEM> childrenOf(const CTreeCtrl& tree, HTREEITEM parent)
{
    std::vector<HTREEITEM> items;
    // A null parent stands for the tree itself, so that its children are the roots.
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
        items.push_back(item);
    return items;
}

HTREEITEM findChild(const CTreeCtrl& tree, HTREEITEM parent, const std::wstring& pattern)
{
    std::wstring seen;
    for (HTREEITEM item : childrenOf(tree, parent)) {
        if (matches(itemText(tree, item), pattern))
            return item;
        // Collected for the failure message alone, which then shows what the tree had at this
        // level.
        seen += L"\n  " + itemText(tree, item);
    }
    fail(L"the tree has no item \"" + pattern + L"\" among:" + seen);
}

HTREEITEM find(const CTreeCtrl& tree, const Path& path)
{
    // Each step searches below the item found last, and the first match wins without backtracking.
    // An empty path leaves the item null, which childrenOf takes as the roots.
    HTREEITEM item = nullptr;
    for (const std::wstring& pattern : path)
        item = findChild(tree, item, pattern);
    return item;
}

void addOutline(Texts& lines, const CTreeCtrl& tree, HTREEITEM parent, const std::wstring& indent)
{
    for (HTREEITEM item : childrenOf(tree, parent)) {
        lines.push_back(indent + itemText(tree, item));
        // Depth first: A with child B and grandchild C gives "A", "  B", "    C".
        addOutline(lines, tree, item, indent + L"  ");
    }
}

/// Scrolls to the item, and answers the part of its label that can be seen.
RECT revealLabel(const CTreeCtrl& tree, const Path& path)
{
    HTREEITEM item = find(tree, path);
    tree.EnsureVisible(item);
    const RECT label = tree.GetItemRect(item);
    const RECT client = tree.GetClientRect();
    RECT visible{};
    // A label may be wider than the tree. One from 10 to 400 in a client area of 200 is cut to 10
    // to 200, so that its middle, 105, can still be clicked.
    IntersectRect(&visible, &label, &client);
    return visible;
}

} // namespace

Menu::Menu(const Window& owner) : m_owner(owner)
{
    if (!isOpen())
        fail(L"no menu is open");
    m_menu = reinterpret_cast<HMENU>(SendMessageW(openMenuWindow(), MN_GETHMENU, 0, 0));
}

bool Menu::isOpen()
{
    return openMenuWindow() != nullptr;
}

Texts Menu::enabledItems(const std::wstring& submenu) const
{
    // The submenu is looked up by handle and need not be open, but it must be choosable, or
    // positionOf fails.
    HMENU menu = submenu.empty() ? m_menu : GetSubMenu(m_menu, positionOf(m_menu, submenu));
    Texts items;
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        if (isChoosable(menu, position))
            items.push_back(labelOf(menu, position));
    }
    return items;
}

void Menu::choose(const std::wstring& item) const
{
    highlight(m_menu, item);
    m_owner.pressKey(VK_RETURN);
}

void Menu::choose(const std::wstring& submenu, const std::wstring& item) const
{
    highlight(m_menu, submenu);
    // The Right key opens the submenu, which must happen before the highlight can move inside it.
    m_owner.pressKey(VK_RIGHT);
    highlight(GetSubMenu(m_menu, positionOf(m_menu, submenu)), item);
    m_owner.pressKey(VK_RETURN);
}

void Menu::dismiss() const
{
    // Escape closes one level at a time, so an open submenu takes a further call.
    m_owner.pressKey(VK_ESCAPE);
}

void Menu::highlight(HMENU menu, const std::wstring& item) const
{
    const int position = positionOf(menu, item);
    // pressKey returns once the menu has handled the key, so the state read here is current. The
    // limit allows one press more than there are items: a menu of 5 gives up after 6.
    for (int presses = 0; !hasState(menu, position, MF_HILITE); ++presses) {
        if (presses > GetMenuItemCount(menu))
            fail(L"the keyboard does not reach " + item);
        m_owner.pressKey(VK_DOWN);
    }
}

Texts Tree::children(const Path& path) const
{
    Texts lines = outline(path);
    // Direct children carry no indent, while deeper lines begin with at least two blanks. A label
    // must therefore not begin with two blanks itself.
    std::erase_if(lines, [](const std::wstring& line) { return line.starts_with(L"  "); });
    return lines;
}

Texts Tree::outline(const Path& path) const
{
    return read(handle(), [&] {
        const CTreeCtrl tree(handle());
        Texts lines;
        addOutline(lines, tree, find(tree, path), L"");
        return lines;
    });
}

int Tree::image(const Path& path) const
{
    return read(handle(), [&] {
        const CTreeCtrl tree(handle());
        TVITEMW fields{};
        fields.mask = TVIF_IMAGE;
        fields.hItem = find(tree, path);
        tree.SendMessage(TVM_GETITEMW, 0, &fields);
        return fields.iImage;
    });
}

Path Tree::selection() const
{
    return read(handle(), [this] {
        const CTreeCtrl tree(handle());
        Path path;
        // Climbs from the item to its root and puts each text in front, so the path reads from the
        // root down. It is empty when nothing is selected.
        for (HTREEITEM item = tree.GetSelectedItem(); item; item = tree.GetParentItem(item))
            path.insert(path.begin(), itemText(tree, item));
        return path;
    });
}

void Tree::select(const Path& path) const
{
    requireUsable();
    act(handle(), [window = handle(), path] {
        const CTreeCtrl tree(window);
        tree.SetFocus();
        tree.SelectItem(find(tree, path));
    });
}

void Tree::doubleClick(const Path& path) const
{
    requireUsable();
    act(handle(), [window = handle(), path] { postDoubleClick(window, revealLabel(CTreeCtrl(window), path)); });
}

Menu Tree::openMenu(const Path& path) const
{
    requireUsable();
    act(handle(), [window = handle(), path] {
        const RECT label = revealLabel(CTreeCtrl(window), path);
        // Just inside the label's left edge, at half its height: a label from (20, 40) to (120,
        // 56) gives (21, 48).
        POINT at{label.left + 1, (label.top + label.bottom) / 2};
        ClientToScreen(window, &at);
        SetCursorPos(at.x, at.y);
        // Real mouse input goes to whatever lies under the cursor on the screen, so the cursor has
        // to be moved there first.
        mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
        mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
    });
    // An open menu runs a message loop of its own, which lets act return while the menu is still
    // up.
    return Menu(*this);
}

} // namespace ui
