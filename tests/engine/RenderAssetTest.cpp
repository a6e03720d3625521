/*
 * Checks the path from an asset name to a texture: FileUtils finds the file under its search
 * roots, Image decodes it within a size limit, and TextureCache keeps the result under a key for
 * sprites to share. Files are written into scratch directories and the roots pointed there, so the
 * expected winner of each lookup is known. FileUtils, TextureCache and Director are shared
 * instances, so what one test leaves in them is seen by the next; the cache tests that count
 * entries depend on this. The last test ties texture lifetime to the Director's scene changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/core/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

using namespace bb;

namespace {

// Puts FileUtils back to the default roots whatever the test did.
struct SearchPathGuard {
    // Being a destructor, this also runs when a failed ASSERT returns from the test early. Tests
    // declare the guard before their scratch directories, so it is destroyed after them.
    ~SearchPathGuard() {
        FileUtils::getInstance()->resetSearchPaths();
        FileUtils::getInstance()->setNameVariant("");
    }
};

// Parent folders are made first because ofstream does not create them. The stream is a temporary,
// closed at the end of its statement, so the bytes are written out before the test reads the file
// back.
void writeFile(const std::string& path, const std::string& contents) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

// ASSERT_TRUE needs a function returning void, and a failure leaves only this helper: the calling
// test carries on.
void writePng(const std::string& path, int w, int h) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(Image(w, h, {10, 20, 30, 255}).saveToFile(path));
}

}  // namespace

TEST(FileUtils, FirstRootHoldingTheNameWinsAndMissingNamesGiveEmpty) {
    SearchPathGuard guard;
    test::ScratchDir a, b;
    // The font is only in the second root, so finding it means passing over the first. The text
    // file is in both, despite its name, and its contents tell which copy was read.
    writeFile(b.file("fonts/x.ttf"), "b");
    writeFile(a.file("only_a.txt"), "a");
    writeFile(b.file("only_a.txt"), "shadowed");
    FileUtils* fu = FileUtils::getInstance();
    fu->setSearchPaths({a.path(), b.path()});

    EXPECT_EQ(fu->fullPathForFilename("fonts/x.ttf"), b.file("fonts/x.ttf"));
    EXPECT_EQ(fu->getStringFromFile("only_a.txt"), "a");
    EXPECT_EQ(fu->fullPathForFilename("nope.png"), "");
    EXPECT_TRUE(fu->getDataFromFile("nope.png").empty());
    EXPECT_EQ(fu->fullPathForFilename(b.file("only_a.txt")), b.file("only_a.txt"));  // absolute as given
    EXPECT_EQ(fu->fullPathForFilename(""), "");
}

// Pictures with words come in a variant per language under the same asked-for name; the variant in
// any root beats the plain name, and a name without a variant falls back to itself.
TEST(FileUtils, ANameVariantIsFoundBeforeThePlainName) {
    SearchPathGuard guard;
    test::ScratchDir a, b;
    writeFile(a.file("btn.png"), "ja");
    writeFile(b.file("btn_en.png"), "en");
    writeFile(a.file("plain.png"), "plain");
    writeFile(a.file("ui/sign_en.png"), "en sign");
    FileUtils* fu = FileUtils::getInstance();
    fu->setSearchPaths({a.path(), b.path()});
    // The variant goes before the extension and leaves the folder alone: "ui/sign.png" is looked
    // up as "ui/sign_en.png".
    fu->setNameVariant("_en");
    EXPECT_EQ(fu->getStringFromFile("btn.png"), "en");
    EXPECT_EQ(fu->getStringFromFile("plain.png"), "plain");
    EXPECT_EQ(fu->getStringFromFile("ui/sign.png"), "en sign");
    EXPECT_EQ(fu->fullPathForFilename("missing.png"), "");
    // The same name was just answered with the variant, so an earlier answer must not outlive a
    // change of variant.
    fu->setNameVariant("");
    EXPECT_EQ(fu->getStringFromFile("btn.png"), "ja");
}

TEST(FileUtils, DefaultRootsFindTheBundledFonts) {
    SearchPathGuard guard;
    FileUtils::getInstance()->resetSearchPaths();
    for (const char* name : {"fonts/JKG-M_3.ttf", "fonts/HiraKakuProN-W6.ttf", "fonts/LICENSE-mplus.txt"})
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist(name)) << name;
    EXPECT_EQ(Label::fontFileForSystemFont("HiraKakuProN-W6"), "fonts/HiraKakuProN-W6.ttf");
    EXPECT_EQ(Label::fontFileForSystemFont("SomeUnknownFace"), "fonts/JKG-M_3.ttf");
}

TEST(FileUtils, WritablePathHonoursTheOverrideAndResolvesRelativeNames) {
    test::ScratchDir dir;
    FileUtils* fu = FileUtils::getInstance();
    fu->setWritablePath(dir.file("data"));
    EXPECT_EQ(fu->getWritablePath(), dir.file("data") + "/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("data")));
    EXPECT_EQ(fu->writablePathFor("shot.png"), dir.file("data") + "/shot.png");
    EXPECT_EQ(fu->writablePathFor("/abs/shot.png"), "/abs/shot.png");
    // SearchPathGuard does not cover the writable path, so it is cleared by hand; the checks above
    // are EXPECTs, which let the test reach this line.
    fu->setWritablePath("");
}

TEST(Image, APictureLargerThanAnyTheGameUsesIsRefusedWithALogLine) {
    test::ScratchDir dir;
    struct Case {
        const char* file;
        int width, height;
        bool loads;
    };
    // The limit is on each side, not on the area: kMaxSide itself loads and one more is refused,
    // in width or in height. The other side stays at 1 or 2 to keep the pictures small.
    const Case cases[] = {
        {"edge.png", Image::kMaxSide, 2, true},      {"wide.png", Image::kMaxSide + 1, 1, false},
        {"tall.png", 1, Image::kMaxSide + 1, false}, {"wide.jpg", Image::kMaxSide + 1, 1, false},
        {"edge.jpg", 2, Image::kMaxSide, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writePng(dir.file(c.file), c.width, c.height);
        // Capturing starts after the file is written, so only lines logged while loading are
        // counted.
        test::LogCapture log;
        const Image image = Image::loadFile(dir.file(c.file));
        EXPECT_EQ(image.empty(), !c.loads);
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(log.count(size + " is larger than"), c.loads ? 0u : 1u) << log.joined();
    }

    // A few bytes may claim an enormous picture: it is refused from its header, before any pixel.
    std::ifstream in(dir.file("wide.png"), std::ios::binary);
    // The extra parentheses round the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 24u);
    // A PNG header stores each side as four bytes, highest first: 0x4e20 is 78 * 256 + 32 = 20000.
    // The loop writes up to byte 23, which the size check above allows for.
    for (int at : {16, 20}) {  // width and height in the header: 20000 each
        bytes[at] = 0, bytes[at + 1] = 0, bytes[at + 2] = 0x4e, bytes[at + 3] = 0x20;
    }
    test::LogCapture log;
    EXPECT_TRUE(Image::decode(bytes.data(), bytes.size()).empty());
    EXPECT_EQ(log.count("20000x20000 is larger than"), 1u) << log.joined();
}

TEST(TextureCache, MissingFileIsLoggedOnceAndGivesNoTexture) {
    test::LogCapture log;
    TextureCache* cache = TextureCache::getInstance();
    EXPECT_FALSE(cache->addImage("chara_nobody.png"));
    EXPECT_FALSE(cache->addImage("chara_nobody.png"));
    EXPECT_EQ(log.count("chara_nobody.png"), 1u);
    // A failed load must not take up an entry. The count is not tied to a name, so this also needs
    // the cache to be empty when the test starts.
    EXPECT_EQ(cache->getTextureCount(), 0u);

    // A sprite of a missing file is still a sprite: it has no size and draws nothing.
    RefPtr<Sprite> sprite = Sprite::create("chara_nobody.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size());
}

TEST(TextureCache, LoadsByNameOnceAndDropsTexturesNobodyUses) {
    SearchPathGuard guard;
    test::ScratchDir root;
    writePng(root.file("chara_test.png"), 12, 7);
    writeFile(root.file("broken.png"), "not a picture");
    FileUtils::getInstance()->setAssetRoot(root.path());
    TextureCache* cache = TextureCache::getInstance();

    RefPtr<Texture> t = cache->addImage("chara_test.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getPixelsWide(), 12);
    EXPECT_EQ(t->getPixelsHigh(), 7);
    EXPECT_EQ(cache->addImage("chara_test.png"), t);
    EXPECT_EQ(cache->getTextureForKey("chara_test.png"), t);

    {
        test::LogCapture log;
        EXPECT_FALSE(cache->addImage("broken.png"));
    }

    RefPtr<Sprite> sprite = Sprite::create("chara_test.png");
    EXPECT_EQ(sprite->getContentSize(), Size(12, 7));
    // The test's own reference has to go first, or it alone would keep the texture in use and the
    // sprite's hold would not be tested.
    t.reset();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 1u);  // the sprite still holds it
    sprite.reset();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST(TextureCache, TexturesFromPixelsAreKeptUnderTheirKey) {
    // The key need not name a file: pixels made in memory are found again by whatever string they
    // were added under.
    Image pixels(4, 2, {255, 0, 0, 255});
    RefPtr<Texture> t = TextureCache::getInstance()->addImage(pixels, "particle:star");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getContentSize(), Size(4, 2));
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("particle:star"), t);
    EXPECT_FALSE(TextureCache::getInstance()->addImage(Image(), "particle:empty"));
}

TEST(TextureCache, ASceneChangeDropsPicturesOnlyTheOldSceneUsed) {
    TextureCache* cache = TextureCache::getInstance();
    Director* director = Director::getInstance();
    // The returned texture is not kept here, so outside the cache only the scene's sprite holds
    // it, and it lives as long as that scene.
    auto sceneWith = [&](const char* key) {
        auto scene = Scene::create();
        scene->addChild(Sprite::createWithTexture(cache->addImage(Image(2, 2, {1, 2, 3, 255}), key)));
        return scene;
    };
    director->replaceScene(sceneWith("scene:old"));
    director->step(1.0f / 60);
    RefPtr<Texture> kept = cache->addImage(Image(2, 2, {4, 5, 6, 255}), "scene:held");
    // The new scene's texture enters the cache before the old scene is let go, so it must survive
    // the clearing through its sprite, just as the held one survives through the test's reference.
    director->replaceScene(sceneWith("scene:new"));
    director->step(1.0f / 60);
    EXPECT_FALSE(cache->getTextureForKey("scene:old"));
    EXPECT_TRUE(cache->getTextureForKey("scene:new"));
    EXPECT_EQ(cache->getTextureForKey("scene:held"), kept) << "a texture someone holds stays";
}
