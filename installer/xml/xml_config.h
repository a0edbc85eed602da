#pragma once

#include "win32/com_ptr.h"

#include <msxml2.h>

#include <optional>
#include <string>
#include <vector>

/// Reads one XML file with MSXML 3.0, on a thread that has initialised COM. Queries are XSL Patterns, texts are in the
/// ANSI code page, and every failure of MSXML is the answer false.
class XmlConfig {
public:
    bool Load(const std::string& path);

    /// The text of the first match. Without one, `out` stays as it was.
    bool GetValue(const std::string& query, std::string* out) const;
    /// Appends the texts of all matches, in document order. False when there is none.
    bool GetValues(const std::string& query, std::vector<std::string>* out) const;

    /// The same two queries as expressions.
    std::optional<std::string> value(const std::string& query) const;
    std::vector<std::string> values(const std::string& query) const;

private:
    ComPtr<IXMLDOMDocument> m_document;
};

/// The query for one of the elements that `query` names. XSL Patterns count them from 0.
std::string elementAt(const std::string& query, size_t position);
