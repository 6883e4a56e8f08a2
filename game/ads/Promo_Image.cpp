/*
 * Shows a promotion picture that links to a store page. PromoLinks takes the links and starts
 * GetTexture, which downloads the pictures one after another into a cache folder and records each
 * file name in the preferences. showPopUp reads only from that cache, and playLink opens the store
 * link of the picture drawn last. One index ties everything together: position n in both link
 * lists, "ImageName_n" and "Imageclick_n" belong to the same promotion.
 */
#include "game/ads/Promo_Image.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "game/ads/ShowNativeBanner.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/data/Image.h"
#include "platform/ui/Image.h"
#include "platform/web/Web.h"

namespace game {

engine::Ref<Promo_Image> Promo_Image::ins;

void Promo_Image::describe(engine::Describe<Promo_Image>& d) {
    d.field("promoImage", &Promo_Image::promoImage)
        .method("playLink", &Promo_Image::playLink)
        .method("showPopUp", &Promo_Image::showPopUp)
        .method("destroyPopUp", &Promo_Image::destroyPopUp);
}

void Promo_Image::onFirstFrame() {
    ins = this;
    // Hidden from the start, until showPopUp finds a cached picture.
    destroyPopUp();
}

void Promo_Image::onRemove() {
    // A newer pop-up may have taken over the reference; it must stay then.
    if (ins.get() == this) ins.reset();
}

std::filesystem::path Promo_Image::cacheFolder() {
    engine::World* w = engine::World::current();
    return (w ? w->dataDir() : std::filesystem::path()) / "promo";
}

// Accepts a single path component, because the name is joined to the cache folder: "pic.png"
// passes, while "..", "a/pic.png" and an empty name fail. Bytes from 0x80 up pass, so UTF-8 names
// are allowed.
bool Promo_Image::isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

void Promo_Image::PromoLinks(const std::vector<std::string>& allStoreIds, const std::vector<std::string>& allImgLinks) {
    if (allStoreIds.size() > kMaxLinks || allImgLinks.size() > kMaxLinks) {
        engine::logf("Promotion: {} store links and {} image links; only the first {} of each are taken",
                     allStoreIds.size(), allImgLinks.size(), kMaxLinks);
    }
    const std::vector<std::string> storeIds(
        allStoreIds.begin(),
        allStoreIds.begin() + static_cast<std::ptrdiff_t>(std::min(allStoreIds.size(), kMaxLinks)));
    const std::vector<std::string> imgLinks(
        allImgLinks.begin(),
        allImgLinks.begin() + static_cast<std::ptrdiff_t>(std::min(allImgLinks.size(), kMaxLinks)));
    store_Ids.assign(storeIds.size(), std::string());
    // Sized by the image links but filled only as far as there are store links. With 3 store links
    // and 5 image links, entries 3 and 4 stay empty.
    img_Links.assign(imgLinks.size(), std::string());
    m_hasLinks = true;
    engine::Prefs& prefs = world().prefs();
    for (std::size_t n = 0; n < storeIds.size(); ++n) {
        store_Ids[n] = storeIds[n];
        prefs.setString("storeLink" + std::to_string(n), storeIds[n]);
        // Fewer image links than store links: the entries stop here, with nothing downloaded.
        if (n >= imgLinks.size()) return;
        img_Links[n] = imgLinks[n];
        prefs.setString("imgLink" + std::to_string(n), imgLinks[n]);
    }
    engine::log("image ");
    // The main menu of a run's first visit asked for the pop-up before the links were here: pictures
    // cached by earlier runs can be shown now.
    if (ShowNativeBanner::anyShown() && !isShowing()) showPopUp();
    startRoutine(GetTexture());
}

engine::Routine Promo_Image::GetTexture() {
    // The object can be removed while a download is awaited. This reference turns empty then, so
    // it is tested after the wait and before each round.
    engine::Ref<Promo_Image> self(this);
    for (std::size_t n = 0; self && n < self->img_Links.size(); ++n) {
        // A copy, because PromoLinks may replace the list while this routine is suspended.
        const std::string url = self->img_Links[n];
        // Image links past the last store link stay empty: there is nothing to download.
        if (url.empty()) continue;
        engine::web::Web* web = engine::web::Web::current();
        if (!web) co_return;
        const double left = self->downloadBudgetSeconds - self->m_downloadSecondsSpent;
        if (left <= 0.0) {
            if (!self->m_budgetLogged) {
                engine::logf(
                    "Promotion: the run's {:.0f} s of picture downloads are used up; the other pictures are not "
                    "fetched",
                    self->downloadBudgetSeconds);
                self->m_budgetLogged = true;
            }
            co_return;
        }
        const auto started = std::chrono::steady_clock::now();
        // The time limit is what is left of the budget, in milliseconds: 2.5 s gives 2500. A
        // remainder under one millisecond would truncate to 0 and is raised to 1.
        auto request = web->downloadImage(url, kMaxPictureSide, std::max(1L, static_cast<long>(left * 1000.0)));
        co_await engine::web::waitFor(request);
        if (!self) co_return;
        // Charged before the result is looked at, so failed downloads use up the budget too.
        self->m_downloadSecondsSpent +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (request->error()) {
            engine::log(engine::escapeForLog(*request->error()));
            continue;
        }
        const std::string key = "ImageName_" + std::to_string(n);
        if (!self->world().prefs().getString(key).empty()) continue;
        if (!request->texture()) continue;
        const auto slash = url.rfind('/');
        // Takes the part after the last slash: "a/b/pic.png" gives "pic.png". A link that ends in
        // a slash gives an empty name, which the check below turns away.
        const std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
        if (!isPlainFileName(name)) {
            engine::logf("Promotion image {} is not cached: '{}' is not a plain file name", engine::escapeForLog(url),
                         engine::escapeForLog(name));
            continue;
        }
        // The name is kept only once its file is there: a failed write leaves the entry uncached, so
        // the next configuration's download tries again.
        if (!self->SaveTexture(*request->texture(), name)) continue;
        self->world().prefs().setString(key, name);
        // A panel that asked for the pop-up before any picture was cached gets one now.
        if (ShowNativeBanner::anyShown() && !self->isShowing()) self->showPopUp();
    }
}

bool Promo_Image::SaveTexture(const engine::Texture& texture, const std::string& imgname) {
    engine::log(imgname);
    if (!isPlainFileName(imgname)) return false;
    std::error_code ec;
    // The error is not looked at here: if the folder is missing, the write below fails and reports
    // it.
    std::filesystem::create_directories(cacheFolder(), ec);
    if (engine::Image::writePng(cacheFolder() / imgname, texture)) return true;
    engine::logf("Promotion image {} could not be written to {}; it stays uncached", imgname, cacheFolder().string());
    return false;
}

bool Promo_Image::isShowing() const {
    const engine::ui::Image* image = promoImage.get();
    // All three are needed: destroyPopUp only deactivates the object and leaves the sprite set,
    // and an active object may not have a picture yet.
    return image && image->object().activeSelf() && image->sprite;
}

std::shared_ptr<engine::Texture> Promo_Image::LoadSprite(const std::string& name) {
    // Also ends the case of an entry that was never cached, whose recorded name is empty.
    if (!isPlainFileName(name)) return nullptr;
    const std::filesystem::path file = cacheFolder() / name;
    std::error_code ec;
    // With the error code, a file system error counts as "no file" and does not throw.
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    auto decoded = engine::Image::decodeFile(file);
    if (!decoded) return nullptr;
    return std::make_shared<engine::Texture>(std::move(*decoded));
}

// Draws positions at random until one has not been clicked, then shows its picture if it is
// cached. An unclicked position without a cached picture also ends the search and leaves the image
// as it was.
void Promo_Image::showPopUp() {
    engine::log("In");
    if (!m_hasLinks || img_Links.empty()) return;
    engine::Prefs& prefs = world().prefs();
    for (;;) {
        // Kept in a member because playLink needs the position of the picture on show.
        random_No = world().random().range(0, static_cast<int>(img_Links.size()));
        if (prefs.getInt("Imageclick_" + std::to_string(random_No)) != 1) {
            engine::log("Not Clicked");
            auto picture = LoadSprite(prefs.getString("ImageName_" + std::to_string(random_No)));
            engine::ui::Image* image = promoImage.get();
            if (picture && image) {
                image->object().setActive(true);
                image->sprite = std::move(picture);
            }
            return;
        }
        engine::log("Clicked");
        ++clicked;
        // Limits the draws that hit clicked promotions; once all of them are clicked, the loop
        // would otherwise never end.
        if (clicked >= static_cast<int>(img_Links.size())) return;
    }
}

void Promo_Image::destroyPopUp() {
    if (engine::ui::Image* image = promoImage.get()) image->object().setActive(false);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): designers call it by name; the binding passes by value
void Promo_Image::playLink(std::string) {
    // The position was drawn from the image links, which can outnumber the store links: with 3
    // store links, position 4 has nothing to open.
    if (!m_hasLinks || random_No < 0 || random_No >= static_cast<int>(store_Ids.size())) return;
    if (engine::web::Web* web = engine::web::Web::current()) web->openUrl(store_Ids[random_No]);
    // Marked before the next draw, so showPopUp passes over the promotion just opened.
    world().prefs().setInt("Imageclick_" + std::to_string(random_No), 1);
    showPopUp();
}

}  // namespace game
