#include "tkvtmfc/partition/partition_page.h"

#include "tkvtmfc/frame/message_boxes.h"
#include "tkvtmfc/partition/card_commands.h"
#include "tkvtmfc/partition/card_discovery.h"
#include "tkvtmfc/partition/node_texts.h"
#include "tkvtmfc/partition/reboot_marker.h"
#include "tkvtmfc/partition/resource.h"

namespace {

constexpr std::string_view helpText =
    R"({\rtf1\ansi {\b NIC Partitioning Help \b0 \par The box on the left shows current network and storage adapters )"
    R"(on the system. \line Right-clicking on the adapter name will popup a context menu for functions such as \line )"
    R"(- Setting bandwidth limits \line - Changing device personality \line - Monitoring ESwitch statistics \line )";

/// A function node's data holds its card's index above the function's number.
constexpr unsigned functionBits = 4;
constexpr size_t functionBitsMask = (1 << functionBits) - 1;

DeviceImage::Index imageOf(const NparFunction& function)
{
    if (!function.installed)
        return DeviceImage::NotInstalled;
    if (!isNetwork(function.personality))
        return DeviceImage::Storage;
    return ::imageOf(g_TheApp.GetConnectionStatus(function.guid));
}

} // namespace

CPropertyPageNpar::CPropertyPageNpar() : CPropertyPage_Management(IDD_PARTITION_MANAGEMENT, g_TheApp.dwNparBusy) {}

MessageMap CPropertyPageNpar::GetMessageMap() const
{
    static constexpr MessageMapEntry entries[] = {
        onNotify<&CPropertyPageNpar::OnTvnSelchangedTreeNparCfg>(TVN_SELCHANGEDW, IDC_TREE_PARTITIONS),
        onNotify<&CPropertyPageNpar::OnNMRclick>(NM_RCLICK, IDC_TREE_PARTITIONS),
        onMessage<&CPropertyPageNpar::OnContextMenu>(WM_CONTEXTMENU),
        onCommand<&CPropertyPageNpar::OnCmdNparConfig>(ID_CONFIGURE_FUNCTION),
        onCommand<&CPropertyPageNpar::OnCmdEswCounters>(ID_ESWITCH_STATISTICS),
        onCommand<&CPropertyPageNpar::OnCmdFuncType>(ID_CHANGE_FUNCTION_TYPE),
        onCommand<&CPropertyPageNpar::OnCmdRefresh>(ID_NPAR_REFRESH),
    };
    return entries;
}

void CPropertyPageNpar::DoDataExchange()
{
    DDX_Control(IDC_TREE_PARTITIONS, m_partitions);
    DDX_Control(IDC_TREE_FUNCTION_INFO, m_details);
}

bool CPropertyPageNpar::OnInitDialog()
{
    CPropertyPage_Management::OnInitDialog();
    m_partitions.SetImageList(imgDeviceClasses);
    ctlHowTo.SetRichText(helpText);
    return true;
}

bool CPropertyPageNpar::activate()
{
    if (createStatusBar())
        return true;
    showError(*this, L"Not enough memory to perform the operation\n", L"Partition Management");
    return false;
}

void CPropertyPageNpar::refresh()
{
    statusBar().SetStateText(L"Refreshing");
    ProgressRun progress(statusBar());
    m_cards.clear();
    std::optional<std::vector<NparCard>> cards = discoverCards();
    if (!cards)
        return;
    m_cards = std::move(*cards);
    BuildPartitionTree();
    progress.end();
    if (IsRebootPending())
        showRebootNotice();
}

void CPropertyPageNpar::BuildPartitionTree()
{
    // Left to itself, the tree would pass the selection from one doomed node to the next.
    const std::optional<PciLocation> selectedPlace = m_selectedPlace;
    m_partitions.SelectItem(nullptr);
    m_partitions.DeleteAllItems();
    m_selectedPlace = selectedPlace;

    HTREEITEM partitioned = m_partitions.InsertItem(L"Partitioned Adapters", TVI_ROOT, DeviceImage::Folder);
    HTREEITEM unpartitioned = m_partitions.InsertItem(L"Unpartitioned Adapters", TVI_ROOT, DeviceImage::Folder);
    for (size_t cardIndex = 0; cardIndex < m_cards.size(); ++cardIndex) {
        NparCard& card = m_cards[cardIndex];
        loadPersonalities(card);
        if (!card.has(CardFeature::Partitioning))
            continue;
        for (uint32_t port = 0; port < portsPerCard; ++port)
            addPortNode(cardIndex, port, isPartitioned(card, port) ? partitioned : unpartitioned);
    }
    m_partitions.Expand(partitioned);
    m_partitions.Expand(unpartitioned);

    HTREEITEM selected = m_partitions.GetSelectedItem();
    m_partitions.EnsureVisible(selected ? selected : partitioned);
}

void CPropertyPageNpar::addPortNode(size_t cardIndex, uint32_t port, HTREEITEM root)
{
    const NparCard& card = m_cards[cardIndex];
    HTREEITEM portNode = m_partitions.InsertItem(portLabel(card, port), root, DeviceImage::Folder);
    for (const uint32_t number : shownFunctions(card, port))
        AddFunctionNode(cardIndex, card.functions[number], portNode);
    m_partitions.Expand(portNode);
}

void CPropertyPageNpar::AddFunctionNode(size_t cardIndex, const NparFunction& function, HTREEITEM portNode)
{
    const LPARAM data = cardIndex << functionBits | function.number;
    HTREEITEM node = m_partitions.InsertItem(functionLabel(function), portNode, imageOf(function), data);
    if (m_cards[cardIndex].locationOf(function) == m_selectedPlace)
        m_partitions.SelectItem(node);
}

CPropertyPageNpar::TreeLevel CPropertyPageNpar::GetTreeLevel(HTREEITEM item) const
{
    HTREEITEM parent = m_partitions.GetParentItem(item);
    if (!parent)
        return TreeLevel::Root;
    return m_partitions.GetParentItem(parent) ? TreeLevel::Function : TreeLevel::Port;
}

std::optional<CPropertyPageNpar::Selection> CPropertyPageNpar::selection()
{
    HTREEITEM item = m_partitions.GetSelectedItem();
    if (!item || GetTreeLevel(item) != TreeLevel::Function)
        return std::nullopt;
    const size_t data = m_partitions.GetItemData(item);
    const size_t cardIndex = data >> functionBits;
    // A refresh that could not list the devices leaves the old nodes without their cards.
    if (cardIndex >= m_cards.size())
        return std::nullopt;
    NparCard& card = m_cards[cardIndex];
    return Selection{card, card.functions[data & functionBitsMask]};
}

void CPropertyPageNpar::OnTvnSelchangedTreeNparCfg()
{
    if (const std::optional<Selection> selected = selection()) {
        m_selectedPlace = selected->card.locationOf(selected->function);
        ShowFunctionDetails(*selected);
    } else {
        m_selectedPlace.reset();
        m_details.DeleteAllItems();
    }
}

void CPropertyPageNpar::ShowFunctionDetails(const Selection& selected) const
{
    const std::optional<tkvt_pci_cfg_t> config = queryPciConfig(selected.card);
    if (!config)
        return;
    m_details.DeleteAllItems();
    HTREEITEM root = m_details.InsertItem(L"Function Info");
    for (const std::wstring& row : functionDetails(selected.card, config->functions[selected.function.number]))
        m_details.InsertItem(row, root);
    m_details.Expand(root);
}

void CPropertyPageNpar::showRebootNotice()
{
    statusBar().SetStateText(L"Reboot Pending");
}
