/*
 * Wraps pugixml so that callers see plain strings and small element handles. A Document owns the
 * tree, and an Element is a bare pointer into it, turned back into a pugixml node for each query.
 * An empty element answers with empty results, so lookups can be chained without checks.
 */
#include "platform/data/Xml.h"

#include <fmt/format.h>
#include <pugixml.hpp>

namespace engine::xml {

std::string Element::name() const { return m_node ? pugi::xml_node(m_node).name() : std::string(); }

std::optional<std::string> Element::attribute(std::string_view name) const {
    if (!m_node) return std::nullopt;
    for (pugi::xml_attribute a : pugi::xml_node(m_node).attributes()) {
        // The first match wins; an attribute present with no text gives an empty string, not none.
        if (name == a.name()) return std::string(a.value());
    }
    return std::nullopt;
}

std::vector<Element> Element::children(std::string_view name) const {
    std::vector<Element> out;
    if (!m_node) return out;
    for (pugi::xml_node c : pugi::xml_node(m_node).children()) {
        if (c.type() == pugi::node_element && name == c.name()) out.push_back(Element(c.internal_object()));
    }
    return out;
}

std::vector<Element> Element::children() const {
    std::vector<Element> out;
    if (!m_node) return out;
    for (pugi::xml_node c : pugi::xml_node(m_node).children()) {
        if (c.type() == pugi::node_element) out.push_back(Element(c.internal_object()));
    }
    return out;
}

Document::Document() : m_doc(std::make_unique<pugi::xml_document>()) {}
// Defined here because deleting the tree needs pugi::xml_document to be a complete type.
Document::~Document() = default;

std::shared_ptr<Document> Document::parse(std::string_view text) {
    std::shared_ptr<Document> d(new Document());
    // parse_default: no DOCTYPE processing, so no external or custom entity is ever resolved.
    const pugi::xml_parse_result r =
        d->m_doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!r) {
        d->m_error = fmt::format("XML error: {} at offset {}", r.description(), r.offset);
    } else if (!d->m_doc->document_element()) {
        d->m_error = "XML error: the document has no root element";
    }
    return d;
}

Element Document::root() const {
    // A failed parse can leave a partial tree, which this check keeps from callers.
    if (!ok()) return {};
    return Element(m_doc->document_element().internal_object());
}

}  // namespace engine::xml
