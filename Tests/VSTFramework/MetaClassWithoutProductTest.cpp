#include <gtest/gtest.h>

#include "Tests/VSTFramework/Support/TestCore.h"
#include "VSTFramework/Source/MetaClassHolder.h"

// This binary defines no product factory of its own.

namespace {

TEST(MetaClassWithoutProductTest, AcquiringFailsAndNoUseIsCounted) {
    EXPECT_THROW(AcquireMetaClass(), AppFrame::ResAlloc);
    EXPECT_EQ(GetMetaClassUseCount(), 0);
    EXPECT_EQ(GetMetaClass(), nullptr);
    TestPlatform platform;
    EXPECT_THROW(TestCore(&platform, {2, 2}), AppFrame::ResAlloc);
    EXPECT_EQ(GetMetaClassUseCount(), 0);
}

} // namespace
