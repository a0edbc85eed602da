#pragma once

#include "installer/stringbank/stringbank.h"
#include "installer/stringbank/tokens.h"
#include "installer/xml/xml_config.h"

#include <memory>

class SectionKey final : public ISectionKey {
public:
    /// Reads the item element that the query names. False when it lacks one of its parts.
    bool load(const XmlConfig& repository, const std::string& query, const std::vector<Token>& tokens);
    bool hasId(const std::string& id) const { return m_id == id; }

    std::string GetId() override;
    std::vector<std::string>* GetStrings() override { return &m_strings; }
    bool IsOuter() override { return m_outer; }
    bool IsInner() override { return m_inner; }

private:
    std::string m_id;
    std::vector<std::string> m_strings;
    bool m_inner = false;
    bool m_outer = false;
};

class Section final : public ISection {
public:
    /// Reads the section element that the query names. False when there is none, or one of its entries is incomplete.
    bool load(const XmlConfig& repository, const std::string& query);

    int GetKeyCount() override { return static_cast<int>(m_keys.size()); }
    bool GetKeyByIndex(int index, ISectionKey** out) override;
    bool GetKeyById(std::string id, ISectionKey** out) override;

private:
    std::string m_id;
    std::vector<std::unique_ptr<SectionKey>> m_keys;
};
