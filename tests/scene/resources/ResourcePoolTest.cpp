/*
 * Checks how the pool finds, shares, forgets and refuses resources, mostly by comparing the
 * pointers it returns and the lines it logs. A resource stays known while somebody outside the
 * pool holds it, so the tests steer the pool by keeping or dropping their own pointers. Relative
 * names start at the current directory, where the fixture's files are written. The last test needs
 * no pool and drives a loader directly.
 */
#include "scene/resources/ResourcePool.h"

#include "core/Blob.h"
#include "render/Model.h"
#include "render/Texture.h"
#include "scene/resources/BitmapFont.h"
#include "scene/resources/BlobLoader.h"
#include "scene/resources/LoadCharge.h"
#include "support/PoolFixture.h"

#include <filesystem>
#include <sstream>

namespace Zorvik::Test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

using ResourcePoolTest = PoolFixture;

TEST_F(ResourcePoolTest, SharesAResourceUnderAnySpelling) {
    write("textures/wall.tga", greyTargaFile(2, 2));
    const auto texture = pool->getTexture("Textures\\Wall.TGA");
    ASSERT_TRUE(texture);

    // The name keeps the case of the first request, not that of the file on disk; just the
    // backslash is turned.
    EXPECT_EQ(texture->getName(), "Textures/Wall.TGA");
    for (const char* spelling : {"textures/wall.tga", "./Textures//WALL.tga", "textures/./../textures/wall.tga"})
        EXPECT_EQ(pool->getTexture(spelling), texture) << spelling;
    EXPECT_EQ(pool->getTexture(String(std::filesystem::current_path().string(), "/textures/wall.tga")), texture);
    EXPECT_TRUE(pool->hasResource("TEXTURES/wall.tga"));
    EXPECT_TRUE(pool->hasResource("./textures//wall.tga"));
    // Unlike getTexture(), hasResource() does not turn backslashes, so even the spelling that
    // loaded the texture is not found.
    EXPECT_FALSE(pool->hasResource("Textures\\Wall.TGA"));
    // Sharing ends at the pool: another one loads its own copy of the same file.
    EXPECT_NE(makeShared<ResourcePool>()->getTexture("textures/wall.tga"), texture);
    EXPECT_TRUE(log.isEmpty());
}

/// Affords `bytesLeft` and records what it was charged.
struct RecordedCharge final : LoadCharge {
    explicit RecordedCharge(uint64_t bytesLeft) : bytesLeft(bytesLeft) {}

    bool charge(uint64_t bytes) override {
        // Recorded before the decision, so that refused amounts appear in the list as well.
        charged.push_back(bytes);
        // Compared before subtracting, since the unsigned remainder would wrap around. A refusal
        // leaves the remainder as it was.
        if (bytes > bytesLeft)
            return false;
        bytesLeft -= bytes;
        return true;
    }

    uint64_t bytesLeft;
    std::vector<uint64_t> charged;
};

TEST_F(ResourcePoolTest, ChargesTheRunningLoadWhatEachTextureThatItDecodesHolds) {
    write("a.tga", greyTargaFile(5, 3));
    write("b.tga", greyTargaFile(2, 2));
    // The 5x3 image takes 5 * 3 = 15 bytes a row, padded to 16, so 48 in all. That leaves 12, too
    // few for the 2x2 image with its two rows of 6 bytes padded to 8, which make 16.
    RecordedCharge charge(60);
    SharedPtr<Texture> a;
    {
        // Loads are charged while this object lives. The block ends it, so the later load of b.tga
        // succeeds and adds no entry.
        const ResourcePool::ChargedLoad load(pool.get(), charge);
        // Grey is decoded as colour, and each row padded to four bytes.
        a = pool->getTexture("a.tga");
        EXPECT_TRUE(a);
        // A texture that is already held costs nothing, which is why the list has no second 48.
        EXPECT_EQ(pool->getTexture("./A.TGA"), a);
        EXPECT_FALSE(pool->getTexture("b.tga"));
    }
    EXPECT_THAT(charge.charged, ElementsAre(48, 16));
    EXPECT_FALSE(pool->hasResource("b.tga"));
    EXPECT_TRUE(pool->getTexture("b.tga"));
    EXPECT_EQ(charge.charged.size(), 2u);
}

TEST_F(ResourcePoolTest, ForgetsWhatNobodyHolds) {
    const auto kept = pool->getTexture(write("kept.tga", greyTargaFile(1, 1)));
    // The returned pointer is a temporary that dies with this statement, so the pool has forgotten
    // a.tga by the next one.
    EXPECT_EQ(pool->getTexture(write("a.tga", greyTargaFile(2, 2)))->getImageWidth(), 2u);

    EXPECT_FALSE(pool->hasResource("a.tga"));
    EXPECT_TRUE(pool->hasResource("kept.tga"));
    // The width of 5 proves that the rewritten file was read, not an earlier result reused.
    EXPECT_EQ(pool->getTexture(write("a.tga", greyTargaFile(5, 2)))->getImageWidth(), 5u);
}

TEST_F(ResourcePoolTest, ANameFindsTheFileThatItMeansWhileThatIsHeldAndAfterwards) {
    write("a.tga", greyTargaFile(2, 2));
    // Needs a file system that tells case apart. An exact match must win over one that differs in
    // case.
    write("A.tga", greyTargaFile(3, 3));
    std::filesystem::create_symlink("a.tga", "link.tga");
    // Each name twice: the second time it is known.
    for (int time = 0; time < 2; ++time) {
        // Both textures are held together, so a lookup that ignored case could return the wrong
        // one. They are released at the end of each pass, and the second pass has to load them
        // again.
        const auto lower = pool->getTexture("a.tga");
        const auto upper = pool->getTexture("A.tga");
        ASSERT_TRUE(lower && upper);
        EXPECT_EQ(lower->getImageWidth(), 2u);
        EXPECT_EQ(upper->getImageWidth(), 3u);
        EXPECT_EQ(pool->getTexture("link.tga"), lower);
        EXPECT_EQ(pool->getTexture("./a.tga"), lower);
        EXPECT_EQ(pool->getTexture("./A.tga"), upper);
    }
    // Once nobody holds what a name found, the name is resolved again.
    std::filesystem::remove("link.tga");
    std::filesystem::create_symlink("A.tga", "link.tga");
    EXPECT_EQ(pool->getTexture("link.tga")->getImageWidth(), 3u);
    EXPECT_FALSE(pool->hasResource("link.tga"));
    // Holds the 3x3 image of A.tga, reached through the link. When the link then moves to a.tga, a
    // new spelling of it must find the 2x2 image.
    const auto held = pool->getTexture("link.tga");
    std::filesystem::remove("link.tga");
    std::filesystem::create_symlink("a.tga", "link.tga");
    EXPECT_EQ(pool->getTexture("a.tga")->getImageWidth(), 2u);
    EXPECT_EQ(pool->getTexture("./link.tga")->getImageWidth(), 2u);
    // The one texture still held was requested as link.tga, yet it is found under the name of the
    // file the link led to.
    EXPECT_TRUE(pool->hasResource("A.tga"));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ResourcePoolTest, ResourcesOutliveTheirPool) {
    auto texture = pool->getTexture(write("a.tga", greyTargaFile(2, 2)));
    const WeakPtr<Texture> watcher = texture;
    // The texture must survive this, and its own release afterwards must work without a pool. The
    // expired watcher shows that no other owner was left.
    pool.reset();
    EXPECT_EQ(texture->getImageWidth(), 2u);
    texture.reset();
    EXPECT_TRUE(watcher.expired());
}

TEST_F(ResourcePoolTest, KeepsTheFirstResourceOfAName) {
    const auto first = makeShared<Mesh>("ship:hull");
    auto second = makeShared<Mesh>("SHIP:HULL");
    EXPECT_TRUE(pool->addResource(first.get()));
    EXPECT_FALSE(pool->addResource(second.get()));
    // Destroying the refused mesh must not remove the entry of the first, whose name differs from
    // its own just in case.
    second.reset();
    EXPECT_EQ(pool->get("ship:hull"), first);
}

TEST_F(ResourcePoolTest, ReadsMaterialFilesAnewEachTimeAndSharesAFontWhileItIsHeld) {
    const String material = write("a.zmat", "ZMA");
    const auto first = pool->get(material);
    ASSERT_TRUE(first);
    // A material is not registered even while it is held, so the next request builds a separate
    // object.
    EXPECT_FALSE(pool->hasResource(material));
    EXPECT_NE(pool->get(material), first);

    write("page.tga", greyTargaFile(1, 1));
    const String font = write("a.fnt", FontFile().bytes());
    // Weak, and declared outside the block, so that it can tell whether the font died there
    // without keeping it alive.
    WeakPtr<Resource> firstFont;
    {
        const auto held = pool->get(font);
        ASSERT_TRUE(held);
        EXPECT_TRUE(pool->hasResource(font));
        EXPECT_EQ(pool->get(font), held);
        firstFont = held;
    }
    EXPECT_TRUE(firstFont.expired());
    EXPECT_FALSE(pool->hasResource(font));
    EXPECT_TRUE(pool->get(font));
}

TEST_F(ResourcePoolTest, SaysWhyItHasNothing) {
    // Writing a file inside makes folder.png a directory: its extension is that of an image, but
    // it cannot be opened as one.
    write("folder.png/inside", "");
    // The first two files do not exist either, yet the complaint is about the extension, so that
    // is judged before opening. Those messages quote the name as given, while the failed open
    // shows it with slashes turned.
    const std::pair<const char*, const char*> cases[] = {
        {"dir\\wall", "Unable to determine resource type by ID. No extension found. Resource: dir\\wall\n"},
        {"model.xyz", "No Resource loader found for file extension: xyz Resource: model.xyz\n"},
        {"Dir\\Missing.png", "couldn't open file:Dir/Missing.png"},
        {"folder.png", "couldn't open file:folder.png"},
    };
    for (const auto& [name, message] : cases) {
        log.clear();
        EXPECT_FALSE(pool->getTexture(name));
        EXPECT_THAT(log.lines(), ElementsAre("ERROR - ResourcePool: "s + message));
    }
}

TEST_F(ResourcePoolTest, RefusesAResourceOfAnotherType) {
    const auto mesh = makeShared<Mesh>("m");
    pool->addResource(mesh.get());

    // The || chain stops at the first success, so all six getters run, and log in this order, just
    // because each returns null. The messages carry the requested M, not the mesh's own m.
    EXPECT_FALSE(pool->getBitmapFont("M") || pool->getMaterial("M") || pool->getModel("M") || pool->getTexture("M") ||
                 pool->getSound("M") || pool->getAnimation("M"));
    const std::string prefix = "ResourcePool:M: Requested resource is not a ";
    EXPECT_THAT(log.errors(),
                ElementsAre(prefix + "bitmap font", prefix + "Material", prefix + "Model", prefix + "texture",
                            prefix + "sound", "ResourcePool:M: Requested resource is not an animation"));
}

TEST_F(ResourcePoolTest, FilesThatNameThemselvesStillLoad) {
    FontFile font;
    // The s suffix keeps the terminating zero in the string; a plain literal would be cut off
    // before it.
    font.pages = FontFile::block(3, "self.zmat\0"s);
    write("loop.fnt", font.bytes());
    // Two loops: the material names itself as a texture, and also a font whose page is this
    // material. Loading must end with both entries dropped and the material usable.
    write("self.zmat", "ZMA\nD=self.zmat\nD=loop.fnt\n");

    // The second attempt must log the same two lines, so a failed load may leave nothing behind
    // that changes the next.
    for (int attempt = 0; attempt < 2; ++attempt) {
        log.clear();
        const auto material = pool->getMaterial("self.zmat");
        ASSERT_TRUE(material);
        EXPECT_TRUE(material->textures.isEmpty());
        // Neither is an image, so neither is read as a texture.
        EXPECT_THAT(log.lines(), ElementsAre("ERROR - ResourcePool:self.zmat: Requested resource is not a texture",
                                             "ERROR - ResourcePool:loop.fnt: Requested resource is not a texture"));
    }
}

TEST(BlobLoaderTest, ReadsTheWholeStream) {
    // The zero byte and the \r\n catch a reader that stops early or translates line ends. An empty
    // stream must still give a blob, of size 0.
    for (const std::string& bytes : {"void\0main\r\n"s, ""s}) {
        std::istringstream stream(bytes);
        const auto blob = staticCast<Blob>(BlobLoader(nullptr).load(stream, "a.vert"));
        EXPECT_EQ(blob->getResourceType(), ResourceType::Blob);
        EXPECT_EQ(std::string(blob->getData(), blob->getData() + blob->getSize()), bytes);
    }
}

} // namespace
} // namespace Zorvik::Test
