/*
 * Checks the key codes as scripts see them: how many there are, that they don't collide, and a few
 * fixed values.
 */
#include "support/ScriptFixture.h"

#include <set>

namespace Zorvik::Test {

using KeyCodeTest = ScriptTest;

TEST_F(KeyCodeTest, ScriptsKnowEveryKeyOnce) {
    const asITypeInfo* type = engine().GetTypeInfoByName("zKeyCode");
    ASSERT_EQ(type->GetEnumValueCount(), 237U);

    std::set<int> codes;
    for (asUINT index = 0; index < type->GetEnumValueCount(); ++index) {
        int code = 0;
        const char* name = type->GetEnumValueByIndex(index, &code);
        // ZK_ANY and ZK_UNKNOWN share 0, so only that code may repeat; any other repeat fails with
        // the key's name.
        EXPECT_TRUE(codes.insert(code).second || code == 0) << name;
    }
    EXPECT_TRUE(run("check(ZK_ANY == 0 && ZK_UNKNOWN == 0 && ZK_RETURN == 13 && ZK_a == 97 && ZK_DELETE == 127);"
                    "check(ZK_F1 == 0x4000003A && ZK_LCTRL == 0x400000E0 && ZK_SLEEP == 0x4000011A);"));
}

} // namespace Zorvik::Test
