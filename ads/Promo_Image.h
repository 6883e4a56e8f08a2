#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/Routine.h"

namespace engine {
struct Texture;
}
namespace engine::ui {
class Image;
}

namespace game {

/// The cross-promotion pop-up: pairs of a store link and an image URL from the configuration; the
/// images are downloaded after every configuration and cached once per entry as PNG files; the pop-up
/// shows a cached picture of an entry drawn at random among those the player has not tapped yet, and
/// a tap (`playLink`) opens that entry's store link outside the game.
///
/// A panel that asks for the pop-up (`ShowNativeBanner`) before the links or a picture are there (the
/// main menu on the first visit of a run) gets it as soon as they arrive.
///
/// The cache is the folder "promo" inside the data folder. A file name is taken from the end of an
/// image URL and used only when it is a plain name (see `isPlainFileName`).
class Promo_Image : public engine::Component {
public:
    /// Widest and highest promotion picture taken, in pixels. The pop-up shows it at 400 x 200; the
    /// cache is encoded and read back on the main thread, so a bigger picture (under 100 KB of PNG can
    /// decode to 4096 x 4096) would hold frames up for a second.
    static constexpr int kMaxPictureSide = 1024;
    /// Promotion entries taken from one configuration; links past it are ignored (logged once). A
    /// pop-up shows one picture at a time, and each entry costs a download after every configuration.
    static constexpr std::size_t kMaxLinks = 16;
    /// Real seconds the pop-up may spend waiting for picture downloads in one run, all configurations
    /// together: a server that stalls every picture costs this once, not the 30 s time limit per link.
    /// Later downloads get what is left as their time limit; once it is used up they are not sent.
    double downloadBudgetSeconds = 60.0;

    /// The pop-up's picture; its scene object is shown and hidden as the pop-up.
    engine::Ref<engine::ui::Image> promoImage;
    std::vector<std::string> store_Ids;
    std::vector<std::string> img_Links;
    /// The live pop-up, set when it starts.
    static engine::Ref<Promo_Image> ins;
    int random_No = 0;
    /// Draws that hit an already tapped entry, over the component's life.
    int clicked = 0;

    static void describe(engine::Describe<Promo_Image>& d);

    /// Saves the links ("storeLink" + n, "imgLink" + n) and starts downloading the images.
    void PromoLinks(const std::vector<std::string>& storeIds, const std::vector<std::string>& imgLinks);
    void showPopUp();
    void destroyPopUp();
    /// Opens the store link of the entry drawn last, marks it tapped and draws again. `link` is unused.
    void playLink(std::string link);

    /// The cached picture of that name; none when there is no such file (or the name is not plain).
    std::shared_ptr<engine::Texture> LoadSprite(const std::string& name);
    /// Writes the picture as PNG into the cache; false (and a log line) when it could not be written.
    bool SaveTexture(const engine::Texture& texture, const std::string& imgname);
    /// True while the pop-up is on screen with a picture.
    bool isShowing() const;
    engine::Routine GetTexture();

    /// Folder of the cached images.
    static std::filesystem::path cacheFolder();
    /// Not empty, not "." or "..", no '/' or '\\', no control characters.
    static bool isPlainFileName(const std::string& name);

    void onFirstFrame() override;
    void onRemove() override;

private:
    bool m_hasLinks = false;
    double m_downloadSecondsSpent = 0.0;
    bool m_budgetLogged = false;
};

}  // namespace game
