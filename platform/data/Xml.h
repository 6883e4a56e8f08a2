#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
class xml_document;
}  // namespace pugi

namespace engine::xml {

/// One element of a parsed document. Valid while its Document lives; a default element is empty.
class Element {
public:
    Element() = default;

    explicit operator bool() const { return m_node != nullptr; }
    std::string name() const;
    /// The attribute's value; none when the element has no attribute of that name.
    std::optional<std::string> attribute(std::string_view name) const;
    /// The names of the element's attributes, in document order.
    std::vector<std::string> attributeNames() const;
    /// Direct child elements named `name`, in document order.
    std::vector<Element> children(std::string_view name) const;
    /// Every direct child element, in document order.
    std::vector<Element> children() const;

private:
    friend class Document;
    explicit Element(pugi::xml_node_struct* node) : m_node(node) {}
    pugi::xml_node_struct* m_node = nullptr;
};

/// A parsed XML document. Parsing never reads files or the network: document type declarations are
/// skipped and no entity but the five predefined ones (and character references) is expanded.
/// A text that is not well-formed is refused, including what pugixml alone lets through: a duplicated
/// attribute, a reference to an undefined entity, a character (raw or referenced) outside XML's range.
class Document {
public:
    /// Parses `text`; on failure `error()` says what and where, and `root()` is empty.
    static std::shared_ptr<Document> parse(std::string_view text);
    ~Document();

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    /// The root (document) element; empty when parsing failed or the text had no element.
    Element root() const;

private:
    Document();
    std::unique_ptr<pugi::xml_document> m_doc;
    std::string m_error;
};

}  // namespace engine::xml
