#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/services/Services.h"

namespace {

// Every test starts from a fresh director and default services.
class FreshEngine : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        bb::Director::destroyInstance();
        bb::Services::reset();
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEngine);
    return RUN_ALL_TESTS();
}
