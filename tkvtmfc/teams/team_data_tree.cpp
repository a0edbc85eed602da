#include "tkvtmfc/teams/team_data_tree.h"

#include "tkvtapi/record_lists.h"
#include "tkvtapi/tkvtapi.h"
#include "tkvtmfc/frame/device_images.h"
#include "tkvtmfc/frame/texts.h"

const PropertyTableEntry* findProperty(const PropertyTable& table, uint32_t id)
{
    return findRecord(table, [id](const PropertyTableEntry& entry) { return entry.id == id; });
}

void CTreeCtrl_TeamData::ShowTeamData(const TeamRecord& team)
{
    ShowTeamProperties(team, showRows(teamRows(team)));
}

void CTreeCtrl_TeamData::ShowAdapterData(const AdapterRecord& adapter, const TeamRecord* team)
{
    ShowAdapterProperties(adapter, showRows(adapterRows(adapter, team)));
}

void CTreeCtrl_TeamData::ShowVirtualData(const VirtualRecord& virtualAdapter, const TeamRecord& team)
{
    showRows(virtualRows(virtualAdapter, team));
}

void CTreeCtrl_TeamData::clear()
{
    m_teamProperties = {};
    m_teamPropertyRows.clear();
    DeleteAllItems();
}

std::optional<uint32_t> CTreeCtrl_TeamData::teamPropertyOf(HTREEITEM row) const
{
    for (const auto& [id, propertyRow] : m_teamPropertyRows) {
        if (propertyRow == row)
            return id;
    }
    return std::nullopt;
}

void CTreeCtrl_TeamData::showPropertyValue(HTREEITEM row, const PropertyTableEntry& property, uint32_t value) const
{
    SetItemText(row, formatText(L"%ls : %ls", property.displayName, propertyValueText(property.id, value).c_str()));
    SetItemData(row, value);
}

int CTreeCtrl_TeamData::CollectTeamPropertyRows(const PropertyTable& table, PropertyList& properties) const
{
    int outOfRange = 0;
    properties = m_teamProperties;
    for (PropertyEntry& property : properties) {
        const auto row = m_teamPropertyRows.find(property.id);
        if (row == m_teamPropertyRows.end())
            continue;
        property.value = static_cast<uint32_t>(GetItemData(row->second));
        const PropertyTableEntry* entry = findProperty(table, property.id);
        if (entry && !isInRange(*entry, property.value))
            ++outOfRange;
    }
    return outOfRange;
}

HTREEITEM CTreeCtrl_TeamData::showRows(const DeviceRows& rows)
{
    clear();
    HTREEITEM properties = InsertItem(L"Properties", TVI_ROOT, DeviceImage::Properties);
    HTREEITEM information = InsertItem(L"Information", TVI_ROOT, DeviceImage::Information);
    HTREEITEM status = InsertItem(L"Status", TVI_ROOT, DeviceImage::Status);
    insertRows(rows.information, information);
    insertRows(rows.status, status);
    Expand(information);
    Expand(status);
    SelectSetFirstVisible(properties);
    return properties;
}

void CTreeCtrl_TeamData::insertRows(const Rows& rows, HTREEITEM parent) const
{
    for (const Row& row : rows)
        insertRows(row.children, InsertItem(row.text, parent, DeviceImage::Row));
}

void CTreeCtrl_TeamData::ShowTeamProperties(const TeamRecord& team, HTREEITEM parent)
{
    if (tkvt_get_team_properties(&team.guid, &m_teamProperties) == tkvt_result_t::Success)
        m_teamPropertyRows = insertProperties(m_teamProperties, parent);
}

void CTreeCtrl_TeamData::ShowAdapterProperties(const AdapterRecord& adapter, HTREEITEM parent) const
{
    if (PropertyList list{}; tkvt_get_adapter_properties(&adapter, &list) == tkvt_result_t::Success)
        insertProperties(list, parent);
}

std::map<uint32_t, HTREEITEM> CTreeCtrl_TeamData::insertProperties(const PropertyList& properties,
                                                                   HTREEITEM parent) const
{
    // Each call of the API locks and commits the network configuration, so the table is fetched once for all rows.
    PropertyTable table{};
    if (tkvt_get_property_table(&table) != tkvt_result_t::Success)
        return {};

    std::map<uint32_t, HTREEITEM> rows;
    for (const PropertyEntry& property : properties) {
        if (property.id == connectionOffloadPropertyId)
            continue;
        const PropertyTableEntry* entry = findProperty(table, property.id);
        if (!entry)
            break;
        rows[property.id] = InsertItem({}, parent, DeviceImage::Row);
        showPropertyValue(rows[property.id], *entry, property.value);
    }
    return rows;
}
