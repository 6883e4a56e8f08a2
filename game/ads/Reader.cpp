/*
 * Fetches the ad configuration over the network and applies it to the ad objects of the scene.
 * Control runs from onFirstFrame through seturl and SendRequest to the routine WaitForRequest,
 * which hands the text to applyDocument and then getIDs, or starts the sequencer's offline set-up
 * when the request failed. The parsed document and its root are static and shared by all
 * instances, while the address and identifier list belong to one Reader. The sequencer must exist
 * before the first frame, since without it nothing is requested.
 */
#include "game/ads/Reader.h"

#include <cmath>
#include <cstdlib>

#include <array>
#include <cctype>

#include <fmt/format.h>

#include "game/ads/AdsSequence.h"
#include "game/ads/Promo_Image.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/core/Prefs.h"
#include "platform/core/World.h"
#include "platform/web/Web.h"

namespace game {

engine::xml::Element Reader::xmlObj;
std::shared_ptr<engine::xml::Document> Reader::xmlDocument;

namespace {

// Attributes of the identifier list entries 0..12; 13 and 14 stay absent.
constexpr std::array<const char*, 13> kIdAttributes = {"AdmobInterstitialAdUnitID",
                                                       "AdmobRewardedVideoAdUnitID",
                                                       "AdmobBannerAdUnitID",
                                                       "AdmobNativeAdUnitID",
                                                       "ApplovinID",
                                                       "UnityadsAppID",
                                                       "StartappApplicationId",
                                                       "FacebookInterstitialUnitId",
                                                       "FacebookRewardedUnitId",
                                                       "FacebookNativeId",
                                                       "FacebookBannerId",
                                                       "ChartboostAppID",
                                                       "ChartboostAppSignature"};

}  // namespace

// Splits the text into a name and an optional port and checks each by its own character set. A
// slash, an at sign, a space or a question mark is in neither set, so it fails the check.
bool Reader::isValidHost(std::string_view host) {
    if (host.empty() || host.size() > 255) return false;
    std::string_view name = host;
    std::string_view port;
    if (host.front() == '[') {
        const auto close = host.find(']');
        // A closing bracket at index 1 means "[]", which holds no address.
        if (close == std::string_view::npos || close == 1) return false;
        for (char c : host.substr(1, close - 1)) {
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        }
        // After the bracket only nothing or a colon with a port may follow: "[a:b]:80" has its
        // bracket at index 4, leaving ":80" and the port "80".
        const std::string_view rest = host.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            port = rest.substr(1);
            if (port.empty()) return false;
        }
        name = {};
    } else {
        // The first colon ends the name. An address with several colons and no brackets therefore
        // fails: either its name is empty or its port part contains a colon, which is not a digit.
        const auto colon = host.find(':');
        if (colon != std::string_view::npos) {
            name = host.substr(0, colon);
            port = host.substr(colon + 1);
            if (port.empty()) return false;
        }
        if (name.empty()) return false;
        for (char c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
        }
        if (name.front() == '-' || name.front() == '.') return false;
    }
    // An empty port here means that none was given, because a colon with nothing after it has
    // already returned false.
    if (!port.empty()) {
        // Five digits give at most 99999, so the sum below cannot overflow an int; the range check
        // afterwards rejects 0 and 65536 to 99999.
        if (port.size() > 5) return false;
        int value = 0;
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return false;
    }
    return true;
}

std::string Reader::configurationUrl(std::string_view host) {
    // The empty result is the signal SendRequest tests for to report a bad or unset host.
    if (!isValidHost(host)) return {};
    return fmt::format("http://{}{}", host, kPath);
}

// Each piece is copied into its own string, so the result may outlive the text behind `value`. For
// example "a,,b" gives "a", "" and "b", and a trailing comma adds a last empty piece.
std::vector<std::string> Reader::splitList(std::string_view value) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const auto comma = value.find(',', start);
        if (comma == std::string_view::npos) {
            pieces.emplace_back(value.substr(start));
            return pieces;
        }
        pieces.emplace_back(value.substr(start, comma - start));
        start = comma + 1;
    }
}

void Reader::onFirstFrame() {
    AdsSequence* sequencer = AdsSequence::instance.get();
    if (!sequencer) {
        engine::log("Reader: no AdsSequence in the scene; place the Reader after the sequencer");
        return;
    }
    // Once per start of the game: a reloaded first scene brings a new Reader, which stays quiet.
    if (sequencer->configurationRequested) return;
    // The flag lives on the sequencer, not on this Reader, so that it outlasts the Reader that set
    // it.
    sequencer->configurationRequested = true;
    seturl();
    Adids.assign(15, std::nullopt);
}

// Reads the host anew on each call, so a changed preference takes effect here. When the network is
// reachable the request goes out even with an empty url, because SendRequest turns that into a
// logged failure. Otherwise no request starts, and only NoInternet is set, which keeps adAvailable
// from touching its buttons.
void Reader::seturl() {
    url = configurationUrl(world().prefs().getString(kHostKey));
    AdsSequence* sequencer = AdsSequence::instance.get();
    engine::web::Web* web = engine::web::Web::current();
    const auto state = web ? web->reachability() : engine::web::Reachability::NotReachable;
    if (state == engine::web::Reachability::ReachableViaLocalAreaNetwork ||
        state == engine::web::Reachability::ReachableViaCarrierDataNetwork) {
        SendRequest();
        if (sequencer) sequencer->NoInternet = false;
    } else {
        engine::log("Internet Not Available...");
        if (sequencer) sequencer->NoInternet = true;
    }
}

// Each outcome yields a request object, including those that fail before any download, so that
// WaitForRequest is the one place where errors are logged and the offline set-up is started.
void Reader::SendRequest() {
    std::shared_ptr<engine::web::Request> request;
    engine::web::Web* web = engine::web::Web::current();
    const std::string host = world().prefs().getString(kHostKey);
    if (url.empty()) {
        request = engine::web::Request::failed(
            url, engine::web::RequestKind::Text,
            host.empty()
                ? std::string("no ad configuration host is set (start the game once with --ad-config-host HOST[:PORT])")
                : fmt::format("the ad configuration host '{}' is not a HOST or HOST:PORT", host));
    } else if (!web) {
        request = engine::web::Request::failed(url, engine::web::RequestKind::Text, "no web service in this world");
    } else {
        request = web->downloadText(url);
    }
    startRoutine(WaitForRequest(std::move(request)));
}

// The request is taken by value, so the routine's frame shares ownership of it and keeps it alive
// while suspended.
engine::Routine Reader::WaitForRequest(std::shared_ptr<engine::web::Request> request) {
    co_await engine::web::waitFor(request);
    // Looked up only after the wait, because the sequencer may have gone while the download ran.
    AdsSequence* sequencer = AdsSequence::instance.get();
    if (request->error()) {
        engine::log(engine::escapeForLog(*request->error()));
        engine::log("Error");
        if (!sequencer) co_return;
        sequencer->InspectorInterstitialAdsInit_Withoutnet();
        sequencer->InspectorRewardAdsInit_Withoutnet();
        sequencer->InspectorNativeAdsInit_Withoutnet();
        sequencer->AdsIdsInit_withoutNet();
        co_return;
    }
    applyDocument(request->text());
}

void Reader::applyDocument(const std::string& text) {
    // The document is remote text: logged as its size and first lines, control characters escaped.
    engine::log("Ad configuration downloaded: " + engine::textSummary(text));
    auto document = engine::xml::Document::parse(text);
    if (!document->ok()) {
        engine::logf("Ad configuration not applied: {}", engine::escapeForLog(document->error()));
        return;
    }
    // Replaced only after a successful parse, so a malformed text leaves the previous document and
    // root in place.
    xmlDocument = document;
    xmlObj = document->root();
    getIDs();
}

namespace {

// The attributes every "IDs" element must carry (the promotion links are optional).
std::vector<const char*> requiredAttributes() {
    // Six network lists plus the 13 identifiers make 19 required names. A name added to
    // kIdAttributes becomes required as well, and needs a place in the 15 entries of Adids.
    std::vector<const char*> names = {"MainMenu", "OnSuccess", "OnFailure", "LoadingScene1", "onReward", "onNative"};
    names.insert(names.end(), kIdAttributes.begin(), kIdAttributes.end());
    return names;
}

}  // namespace

// Works in two passes over the "IDs" elements: the first only checks, the second applies. With
// several elements the later ones overwrite the identifiers of the earlier ones, and with none
// nothing is applied.
void Reader::getIDs() {
    AdsSequence* sequencer = AdsSequence::instance.get();
    const std::vector<engine::xml::Element> elements = xmlObj.children("IDs");
    engine::logf("IDs elements under <{}>: {}", engine::escapeForLog(xmlObj.name()), elements.size());
    if (!sequencer) return;
    // A document is applied whole or not at all: every element is checked before anything of it
    // reaches the sequencer, the preferences or the promotion pop-up.
    static const std::vector<const char*> kRequired = requiredAttributes();
    // applyDocument can be called without onFirstFrame having sized the list, and the indexed
    // writes below need the entries to exist.
    if (Adids.size() != 15) Adids.assign(15, std::nullopt);
    for (std::size_t n = 0; n < elements.size(); ++n) {
        for (const char* name : kRequired) {
            if (elements[n].attribute(name)) continue;
            engine::logf("Ad configuration not applied: IDs element {} of {} has no \"{}\" attribute", n + 1,
                         elements.size(), name);
            return;
        }
    }
    for (const engine::xml::Element& e : elements) {
        // Dereferencing without a test relies on the first pass, so use this only for names in
        // kRequired; optional attributes are tested one by one.
        auto value = [&](const char* name) { return *e.attribute(name); };
        // Promotion: skipped quietly when a link list is missing.
        {
            auto store = e.attribute("storeLink");
            auto images = e.attribute("imgLinks");
            Promo_Image* promo = Promo_Image::ins.get();
            if (store && images && promo) promo->PromoLinks(splitList(*store), splitList(*images));
        }
        // Optional: how often the ad buttons may bring a full-screen ad; a value that is no
        // non-negative number keeps the built-in interval.
        if (auto interval = e.attribute("InterstitialInterval")) {
            char* end = nullptr;
            const float seconds = std::strtof(interval->c_str(), &end);
            // The whole text must be a number: "30" is accepted, while "30s" stops at the "s" and
            // an empty text converts nothing. strtof also reads "inf" and "nan", which isfinite
            // turns away.
            if (end != interval->c_str() && *end == '\0' && std::isfinite(seconds) && seconds >= 0.f) {
                sequencer->interstitialInterval = seconds;
            } else {
                engine::logf("Ad configuration: InterstitialInterval \"{}\" is no number of seconds; kept {}",
                             engine::escapeForLog(*interval), sequencer->interstitialInterval);
            }
        }
        static constexpr std::array<std::pair<const char*, int>, 4> kInterstitialLists = {
            {{"MainMenu", 0}, {"OnSuccess", 1}, {"OnFailure", 2}, {"LoadingScene1", 4}}};
        // Slot 3 is left out here because the reward and native lists below use it.
        for (const auto& [attribute, slot] : kInterstitialLists) {
            sequencer->InspectorInterstitialAdsInit(splitList(value(attribute)), slot);
        }
        sequencer->InspectorRewardAdsInit(splitList(value("onReward")), 3);
        sequencer->InspectorNativeAdsInit(splitList(value("onNative")), 3);
        engine::log(engine::escapeForLog(value("AdmobInterstitialAdUnitID")));
        for (std::size_t i = 0; i < kIdAttributes.size(); ++i) Adids[i] = value(kIdAttributes[i]);
        sequencer->AdsIdsInit(Adids);
    }
}

}  // namespace game
