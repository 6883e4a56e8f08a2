/*
 * Checks XML text, has pugixml build a tree from it and hands that tree out through light element
 * handles. Parsing runs in stages: a scan of the raw bytes for characters and references,
 * pugixml's own parse, then a walk of the tree for repeated attributes. The first failure fills
 * `m_error`, whose emptiness is what `ok()` reports. An Element holds only a node pointer into the
 * tree its Document owns, and returns names and values as copies.
 */
#include "platform/data/Xml.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>
#include <pugixml.hpp>

namespace engine::xml {

std::string Element::name() const { return m_node ? pugi::xml_node(m_node).name() : std::string(); }

std::optional<std::string> Element::attribute(std::string_view name) const {
    if (!m_node) return std::nullopt;
    for (pugi::xml_attribute a : pugi::xml_node(m_node).attributes()) {
        // An attribute written as a="" yields an engaged optional holding an empty string, which
        // differs from a missing one.
        if (name == a.name()) return std::string(a.value());
    }
    return std::nullopt;
}

std::vector<std::string> Element::attributeNames() const {
    std::vector<std::string> out;
    if (!m_node) return out;
    for (pugi::xml_attribute a : pugi::xml_node(m_node).attributes()) out.emplace_back(a.name());
    return out;
}

std::vector<Element> Element::children(std::string_view name) const {
    std::vector<Element> out;
    if (!m_node) return out;
    for (pugi::xml_node c : pugi::xml_node(m_node).children()) {
        // Text and comment nodes are children too in pugixml, so the node type is tested before
        // the name.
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
// Defined here because the header only forward-declares pugi::xml_document, and unique_ptr needs
// the complete type to delete it.
Document::~Document() = default;

namespace {

// Leaves out most control characters, the surrogates D800 to DFFF, and FFFE and FFFF.
bool isXmlChar(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The reference starting at text[at] ('&'): empty when it is one of the five predefined entities or a
// character reference to a character XML allows; otherwise what is wrong with it.
std::string checkReference(std::string_view text, std::size_t at) {
    const std::size_t semi = text.find(';', at);
    const std::size_t end = semi == std::string_view::npos ? text.size() : semi;
    // At most 64 characters are taken as the body, and a longer distance to the semicolon is
    // rejected below, so a stray '&' followed by a far-off ';' is reported as a literal ampersand.
    std::string_view body = text.substr(at + 1, std::min<std::size_t>(end - at - 1, 64));
    const std::string shown(text.substr(at, std::min<std::size_t>(end - at + 1, 24)));
    if (semi == std::string_view::npos || semi - at - 1 > 64 || body.empty()) {
        return fmt::format("'&' at offset {} does not start a reference (write &amp; for a literal '&')", at);
    }
    if (body.front() == '#') {
        const bool hex = body.size() > 1 && body[1] == 'x';
        // For "&#x41;" the body is "#x41" and the digits are "41", giving 4 * 16 + 1 = 65. Only a
        // lowercase 'x' selects hexadecimal.
        const std::string_view digits = body.substr(hex ? 2 : 1);
        std::uint64_t value = 0;
        bool ok = !digits.empty();
        for (char c : digits) {
            int v = -1;
            if (c >= '0' && c <= '9') v = c - '0';
            else if (hex && c >= 'a' && c <= 'f') v = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F') v = c - 'A' + 10;
            if (v < 0) {
                ok = false;
                break;
            }
            value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(v);
            // Once clamped, the next round gives at most 0x110000 * 16 + 15, far inside 64 bits,
            // and is clamped again. The value therefore also fits the 32-bit cast below, where
            // isXmlChar refuses it.
            if (value > 0x10FFFF) value = 0x110000;  // stays out of range without overflowing
        }
        if (!ok) return fmt::format("character reference '{}' at offset {} is not a number", shown, at);
        if (!isXmlChar(static_cast<std::uint32_t>(value))) {
            return fmt::format("character reference '{}' at offset {} is outside XML's character range", shown, at);
        }
        return {};
    }
    static constexpr std::string_view kPredefined[] = {"lt", "gt", "amp", "apos", "quot"};
    for (std::string_view p : kPredefined) {
        if (body == p) return {};
    }
    return fmt::format(
        "undefined entity '{}' at offset {} (only &lt; &gt; &amp; &apos; &quot; and character references are known)",
        shown, at);
}

// What pugixml lets through but XML calls not well-formed: characters outside XML's range and
// references to undefined entities or to characters outside the range. Comments, CDATA sections,
// processing instructions and the document type declaration are skipped for references (no entity
// they declare is ever expanded, so a document that uses one is refused as well).
std::string checkCharactersAndReferences(std::string_view text) {
    // This first pass covers the whole text, comments and CDATA included, because the character
    // limits hold there too; only the reference pass skips those sections.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        if (u < 0x20 && u != 0x9 && u != 0xA && u != 0xD) {
            return fmt::format("control character 0x{:02X} at offset {} is not allowed in XML", u, i);
        }
        // U+FFFE and U+FFFF in UTF-8.
        if (u == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
            // The two characters are EF BF BE and EF BF BF in UTF-8; masking the last byte with
            // 0xFE maps both to BE.
            return fmt::format("character U+FFF{} at offset {} is not allowed in XML",
                               static_cast<unsigned char>(text[i + 2]) == 0xBE ? 'E' : 'F', i);
        }
    }
    // Leaves `i` on the last character of the closing mark, so the outer loop's ++i resumes just
    // after it. With no closing mark, the scan ends.
    auto skipTo = [&](std::size_t& i, std::string_view close) {
        const std::size_t e = text.find(close, i);
        i = e == std::string_view::npos ? text.size() : e + close.size() - 1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest = text.substr(i);
        // Comments and CDATA are tested before the general "<!" case, which would match them as
        // well.
        if (rest.starts_with("<!--")) {
            skipTo(i, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            skipTo(i, "]]>");
        } else if (rest.starts_with("<?")) {
            skipTo(i, "?>");
        } else if (rest.starts_with("<!")) {
            // A declaration, with an internal subset in brackets and quoted literals.
            int depth = 0;
            char quote = 0;
            // A '>' ends the declaration only outside quotes and brackets. In <!DOCTYPE a
            // [<!ENTITY b "x>y">]> the first '>' is quoted, the second is at depth 1, and the
            // third, after ']' has brought the depth back to 0, ends it.
            for (++i; i < text.size(); ++i) {
                const char c = text[i];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '[') {
                    ++depth;
                } else if (c == ']') {
                    --depth;
                } else if (c == '>' && depth <= 0) {
                    break;
                }
            }
        } else if (text[i] == '&') {
            std::string why = checkReference(text, i);
            if (!why.empty()) return why;
        }
    }
    return {};
}

// pugixml keeps every attribute as written; XML allows each name once per element.
std::string checkDuplicateAttributes(pugi::xml_node root) {
    // An explicit stack replaces recursion, so deep nesting does not use up the call stack. The
    // last child is popped first, so with several faulty elements the one reported need not be the
    // earliest in the text. `names` holds views into the tree's own strings and is cleared for
    // each element.
    std::vector<std::string_view> names;
    std::vector<pugi::xml_node> stack{root};
    while (!stack.empty()) {
        pugi::xml_node n = stack.back();
        stack.pop_back();
        // The document node has no attributes but must pass this test, or its children would never
        // be pushed.
        if (n.type() != pugi::node_element && n.type() != pugi::node_document) continue;
        names.clear();
        for (pugi::xml_attribute a : n.attributes()) {
            const std::string_view name = a.name();
            if (std::find(names.begin(), names.end(), name) != names.end()) {
                return fmt::format("duplicate attribute \"{}\" on <{}>", name, n.name());
            }
            names.push_back(name);
        }
        for (pugi::xml_node c : n.children()) stack.push_back(c);
    }
    return {};
}

}  // namespace

std::shared_ptr<Document> Document::parse(std::string_view text) {
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<Document> d(new Document());
    // Runs on the raw text because pugixml expands references while parsing, after which a bad one
    // could no longer be told from ordinary text. The offsets reported are thus byte positions in
    // `text`.
    if (std::string why = checkCharactersAndReferences(text); !why.empty()) {
        d->m_error = "XML error: " + why;
        return d;
    }
    // parse_default: no DOCTYPE processing, so no external or custom entity is ever resolved.
    const pugi::xml_parse_result r =
        d->m_doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!r) {
        d->m_error = fmt::format("XML error: {} at offset {}", r.description(), r.offset);
    } else if (!d->m_doc->document_element()) {
        d->m_error = "XML error: the document has no root element";
    } else if (std::string why = checkDuplicateAttributes(*d->m_doc); !why.empty()) {
        d->m_error = "XML error: " + why;
    }
    // pugixml can keep the nodes it built before an error, and a duplicate attribute is found only
    // after a successful parse, so the tree is dropped in both cases.
    if (!d->ok()) d->m_doc->reset();
    return d;
}

Element Document::root() const {
    if (!ok()) return {};
    return Element(m_doc->document_element().internal_object());
}

}  // namespace engine::xml
