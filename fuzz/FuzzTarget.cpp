/*
 * Runs one input of a named kind through the game code that reads such data, and reports it as
 * loaded or rejected; a broken property aborts the process instead. runOne is the way in: it puts
 * the bytes into a workspace folder or hands them to the run function of the kind, which in most
 * cases builds a fresh headless world, loads a scene around the input and ticks some frames.
 * Inputs share the workspace, its fixed file names and some static game objects, so they have to
 * run one after another. seeds supplies starting inputs from asset and fixture folders and from
 * built-in samples.
 */
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <unistd.h>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "app/PlayScript.h"
#include "app/RunRecording.h"
#include "game/ads/AdsSequence.h"
#include "game/ads/Promo_Image.h"
#include "game/ads/Reader.h"
#include "game/progression/LevelData.h"
#include "game/progression/Player.h"
#include "game/progression/PlayerData.h"
#include "game/progression/SaveSystem.h"
#include "game/register/RegisterAll.h"
#include "platform/core/Assets.h"
#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/data/Image.h"
#include "platform/data/NrbfDocument.h"
#include "platform/data/Xml.h"
#include "platform/input/Input.h"
#include "platform/packages/i18n/Translations.h"
#include "platform/web/Web.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 20;        // frames each loaded input runs, at 1/60 s
constexpr int kScriptFrames = 90;  // a script plays for 1.5 s

// Folders the inputs are written into; every other folder of the game's assets is linked as it is.
const char* const kWrittenFolders[] = {"scenes", "templates", "materials", "anim", "models", "i18n"};

// A temporary copy of the asset tree made of links, in which an input can be added as a real file
// without changing the game's own folders. The data and cache folders of the worlds lie beside it
// under the same root.
struct Workspace {
    fs::path root;
    fs::path assets;

    Workspace() {
        // The process id is part of the name, so several fuzzing processes can run at once without
        // sharing files.
        root = fs::temp_directory_path() / ("velstrand-fuzz-" + std::to_string(::getpid()));
        assets = root / "assets";
        fs::create_directories(assets);
        // Has to be an absolute path: a relative link target would be resolved from the folder the
        // link lies in, not from the working directory.
        const fs::path game = VELSTRAND_ASSETS_DIR;
        for (const auto& entry : fs::directory_iterator(game)) {
            const std::string name = entry.path().filename().string();
            bool written = false;
            for (const char* w : kWrittenFolders) written = written || name == w;
            // A folder no input is written into can be one link. The others become real folders
            // with one link per file, because a new file created below a linked folder would land
            // in the game's assets.
            if (!written) {
                fs::create_symlink(entry.path(), assets / name);
                continue;
            }
            fs::create_directories(assets / name);
            // The iterator gives a folder before its contents, so the parent of each link exists
            // by the time the link is made.
            for (const auto& file : fs::recursive_directory_iterator(entry.path())) {
                const fs::path rel = fs::relative(file.path(), entry.path());
                if (file.is_directory()) fs::create_directories(assets / name / rel);
                else fs::create_symlink(file.path(), assets / name / rel);
            }
        }
        // Covers written folders that the game's assets do not have; for those that were just made
        // this does nothing.
        for (const char* w : kWrittenFolders) fs::create_directories(assets / w);
        engine::setLogToStderr(false);
        // Registration happens once per process, with the workspace. makeWorld asks for the
        // workspace first, so the types are known before the first world is built.
        game::registerAll();
    }
    // Runs at a normal exit. std::abort skips it, so after a fault the folder stays on disk. The
    // links are removed here, not the files they point to, and the error code keeps a failed
    // removal from throwing out of the destructor.
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Creates no folders, so `relative` must start with one of the written folders. It must not be
    // the name of a linked asset either: opening a link for writing would overwrite the file
    // behind it. An earlier input of the same name is replaced whole.
    void write(const char* relative, const std::uint8_t* data, std::size_t size) const {
        std::ofstream out(assets / relative, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
};

// Built on the first call and kept until the process ends, so the cost of linking the assets is
// paid once and not for each input.
Workspace& workspace() {
    static Workspace w;
    return w;
}

// Each call gives a new world with the same seed, so an input does not depend on the random
// numbers drawn by earlier ones. Files do carry over: the data and cache folders are the same for
// all worlds, and clearData empties just the first.
std::unique_ptr<engine::World> makeWorld() {
    Workspace& w = workspace();
    engine::WorldOptions o;
    o.assetsDir = w.assets;
    o.dataDir = w.root / "data";
    o.cacheDir = w.root / "cache";
    o.seed = 1;
    o.headless = true;
    auto world = std::make_unique<engine::World>(o);
    // Services go in before the caller loads a scene; runAdConfig, for one, fetches the web
    // service straight after this.
    game::addServices(*world);
    return world;
}

// Runs frames until the count is done or a scene load fails during the run.
bool runFrames(engine::World& world, int frames, app::PlayScript* script, std::string& error) {
    // A failed scene load during a tick is reported through lastLoadError and not thrown, so it is
    // checked after each frame and ends the run at once. `error` is left untouched when all frames
    // pass.
    for (int i = 0; i < frames; ++i) {
        // Applied before the tick, so an action that is due takes effect in this frame and not in
        // the next.
        if (script) script->applyDue(world, world.time().realtimeSinceStartup);
        world.tick(1.f / 60.f);
        if (!world.lastLoadError().empty()) {
            error = world.lastLoadError();
            return false;
        }
    }
    return true;
}

// A property the code under test must keep broke: the input is a finding like a crash, so it ends the
// process the way a crash does (libFuzzer and the mutation loop both keep the input).
[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "velstrand_fuzz: %s\n", what.c_str());
    std::abort();
}

// Every input of the save, ad configuration, picture and localisation kinds starts from an empty data folder.
void clearData() {
    // Called before makeWorld in each of its uses, so the world opens on the empty folder. A
    // folder that does not exist yet is no error.
    std::error_code ec;
    fs::remove_all(workspace().root / "data", ec);
}

void writeFile(const fs::path& file, std::string_view bytes) {
    // The parent may be missing, as it is for the data folder right after clearData.
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Compares the bytes because == would fail a NaN that was kept correctly, and would let 0 and -0
// pass as equal although the sign was lost.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The binary object reader with the two records the game stores: the level progress "LevelData.dat"
// and the player profile "player.dat". A record that reads must write and read back the same; one
// that reads goes through the game too, as the level selection and the profile load it.
Outcome runSave(std::string_view bytes, std::string& error) {
    // The stream is parsed on its own first, so the rules of the reader are checked even for input
    // that holds neither record.
    const auto doc = engine::nrbf::Document::parse(bytes);
    if (doc.ok() != (doc.root() != nullptr))
        fault("a stream read without error has no root object, or the other way round");
    if (!doc.ok() && doc.error().empty()) fault("a refused stream does not say why");
    const auto level = game::LevelData::deserialize(bytes);
    const auto player = game::PlayerData::deserialize(bytes);
    if (level) {
        // The second reading is compared with the first, not the written bytes with the input,
        // since one record may be encoded in more than one way.
        const auto again = game::LevelData::deserialize(level->serialize());
        if (!again || again->Stars != level->Stars || again->highScore != level->highScore ||
            again->Levels != level->Levels || again->IsGameStartedFirstTime != level->IsGameStartedFirstTime) {
            fault("a LevelData read from the input does not read back the same once written");
        }
    }
    if (player) {
        const auto again = game::PlayerData::deserialize(player->serialize());
        if (!again || again->level != player->level || again->health != player->health || again->xp != player->xp ||
            !sameBits(again->stamina, player->stamina)) {
            fault("a PlayerData read from the input does not read back the same once written");
        }
    }
    // One readable record is enough to go on; the input counts as rejected when both fail. A
    // well-formed stream of some other object has no reader error, so it gets a text of its own.
    if (!level && !player) {
        error = doc.ok() ? std::string("neither a LevelData nor a PlayerData") : doc.error();
        return Outcome::Rejected;
    }
    clearData();
    const fs::path data = workspace().root / "data";
    // The same bytes go into both files. A valid LevelData stream that is no PlayerData therefore
    // tests a good load with LevelData.dat and the handling of an unreadable file with player.dat,
    // in one run.
    writeFile(data / "LevelData.dat", bytes);
    writeFile(data / "player.dat", bytes);
    auto world = makeWorld();
    world->loadSceneNow("LevelSelection");
    // A failure here is a fault and not a rejection, because the record was already accepted
    // above.
    if (!runFrames(*world, kFrames, nullptr, error))
        fault("the level selection did not run on a read progress file: " + error);
    // Called while the world is alive and after its frames. The result is compared just when the
    // bytes held a profile; what the game falls back to otherwise is not checked.
    const auto loaded = game::SaveSystem::LoadPlayer();
    if (player && (!loaded || loaded->level != player->level || !sameBits(loaded->stamina, player->stamina))) {
        fault("the profile the game loads differs from the one read");
    }
    // A save the game cannot use is replaced only once it is kept aside whole.
    auto keptWhole = [&](const char* name) {
        return engine::Paths::readFile(data / (std::string(name) + ".corrupt-1")) == std::string(bytes);
    };
    // Checked last, when the scene has run and the profile has been loaded. The data folder was
    // emptied before, so the first file kept aside has the number 1.
    if (!level && !keptWhole("LevelData.dat")) fault("an unreadable LevelData.dat was not kept aside whole");
    if (!player && !keptWhole("player.dat")) fault("an unreadable player.dat was not kept aside whole");
    return Outcome::Loaded;
}

// The ad configuration document as the Reader hands it on: the sequencer's lists and identifiers,
// the networks it starts, the promotion links (downloads refused: the world runs offline), then
// every show operation of the sequencer and the pop-up.
// Properties of one parsed element tree: attribute names unique per element, no value with a
// character outside XML's range (a reference to one would have been expanded into it).
void checkParsedTree(const engine::xml::Element& root) {
    // An explicit stack takes the place of recursion, so deep nesting in the document does not use
    // up the call stack of this check.
    std::vector<engine::xml::Element> stack{root};
    while (!stack.empty()) {
        // Copied out before the pop, which destroys the stack's element; the pushes further down
        // may also move the stack's storage.
        const engine::xml::Element e = stack.back();
        stack.pop_back();
        std::vector<std::string> names = e.attributeNames();
        for (const std::string& name : names) {
            const std::string value = *e.attribute(name);
            for (char c : value) {
                // Where char is signed, the bytes of a UTF-8 sequence are negative and would count
                // as below 0x20 without this conversion.
                const auto u = static_cast<unsigned char>(c);
                // Tab, line feed and carriage return are the control characters XML allows.
                if (u < 0x20 && u != 0x9 && u != 0xA && u != 0xD)
                    fault("a parsed attribute value holds a character outside XML's range");
            }
        }
        // Sorting puts equal names side by side, which is what adjacent_find needs to see a
        // duplicate.
        std::sort(names.begin(), names.end());
        if (std::adjacent_find(names.begin(), names.end()) != names.end())
            fault("a parsed element has a duplicated attribute");
        for (const engine::xml::Element& c : e.children()) stack.push_back(c);
    }
}

Outcome runAdConfig(std::string_view text, std::string& error) {
    clearData();
    auto world = makeWorld();
    // Set before the scene is loaded, so no component of it can start a download while it is being
    // created.
    world->service<engine::web::Web>()->setOffline(true);
    world->loadSceneFromJson(
        nlohmann::json::parse(R"({"objects": [{"instance": "templates/AdsManager", "name": "AdsManager"}]})"), "Fuzz",
        "(fuzz ad scene)");
    // The manager gets two frames to start before its components and the static AdsSequence
    // instance are looked up.
    if (!runFrames(*world, 2, nullptr, error)) fault("the ad manager did not start: " + error);
    engine::SceneObject* manager = world->find("AdsManager");
    game::Reader* reader = manager ? manager->getComponent<game::Reader>() : nullptr;
    game::AdsSequence* sequencer = game::AdsSequence::instance.get();
    if (!reader || !sequencer) fault("the ad manager template has no Reader or AdsSequence");
    // The document is static and outlives a world. Without the reset, one parsed from an earlier
    // input would make this input look parsed too.
    game::Reader::xmlDocument.reset();
    // Capture begins after the start-up frames, so the log checks below see the lines written from
    // the configuration on.
    engine::LogCapture log;
    reader->applyDocument(std::string(text));
    const bool parsed = game::Reader::xmlDocument != nullptr;
    // A refusal shows in two ways: the text did not parse and the document stayed null, or it
    // parsed and the Reader logged this message. The text must match the Reader's, or a refused
    // document would count as applied.
    const bool refused = !parsed || log.containsSubstring("Ad configuration not applied");
    if (parsed) checkParsedTree(game::Reader::xmlDocument->root());
    if (!runFrames(*world, 5, nullptr, error)) fault("frames after the configuration failed: " + error);
    if (refused) {
        // Nothing of a refused document is applied: no list, no identifier, no promotion link.
        for (const auto& slot : sequencer->scenesArray) {
            if (slot.interstialScene->interstitialAndVideoDetails || slot.rewardedScene->RewardedVideoDetails ||
                slot.nativeAdScene->NativeDetails) {
                fault("a refused ad document set a network list");
            }
        }
        // The data folder was empty at the start, so a stored key can be traced to this document.
        if (world->prefs().hasKey("ID_0") || world->prefs().hasKey("storeLink0") || log.contains("image ")) {
            fault("a refused ad document stored identifiers or promotion links");
        }
    }
    // Runs from one below the first slot to one past the last, so both ends are tried with an
    // index out of range. This is done for refused documents too, where the lists are unset.
    for (int slot = -1; slot <= game::AdsSequence::kSlotCount; ++slot) {
        sequencer->ShowInterstitialAds(slot);
        sequencer->ShowRewardedAds(slot);
    }
    sequencer->ShowBannerAds(0);
    sequencer->ShowBannerAds(1);
    sequencer->LoadRewarded();
    // The pop-up is optional here, unlike the Reader and the sequencer, whose absence is a fault.
    if (game::Promo_Image* promo = game::Promo_Image::ins.get()) {
        if (promo->img_Links.size() > game::Promo_Image::kMaxLinks)
            fault("more promotion links than the limit were taken");
        promo->showPopUp();
        // An empty link is a case the pop-up has to cope with, so it is played on purpose.
        promo->playLink("");
        promo->destroyPopUp();
    }
    sequencer->DestroyBannerAds();
    sequencer->NativeDestroy();
    if (!runFrames(*world, kFrames, nullptr, error)) fault("frames after the ads were shown failed: " + error);
    // The document is remote text: no log line may carry one of its control characters raw.
    for (const std::string& line : log.lines()) {
        for (char c : line) {
            // Stricter than the check on attribute values: tab and line breaks count here as well,
            // since a raw line break could make one log entry look like two.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) fault("a log line carries a raw control character");
        }
    }
    if (refused) {
        error = parsed ? "a well-formed document the Reader refused" : "not one well-formed XML document";
        return Outcome::Rejected;
    }
    return Outcome::Loaded;
}

// The promotion picture's path: the download's decode (on the worker in the game), the cache the
// pop-up writes, and the cached file read back, which must give the same pixels.
Outcome runImage(std::string_view bytes, std::string& error) {
    const std::string url = "http://127.0.0.1:8000/AdsXML/promo/Fuzz.png";
    engine::web::Limits limits;
    limits.maxImageSide = game::Promo_Image::kMaxPictureSide;
    // No download takes place; the bytes go straight to the decoder together with the address they
    // would have come from.
    const engine::web::DecodedImage d = engine::web::decodeImage(bytes, url, limits);
    // The decoder has three results: an error, no picture with a note that says why, or a texture.
    // The first two are rejections, and neither may leave the caller without a reason.
    if (d.error) {
        if (d.texture) fault("a refused picture was handed over as well");
        error = *d.error;
        return Outcome::Rejected;
    }
    if (!d.texture) {
        if (d.note.empty()) fault("bytes that give no picture log nothing");
        error = d.note;
        return Outcome::Rejected;
    }
    const engine::Texture& t = *d.texture;
    // Four bytes per pixel: 3 x 2 pixels need 24. The sides are checked first, so no negative
    // number is converted to size_t, and the product is formed in size_t, where it has more room
    // than in int.
    if (t.width <= 0 || t.height <= 0 || t.width > limits.maxImageSide || t.height > limits.maxImageSide ||
        t.rgba.size() != static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4) {
        fault("a decoded picture's size is outside the limits or does not match its pixels");
    }
    clearData();
    auto world = makeWorld();
    world->loadSceneFromJson(
        nlohmann::json::parse(R"({"objects": [{"name": "Promo", "components": [{"type": "Promo_Image"}]}]})"), "Fuzz",
        "(fuzz picture scene)");
    game::Promo_Image* promo = world->find("Promo")->getComponent<game::Promo_Image>();
    // Writing and reading go through the same component and file name, so the comparison covers
    // encoding and decoding together. It is exact for each byte, alpha included.
    promo->SaveTexture(t, "Fuzz.png");
    const auto cached = promo->LoadSprite("Fuzz.png");
    if (!cached || cached->width != t.width || cached->height != t.height || cached->rgba != t.rgba) {
        fault("the cached promotion picture does not read back as the picture that was downloaded");
    }
    return Outcome::Loaded;
}

// A localisation table, as the game's texts use it: every term translates to its text, and a
// table that is not an object of texts leaves the game in English.
Outcome runI18n(std::string_view bytes, std::string& error) {
    // The count makes the name alternate: the first input is fzb, the second fza, the third fzb
    // again, so two inputs in a row differ in language.
    static int n = 0;
    // The tables are kept per language; a new name per input makes each one load.
    const std::string language = (n++ % 2) ? "fza" : "fzb";
    writeFile(workspace().assets / "i18n" / (language + ".json"), bytes);
    clearData();
    auto world = makeWorld();
    // The language is chosen before the table is first asked for a text.
    world->prefs().setString(std::string(engine::i18n::kLanguageKey), language);
    engine::i18n::Translations& table = engine::i18n::Translations::of(*world);
    nlohmann::json j;
    try {
        // If this throws, j stays null. Malformed JSON and valid JSON that is no object then take
        // the same path below, where the game must stay in English.
        j = engine::Assets::parseJson(bytes, "fuzz table");
    } catch (const engine::LoadError& e) {
        error = e.what();
    }
    nlohmann::json scene = {{"objects", nlohmann::json::array()}};
    scene["objects"].push_back(
        {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}}});
    // Children are named by their number so far, so the first is T0 and the next T1. The first
    // call also creates the array, as push_back turns a null value into one.
    auto addText = [&](const std::string& term) {
        scene["objects"][0]["children"].push_back(
            {{"name", "T" + std::to_string(scene["objects"][0]["children"].size())},
             {"components",
              {{{"type", "RectTransform"}, {"sizeDelta", {300, 40}}},
               {{"type", "Text"}},
               {{"type", "Localize"}, {"term", term}}}}});
    };
    // Added whatever the table holds, so the scene has at least one text even for an empty or
    // broken table.
    addText("btn_ok");
    if (j.is_object()) {
        int shown = 0;
        for (const auto& [term, text] : j.items()) {
            // An entry with another type of value is skipped and does not make the table fail.
            if (!text.is_string()) continue;
            if (table.translate(term) != text.get<std::string>())
                fault("term '" + term + "' does not translate to its text");
            // All string terms are checked for their translation, but just the first 24 get a text
            // object. With btn_ok that is at most 25, which keeps the scene small for large
            // tables.
            if (shown++ < 24) addText(term);
        }
    } else if (table.translate("btn_ok") != "OK") {
        fault("a broken table does not leave the game in English");
    }
    // The scene runs for broken tables too, before the input is reported as rejected.
    world->loadSceneFromJson(scene, "Fuzz", "(fuzz text scene)");
    if (!runFrames(*world, 3, nullptr, error)) fault("the texts did not run: " + error);
    if (!j.is_object()) {
        if (error.empty()) error = "not an object of term: text";
        return Outcome::Rejected;
    }
    return Outcome::Loaded;
}

// `sceneText` must be valid JSON, since a parse error is not a LoadError and would escape. A load
// that throws and one that fails during the frames both end as a rejection with the reason in
// `error`.
Outcome loadInline(const char* sceneText, std::string& error) {
    auto world = makeWorld();
    try {
        world->loadSceneFromJson(nlohmann::json::parse(sceneText), "Fuzz", "(fuzz scene)");
    } catch (const engine::LoadError& e) {
        error = e.what();
        return Outcome::Rejected;
    }
    return runFrames(*world, kFrames, nullptr, error) ? Outcome::Loaded : Outcome::Rejected;
}

// A --replay file: read as the replay reads it, then its tape replayed on the physics demo for up to
// two seconds of its own frame times, so that every event it holds reaches the input layer.
Outcome runRecording(std::string_view bytes, std::string& error) {
    const fs::path file = workspace().root / "run.rec";
    writeFile(file, bytes);
    auto world = makeWorld();
    try {
        const app::RunRecording r = app::RunRecording::load(file);
        world->loadSceneNow("PhysicsDemo");
        auto* input = world->service<engine::input::Input>();
        if (!input) fault("a headless world has no input layer to replay into");
        // The tape is handed over before the first tick, so the events of the earliest frames are
        // replayed as well.
        input->replayFrom(r.tape);
        // The limit is a number of frames: 120 frames of 1/60 s make two seconds, while longer
        // frames make the run longer. A tape with fewer frames ends earlier.
        const std::size_t frames = std::min<std::size_t>(r.tape.frameTimes().size(), 120);
        for (std::size_t i = 0; i < frames; ++i) {
            // Uses the frame time from the tape instead of a fixed step, which is why runFrames is
            // not used here.
            world->tick(r.tape.frameTimes()[i]);
            if (!world->lastLoadError().empty()) {
                error = world->lastLoadError();
                return Outcome::Rejected;
            }
        }
    } catch (const engine::LoadError& e) {
        error = e.what();
        return Outcome::Rejected;
    }
    return Outcome::Loaded;
}

// A command line, one argument a line, parsed as the executable parses it. What it accepts must be
// something a run can use: no value taken from the next option, no window side or seed out of range.
Outcome runCommandLine(std::string_view text, std::string& error) {
    std::vector<std::string> args;
    // For "--level\n3" the first pass takes characters 0 to 6 and moves on to 8; the second finds
    // no line break, takes "3" up to the end at 9 and sets `at` to 10, which ends the loop. Empty
    // lines are dropped, so an empty argument cannot be written.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (end > at) args.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    app::Options o;
    error = app::parseCommandLine(args, o);
    if (!error.empty()) return Outcome::Rejected;
    // In "--scene\n--headless" the second line must not end up as the scene name, so no accepted
    // text value may begin like an option.
    for (const std::string* value :
         {&o.dataDir, &o.reportFile, &o.recordFile, &o.scriptFile, &o.scene, &o.replayFile}) {
        if (value->starts_with("--")) fault("an option took the next option as its value: " + *value);
    }
    if (o.width <= 0 || o.width > app::kMaxWindowSide || o.height <= 0 || o.height > app::kMaxWindowSide) {
        fault(fmt::format("a window of {} x {} was accepted", o.width, o.height));
    }
    // Written as a negated test so that NaN fails it: NaN > 0 is false. Infinity passes the first
    // half and is caught by isfinite.
    if (o.maxSeconds && !(*o.maxSeconds > 0 && std::isfinite(*o.maxSeconds))) fault("a run length <= 0 was accepted");
    return Outcome::Loaded;
}

}  // namespace

// A new kind needs an entry here, a branch in runOne and folders or a sample in seeds; extension
// needs one too unless its files end in .json.
const std::vector<std::string>& kinds() {
    static const std::vector<std::string> k = {"scene",    "template", "asset", "script",    "save",
                                               "adconfig", "image",    "i18n",  "recording", "cmdline"};
    return k;
}

bool isKind(std::string_view kind) {
    for (const auto& k : kinds()) {
        if (k == kind) return true;
    }
    return false;
}

// Returns Loaded or Rejected, with the reason in `errorOut` if the caller passed one. LoadError is
// the way the game code refuses data, so just that type is caught; any other exception leaves this
// function and counts against the input.
Outcome runOne(std::string_view kind, const std::uint8_t* data, std::size_t size, std::string* errorOut) {
    Workspace& w = workspace();
    std::string error;
    Outcome outcome = Outcome::Loaded;
    if (kind == "scene") {
        w.write("scenes/Fuzz.json", data, size);
        auto world = makeWorld();
        try {
            world->loadSceneNow("Fuzz");
            if (!runFrames(*world, kFrames, nullptr, error)) outcome = Outcome::Rejected;
        } catch (const engine::LoadError& e) {
            error = e.what();
            outcome = Outcome::Rejected;
        }
    } else if (kind == "template") {
        w.write("templates/Fuzz.json", data, size);
        // The template is placed twice in one scene, so that a second copy from the same file is
        // tried as well.
        outcome = loadInline(R"({"objects": [{"instance": "templates/Fuzz", "name": "Copy"},
                                             {"instance": "templates/Fuzz", "name": "Second", "position": [2, 0, 0]}]})",
                             error);
    } else if (kind == "asset") {
        // One file read as every kind of data asset a scene can name.
        w.write("materials/Fuzz.json", data, size);
        w.write("anim/Fuzz.json", data, size);
        w.write("models/Fuzz.json", data, size);
        const char* const uses[] = {
            R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "primitive": "Cube", "material": {"asset": "materials/Fuzz"}}]}]})",
            R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": {"asset": "anim/Fuzz"}}]}]})",
            R"({"objects": [{"name": "A", "components": [{"type": "ClipPlayer", "clips": {"asset": "anim/Fuzz"}}]}]})",
            R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "model": {"asset": "models/Fuzz"}},
                                                        {"type": "MeshCollider", "model": {"asset": "models/Fuzz"}}]}]})",
        };
        // One use that loads is enough for Loaded. `error` keeps the first failure, so it can hold
        // a text even when the outcome is Loaded; the outcome decides.
        outcome = Outcome::Rejected;
        for (const char* use : uses) {
            std::string e;
            if (loadInline(use, e) == Outcome::Loaded) outcome = Outcome::Loaded;
            else if (error.empty()) error = e;
        }
    } else if (kind == "script") {
        const fs::path file = w.root / "script.json";
        {
            // The inner block closes the stream, so the bytes are on disk before the script is
            // loaded from the file.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
        auto world = makeWorld();
        try {
            // The script is loaded with the world it will act on, and before the scene, so a
            // refused script costs no scene load.
            app::PlayScript script = app::PlayScript::load(file, world.get());
            world->loadSceneNow("PhysicsDemo");
            if (!runFrames(*world, kScriptFrames, &script, error)) outcome = Outcome::Rejected;
        } catch (const engine::LoadError& e) {
            error = e.what();
            outcome = Outcome::Rejected;
        }
    } else if (kind == "recording" || kind == "cmdline") {
        const std::string_view bytes(reinterpret_cast<const char*>(data), size);
        outcome = kind == "recording" ? runRecording(bytes, error) : runCommandLine(bytes, error);
    } else if (kind == "save" || kind == "adconfig" || kind == "image" || kind == "i18n") {
        const std::string_view bytes(reinterpret_cast<const char*>(data), size);
        if (kind == "save") outcome = runSave(bytes, error);
        else if (kind == "adconfig") outcome = runAdConfig(bytes, error);
        else if (kind == "image") outcome = runImage(bytes, error);
        else outcome = runI18n(bytes, error);
    } else {
        error = "unknown kind";
        outcome = Outcome::Rejected;
    }
    if (errorOut) *errorOut = error;
    return outcome;
}

std::string_view extension(std::string_view kind) {
    if (kind == "save") return ".bin";
    if (kind == "adconfig") return ".xml";
    if (kind == "image") return ".png";
    if (kind == "recording") return ".rec";
    if (kind == "cmdline") return ".args";
    // Scenes, templates, assets, scripts and localisation tables are JSON, and an unknown kind
    // gets the same ending.
    return ".json";
}

std::vector<std::string> seeds(std::string_view kind) {
    const fs::path game = VELSTRAND_ASSETS_DIR;
    const fs::path fixtures = VELSTRAND_FIXTURES_DIR;
    std::vector<fs::path> folders;
    if (kind == "scene")
        folders = {game / "scenes", fixtures / "core/assets/scenes", fixtures / "app/assets/scenes",
                   fixtures / "fuzz/scene"};
    if (kind == "template")
        folders = {game / "templates", fixtures / "core/assets/templates", fixtures / "fuzz/template"};
    if (kind == "asset")
        folders = {game / "materials",
                   game / "anim",
                   game / "models",
                   fixtures / "anim/anim",
                   fixtures / "physics/assets/models",
                   fixtures / "fuzz/asset"};
    if (kind == "script") folders = {fixtures / "fuzz/script"};
    if (kind == "save") folders = {fixtures / "data", fixtures / "fuzz/save"};
    if (kind == "adconfig") folders = {game / "AdsXML", fixtures / "fuzz/adconfig"};
    if (kind == "image") folders = {game / "AdsXML/promo", game / "textures", fixtures / "fuzz/image"};
    if (kind == "i18n") folders = {game / "i18n", fixtures / "fuzz/i18n"};
    if (kind == "recording") folders = {fixtures / "fuzz/recording"};
    if (kind == "cmdline") folders = {fixtures / "fuzz/cmdline"};
    // For these two kinds files with any ending are taken as they are; the others take files with
    // the ending of their kind.
    const bool anyFile = kind == "save" || kind == "image";
    std::vector<std::string> out;
    for (const fs::path& f : folders) {
        std::error_code ec;
        std::vector<fs::path> files;
        // A folder that does not exist gives an empty range through the error code and adds no
        // seeds. Subfolders are not searched.
        for (const auto& entry : fs::directory_iterator(f, ec)) {
            if (!entry.is_regular_file() || (!anyFile && entry.path().extension() != extension(kind))) continue;
            files.push_back(entry.path());
        }
        // The order of a directory listing is unspecified. Sorting within each folder gives the
        // same list of seeds on each run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            out.push_back(text.str());
        }
    }
    // The built-in script acts at 0.2, 0.4 and 0.6 s, well inside the 1.5 s a script plays, and
    // covers a method call, a target chosen by tag and a target chosen by name.
    if (kind == "script") {
        out.push_back(
            R"([{"at": 0.2, "target": "Beacon", "component": "Animator", "method": "setTrigger", "arg": "Pulse"},
 {"at": 0.4, "target": "tag:Untagged", "component": "NavAgent", "field": "speed", "value": 1.5},
 {"at": 0.6, "target": "Main Camera", "component": "Camera", "field": "fieldOfView", "value": 50}])");
    }
    if (kind == "save") {
        // Both records as the game writes them, with the progress of a player halfway through.
        game::LevelData level;
        // Four levels have stars and five are open, so the flags and the star counts do not simply
        // mirror each other.
        level.Stars = {3, 3, 3, 3, 0, 0, 0, 0, 0, 0};
        level.Levels = {true, true, true, true, true, false, false, false, false, false};
        out.push_back(level.serialize());
        game::Player profile;
        profile.level = 7;
        profile.stamina = 12.5f;
        out.push_back(game::PlayerData(profile).serialize());
    }
    // The last event is on frame 30, below the 120 frames runRecording plays at most, so all three
    // events are reached.
    if (kind == "recording") {
        // A short recording of the physics demo with the virtual-source events a play script makes.
        out.push_back(R"({"velstrand_recording": 1,
 "options": {"seed": 3, "scene": "PhysicsDemo", "level": 0, "headless": true, "assets": "", "max_seconds": 1,
             "offline": true, "ad_config_host": "", "autoplay": false, "touch": false, "stopped_before_frame": false},
 "script": null,
 "input": {"frame_times": [[60, 0.016666668]],
           "events": [{"frame": 2, "kind": "axis", "source": "script", "axis": "Horizontal", "value": 1},
                      {"frame": 9, "kind": "key", "source": "script", "key": "space", "down": true},
                      {"frame": 30, "kind": "clear", "source": "script"}]}})");
    }
    // Option and value stand on separate lines, the form runCommandLine splits.
    if (kind == "cmdline") {
        for (const char* line : {"--headless\n--level\n3\n--seed\n7\n--max-seconds\n2.5",
                                 "--width\n800\n--height\n600\n--safe-insets\n10,20,0,0\n--density\n2",
                                 "--headless\n--autoplay\n--touch\n--offline\n--data-dir\n/tmp/velstrand-fuzz-data"}) {
            out.emplace_back(line);
        }
    }
    // Besides filled lists this has empty attributes, an empty entry between two commas and a
    // second IDs element with a single attribute, so mutations start from these edge cases.
    if (kind == "adconfig") {
        out.push_back(
            R"(<C><IDs MainMenu="UNITYADS" OnSuccess="" OnFailure="EMPTY,,CHARTBOOST" LoadingScene1="STARTAPPINTERSTITIAL"
 onReward="FACEBOOKREWARDED,ADMOBREWARDEDVIDEO" onNative="AdmobNative" AdmobInterstitialAdUnitID="a" AdmobRewardedVideoAdUnitID="b"
 AdmobBannerAdUnitID="c" AdmobNativeAdUnitID="d" ApplovinID="e" UnityadsAppID="f" StartappApplicationId="g"
 FacebookInterstitialUnitId="" FacebookRewardedUnitId="" FacebookNativeId="" FacebookBannerId="" ChartboostAppID="h"
 ChartboostAppSignature="i" storeLink="https://example.org/a,market://details?id=x" imgLinks="http://127.0.0.1:8000/a.png"/>
 <IDs MainMenu="ADMOBINTERSTITIAL"/></C>)");
    }
    if (kind == "image") {
        engine::Texture t;
        t.width = 3;
        t.height = 2;
        // Six pixels with different colours and alpha values from 0 to 255. One is full blue with
        // alpha 0, so a step that drops the colour of transparent pixels shows up in the
        // comparison of runImage.
        t.rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 9, 200, 100, 50, 255, 1, 2, 3, 4};
        const auto png = engine::Image::encodePng(t);
        out.emplace_back(png.begin(), png.end());
    }
    return out;
}

}  // namespace fuzz
