// Libraries loaded on first use: a function found in the library opened at the first call, and a
// library that is not there reported by name instead of stopping the program.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/lazy_library.h"

using Quillon::Platform::LazyLibrary;

TEST(LazyLibrary, OpensOnFirstUseAndFindsItsFunctions) {
    LazyLibrary maths("libm.so.6");
    ASSERT_TRUE(maths.Available());
    const auto cosine = reinterpret_cast<double (*)(double)>(maths.Function("cos"));
    EXPECT_DOUBLE_EQ(cosine(0.5), std::cos(0.5));
    EXPECT_EQ(maths.Function("cos"), reinterpret_cast<void*>(cosine)) << "the same library, opened once";
}

TEST(LazyLibrary, AMissingLibraryIsUnavailableWithItsName) {
    LazyLibrary missing("libescape-no-such-library.so.7");
    std::string error;
    EXPECT_FALSE(missing.Available(&error));
    EXPECT_NE(error.find("libescape-no-such-library.so.7 could not be loaded"), std::string::npos) << error;
    EXPECT_FALSE(missing.Available()) << "and stays so";
    EXPECT_DEATH(missing.Function("anything"), "libescape-no-such-library.so.7 could not be loaded.*calling anything");
}
