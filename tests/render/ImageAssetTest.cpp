// Image decode/encode limits and the texture and material assets.

#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/LoadError.h"
#include "platform/data/Image.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace {

using engine::Image;
using engine::Texture;
using engine::render::Material;

// Two rows: the top one red, the bottom one blue.
Texture twoRows() {
    Texture t;
    t.width = 2;
    t.height = 2;
    // Four bytes per pixel, top row first. The final 128 is the one alpha that is not opaque, so
    // losing the alpha channel would show in a comparison.
    t.rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 128};
    return t;
}

void writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    // Binary mode matters: text mode on some platforms rewrites line ends, and the PNG signature
    // itself contains 0x0D 0x0A.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(ImageTest, PngRoundTripKeepsPixelsAndRowOrder) {
    const Texture t = twoRows();
    const auto png = Image::encodePng(t);
    // An empty result is how encodePng reports failure.
    ASSERT_FALSE(png.empty());
    auto back = Image::decode(std::span<const std::uint8_t>(png), "rows");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 2);
    EXPECT_EQ(back->height, 2);
    // PNG is lossless, so the bytes must match exactly. A vertical flip in just one of the two
    // directions would swap the red and blue rows and fail here.
    EXPECT_EQ(back->rgba, t.rgba);
}

TEST(ImageTest, RefusesWhatIsNotAnImageOrTooLarge) {
    // Has to exist before the decodes, as the message about the size is looked up in it
    // afterwards.
    engine::LogCapture log;
    const std::vector<std::uint8_t> junk = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_FALSE(Image::decode(std::span<const std::uint8_t>(junk), "junk"));

    // A PNG header announcing 5000 x 5000 pixels; the size is refused before any pixel is read.
    std::vector<std::uint8_t> huge = {0x89, 'P',  'N',  'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                                      0,    0x13, 0x88, 0,   0,    0x13, 0x88, 8,    6, 0, 0, 0,  0,   0,   0,   0};
    // Width and height are stored high byte first as 0x13 0x88, which is 19 * 256 + 136 = 5000.
    EXPECT_FALSE(Image::decode(std::span<const std::uint8_t>(huge), "huge"));
    // The data also ends right after the header, so a failed decode alone would not prove that the
    // size was the reason. The logged text does.
    EXPECT_TRUE(log.containsSubstring("over the limit"));

    Texture bad;
    bad.width = 3;
    bad.height = 3;
    // A 3 x 3 picture needs 3 * 3 * 4 = 36 bytes and has 8 here. The encoder must refuse it rather
    // than read past the end.
    bad.rgba.resize(8);
    EXPECT_TRUE(Image::encodePng(bad).empty());
}

class MaterialAssetTest : public ::testing::Test {
protected:
    MaterialAssetTest() : assets(testing_support::TestWorld::makeTempDir("render-assets")) {
        writeFile(assets / "textures" / "Skin1.png", Image::encodePng(twoRows()));
        // The textures folder came with writeFile, but the materials below are written through
        // bare streams, which create no folders.
        std::filesystem::create_directories(assets / "materials");
        std::ofstream(assets / "materials" / "Robot.json")
            << R"({"color": [0.5, 1, 1, 1], "mainTexture": {"asset": "textures/Skin1"}})";
        // Valid JSON whose texture does not exist, so the failure comes from the dependency and
        // not from the material file.
        std::ofstream(assets / "materials" / "Broken.json") << R"({"mainTexture": {"asset": "textures/Missing"}})";
        std::ofstream(assets / "materials" / "Typo.json") << R"({"colour": [1, 0, 0, 1]})";
        // One bit flipped in the last byte of the pixel data: the decoder would take it, the CRC does not.
        auto damaged = Image::encodePng(twoRows());
        // A PNG ends with a 12-byte IEND chunk, and the 4-byte CRC of the chunk before it comes
        // just ahead of that. In an 80-byte file IEND starts at 68 and the CRC at 64, so the last
        // data byte is 80 - 12 - 5 = 63.
        damaged[damaged.size() - 12 - 5] ^= 0x01;
        writeFile(assets / "textures" / "Damaged.png", damaged);
        std::ofstream(assets / "materials" / "Damaged.json") << R"({"mainTexture": {"asset": "textures/Damaged"}})";
        testing_support::TestWorld::Options o;
        o.assetsDir = assets;
        tw = std::make_unique<testing_support::TestWorld>(o);
    }
    ~MaterialAssetTest() override {
        // Releases the world while the folder it loads from still exists.
        tw.reset();
        std::filesystem::remove_all(assets);
    }
    std::filesystem::path assets;
    std::unique_ptr<testing_support::TestWorld> tw;
};

TEST_F(MaterialAssetTest, LoadsColourAndTextureAndIsSharedByEveryUser) {
    auto m = tw->world().assets().load<Material>("materials/Robot");
    // The JSON has no name field; the name comes from the file.
    EXPECT_EQ(m->name, "Robot");
    EXPECT_EQ(m->color, engine::Color(0.5f, 1, 1, 1));
    ASSERT_TRUE(m->mainTexture);
    EXPECT_EQ(m->mainTexture->name, "Skin1");
    EXPECT_EQ(m->mainTexture->rgba, twoRows().rgba);

    // Re-skinning the shared material shows on every renderer that uses it.
    auto* a = tw->make("A")->addComponent<engine::render::MeshRenderer>();
    auto* b = tw->make("B")->addComponent<engine::render::MeshRenderer>();
    // Both loads must hand out the same object. If each made its own, the change made through A
    // below would never reach B.
    a->setMaterial(tw->world().assets().load<Material>("materials/Robot"));
    b->setMaterial(tw->world().assets().load<Material>("materials/Robot"));
    auto skin = std::make_shared<Texture>(twoRows());
    skin->name = "Skin2";
    // This alters the cached asset itself, for every later user in this world. Other tests are
    // unaffected because each builds its own world.
    a->material()->setMainTexture(skin);
    EXPECT_EQ(b->material()->mainTexture->name, "Skin2");
}

TEST_F(MaterialAssetTest, BadDataFailsAtLoadNamingTheFile) {
    // Returns an empty string when the load succeeds. No file name can be found in that, so a load
    // that wrongly succeeds fails the expectations below too.
    auto messageOf = [&](const std::string& path) -> std::string {
        try {
            tw->world().assets().load<Material>(path);
        } catch (const engine::LoadError& e) {
            return e.what();
        }
        return "";
    };
    // The message has to name the missing texture, not just the material that asked for it.
    EXPECT_NE(messageOf("materials/Broken").find("Missing.png"), std::string::npos);
    EXPECT_NE(messageOf("materials/Typo").find("Typo.json"), std::string::npos);
    EXPECT_NE(messageOf("materials/Nope").find("Nope.json"), std::string::npos);
    const std::string damaged = messageOf("materials/Damaged");
    EXPECT_NE(damaged.find("Damaged.png"), std::string::npos) << damaged;
    // Naming the chunk and its position shows that the checksum test caught the damage, and not
    // some later step.
    EXPECT_NE(damaged.find("chunk 'IDAT' at byte"), std::string::npos) << damaged;
}

}  // namespace
