#pragma once

#include "tkvtmfc/teams/device_rows.h"
#include "winclass/tree_ctrl.h"

#include <map>
#include <optional>

/// Null when the table has no such property.
const PropertyTableEntry* findProperty(const PropertyTable& table, uint32_t id);

/// The properties, information and status of whatever is selected in the teams tree.
class CTreeCtrl_TeamData : public CTreeCtrl {
public:
    void ShowTeamData(const TeamRecord& team);
    /// The team is null for an adapter outside any team.
    void ShowAdapterData(const AdapterRecord& adapter, const TeamRecord* team);
    void ShowVirtualData(const VirtualRecord& virtualAdapter, const TeamRecord& team);
    void clear();

    /// The id of the team property that the row shows; empty for any other row. The row's data is the value.
    std::optional<uint32_t> teamPropertyOf(HTREEITEM row) const;
    void showPropertyValue(HTREEITEM row, const PropertyTableEntry& property, uint32_t value) const;
    /// Fills the list with the team's properties as the rows now have them. One without a row keeps its value.
    /// Answers how many rows are out of range.
    int CollectTeamPropertyRows(const PropertyTable& table, PropertyList& properties) const;

private:
    /// Answers the "Properties" row, which is still empty.
    HTREEITEM showRows(const DeviceRows& rows);
    void insertRows(const Rows& rows, HTREEITEM parent) const;
    void ShowTeamProperties(const TeamRecord& team, HTREEITEM parent);
    void ShowAdapterProperties(const AdapterRecord& adapter, HTREEITEM parent) const;
    std::map<uint32_t, HTREEITEM> insertProperties(const PropertyList& properties, HTREEITEM parent) const;

    PropertyList m_teamProperties{};
    /// By property id.
    std::map<uint32_t, HTREEITEM> m_teamPropertyRows;
};
