#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/Routine.h"
#include "platform/data/Xml.h"

namespace engine::web {
class Request;
}

namespace game {

/// Downloads the ad configuration document once per start of the game and hands its network lists and
/// identifiers to the sequencer and its promotion links to the promo pop-up. Sits in the first scene,
/// starting after the sequencer exists. The host is the preference "AdConfigHost" (HOST or HOST:PORT,
/// set with `--ad-config-host`); the scheme is http and the path is fixed.
class Reader : public engine::Component {
public:
    static constexpr std::string_view kPath = "/AdsXML/com.Quenmark.velstrand.xml";
    static constexpr std::string_view kHostKey = "AdConfigHost";

    std::string url;
    /// The identifier list: 15 entries, absent until an "IDs" element fills 0..12.
    std::vector<std::optional<std::string>> Adids;
    /// The root element of the last parsed document (kept alive by `xmlDocument`).
    static engine::xml::Element xmlObj;
    static std::shared_ptr<engine::xml::Document> xmlDocument;

    void seturl();
    void SendRequest();
    engine::Routine WaitForRequest(std::shared_ptr<engine::web::Request> request);
    void getIDs();
    /// What a download that arrived without error does with its text: logs it, parses it and runs
    /// `getIDs`; a text that is not one well-formed XML document is logged and applies nothing.
    void applyDocument(const std::string& text);

    /// "http://" + host + kPath; empty when `host` is not a plain HOST or HOST:PORT.
    static std::string configurationUrl(std::string_view host);
    /// A host name or IPv4 address (letters, digits, '.', '-'), or an IPv6 address in brackets,
    /// optionally followed by ':' and a port 1..65535. Nothing that could change the path or the peer.
    static bool isValidHost(std::string_view host);
    /// The list syntax: split at every comma, pieces untrimmed, an empty value gives one empty piece.
    static std::vector<std::string> splitList(std::string_view value);

    void onFirstFrame() override;
};

}  // namespace game
