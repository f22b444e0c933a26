/*
 * Runs two loaders on small files built on the spot and checks what they return and what they log.
 * An OBJ file with a proper triangle still yields a model, though one without surfaces. A zObj
 * file is walked chunk by chunk for errors but never becomes an object, so only the log tells an
 * accepted file from a refused one.
 */
#include "render/Model.h"
#include "scene/Object.h"
#include "scene/ObjectFactory.h"
#include "support/A3DSFiles.h"
#include "support/PoolFixture.h"

namespace Zorvik::Test {
namespace {

using A3DS::chunk;
using PlaceholderLoadersTest = PoolFixture;

TEST_F(PlaceholderLoadersTest, ObjGivesAnEmptyModel) {
    const auto model = pool->getModel(write("a.OBJ", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->getName(), "a.OBJ");
    EXPECT_EQ(model->getSurfaceCount(), 0u);
    EXPECT_TRUE(pool->hasResource("a.obj"));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(PlaceholderLoadersTest, ZObjIsCheckedButGivesNoObject) {
    const std::string good = chunk(0xF001, {"\0\5", 2});
    const std::string bad = chunk(0xF001, "\1\5");
    const LogCapture::Lines failure = {"zObjLoader: a.zobj: Failed parsing main chunk"};
    const LogCapture::Lines invalid = {"zObjLoader: a.zobj: Invalid zObj file!"};

    // A bad chunk counts only where the parser reaches it: behind the main chunk, inside another
    // chunk or after a chunk of length zero it goes unseen. The cut at 17 keeps the main header of
    // 6 bytes, the good chunk of 8 and 3 bytes of the bad one, too few for its header.
    const std::pair<std::string, LogCapture::Lines> cases[] = {
        {chunk(0xF00D) + bad, {}},
        {chunk(0xF00D, good + chunk(0xF100, bad) + chunk(0x1234, bad)), {}},
        {chunk(0xF00D, good + bad).substr(0, 17), {}},
        {chunk(0xF00D, littleEndian(uint16_t{7}, uint32_t{0}) + bad), {}},
        {chunk(0xF00D, chunk(0xF100, "model") + bad + good), failure},
        {littleEndian(uint16_t{0xF00D}, uint32_t{1}) + good + bad, failure},
        {littleEndian(uint16_t{0xF00D}, uint32_t{0}), invalid},
        {chunk(0xF00E), invalid},
        {"\x0D\xF0", {"zObjLoader: Failed reading chunks from zObj file: a.zobj Read beyond End of File"}},
    };
    ObjectFactory factory;
    for (const auto& [bytes, lines] : cases) {
        log.clear();
        EXPECT_FALSE(factory.Load(write("a.zobj", bytes)));
        EXPECT_EQ(log.lines(), lines) << testing::PrintToString(bytes);
    }

    EXPECT_FALSE(factory.Load("b.zObj"));
    EXPECT_THAT(log.errors(), testing::ElementsAre(
                                  "zObjLoader::load: Failed to open b.zObj. File could not be found or access denied"));
}

} // namespace
} // namespace Zorvik::Test
