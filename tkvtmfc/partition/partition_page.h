#pragma once

#include "tkvtmfc/frame/management_page.h"
#include "tkvtmfc/partition/card.h"
#include "tkvtmfc/partition/personality_rules.h"
#include "winclass/menu.h"

#include <optional>
#include <vector>

/// "NIC Partition Management": every partitionable card of the machine, with its ports and their functions.
class CPropertyPageNpar : public CPropertyPage_Management {
public:
    CPropertyPageNpar();

private:
    enum class TreeLevel { Root, Port, Function };

    /// Points into the card table, so it is good for as long as the busy flag keeps refreshes away.
    struct Selection {
        NparCard& card;
        const NparFunction& function;
    };

    // The page and its trees: partition_page.cpp

    MessageMap GetMessageMap() const override;
    void DoDataExchange() override;
    bool OnInitDialog() override;
    bool activate() override;
    void refresh() override;

    /// Reads every card's flash again. The selection stays on its function, if that is still shown.
    void BuildPartitionTree();
    void addPortNode(size_t cardIndex, uint32_t port, HTREEITEM root);
    void AddFunctionNode(size_t cardIndex, const NparFunction& function, HTREEITEM portNode);
    TreeLevel GetTreeLevel(HTREEITEM item) const;
    /// Nothing unless a function node is selected.
    std::optional<Selection> selection();
    void OnTvnSelchangedTreeNparCfg();
    void ShowFunctionDetails(const Selection& selected) const;
    void showRebootNotice();

    // The context menu and its commands: partition_commands.cpp

    LRESULT OnNMRclick();
    void OnContextMenu(WPARAM source, LPARAM position);
    void UpdateContextMenu(const CMenu& menu);
    void OnCmdFuncType();
    void OnCmdNparConfig();
    void OnCmdEswCounters();
    void OnCmdRefresh() { OnRefreshMessage(); }

    /// Runs a command on the selected function with the busy flag held, then brings the page up to date.
    /// The command answers whether it changed the flash.
    void runCommand(bool (CPropertyPageNpar::*command)(const Selection&));
    bool changePersonality(const Selection& selected);
    bool configureBandwidth(const Selection& selected);
    bool showStatistics(const Selection& selected);
    void runDialog(CDialog& dialog);

    std::vector<NparCard> m_cards;
    /// The function that was selected last. Unlike its node and its card's index, it outlasts a refresh.
    std::optional<PciLocation> m_selectedPlace;
    CTreeCtrl m_partitions;
    CTreeCtrl m_details;
};
