/*
 * Checks opening a shared library from a list of candidate names, resolving functions in it, and
 * asking whether a library is already mapped. open gives an empty optional on failure and can put
 * the reason in an error string; the handle then fills a typed pointer through bind or returns an
 * address through symbol. The last case depends on the loader state of the whole process, so its
 * steps must keep their order.
 */
#include "platform/core/SharedLibrary.h"

#include <gtest/gtest.h>

#include <string>

using tv::SharedLibrary;

namespace {

TEST(SharedLibrary, CallsAFunctionItFound) {
    std::string error;
    std::optional<SharedLibrary> libm =
        SharedLibrary::open({"libm.so.6"}, SharedLibrary::Residency::Resident, &error);
    ASSERT_TRUE(libm) << error;
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(libm->bind(cosine, "cos", &error)) << error;
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_DOUBLE_EQ(cosine(3.14159265358979323846), -1.0);
}

TEST(SharedLibrary, TakesTheFirstNameThatLoads) {
    std::optional<SharedLibrary> lib = SharedLibrary::open({"libtarvello-missing.so.9", "libm.so.6"});
    ASSERT_TRUE(lib);
    EXPECT_EQ(lib->name(), "libm.so.6");
}

TEST(SharedLibrary, NamesEveryLibraryTriedWhenNoneLoads) {
    std::string error;
    EXPECT_FALSE(SharedLibrary::open({"libtarvello-missing.so.9", "libtarvello-gone.so"},
                                     SharedLibrary::Residency::Unloadable, &error));
    EXPECT_NE(error.find("cannot load libtarvello-missing.so.9, libtarvello-gone.so"), std::string::npos)
        << error;
    // The loader's own reason for each follows.
    EXPECT_NE(error.find("libtarvello-gone.so: cannot open shared object file"), std::string::npos) << error;
}

TEST(SharedLibrary, AMissingFunctionIsNamedAndLeftNull) {
    std::optional<SharedLibrary> libm = SharedLibrary::open({"libm.so.6"});
    ASSERT_TRUE(libm);
    // Starts out non-null, so the null check below proves that a failed bind clears the pointer
    // instead of leaving the old target in it.
    double (*fn)(double) = [](double x) { return x; };
    std::string error;
    EXPECT_FALSE(libm->bind(fn, "tarvello_no_such_function", &error));
    EXPECT_EQ(fn, nullptr);
    EXPECT_NE(error.find("no tarvello_no_such_function in libm.so.6"), std::string::npos) << error;
}

TEST(SharedLibrary, AMovedFromLibraryResolvesNothing) {
    std::optional<SharedLibrary> first = SharedLibrary::open({"libm.so.6"});
    ASSERT_TRUE(first);
    // Moving from the contained value leaves the optional engaged, so first can still be called
    // below.
    SharedLibrary second = std::move(*first);
    EXPECT_NE(second.symbol("cos"), nullptr);
    std::string error;
    EXPECT_EQ(first->symbol("cos", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

// ifLoaded only finds what is already mapped, and an unloadable library goes
// with its last handle while a resident one stays. libbz2 stands in for any
// library this test program does not link.
TEST(SharedLibrary, IfLoadedNeverLoadsAndResidencyDecidesWhatStays) {
    constexpr const char* kName = "libbz2.so.1.0";
    if (SharedLibrary::ifLoaded(kName))
        GTEST_SKIP() << kName << " is already loaded in this process";
    // The optional is a temporary that dies with this condition, so its handle is closed before
    // the next check.
    if (!SharedLibrary::open({kName}))
        GTEST_SKIP() << kName << " is not installed here";
    EXPECT_FALSE(SharedLibrary::ifLoaded(kName)) << "the unloadable handle's close unmapped it";
    {
        std::optional<SharedLibrary> opened =
            SharedLibrary::open({kName}, SharedLibrary::Residency::Unloadable);
        ASSERT_TRUE(opened);
        std::optional<SharedLibrary> seen = SharedLibrary::ifLoaded(kName);
        ASSERT_TRUE(seen);
        EXPECT_NE(seen->symbol("BZ2_bzlibVersion"), nullptr);
    }
    EXPECT_FALSE(SharedLibrary::ifLoaded(kName));
    // The discarded handle closes at once, yet the library stays mapped, so this step has to
    // follow the checks that expect it gone.
    SharedLibrary::open({kName}, SharedLibrary::Residency::Resident);
    EXPECT_TRUE(SharedLibrary::ifLoaded(kName)) << "a resident library outlives its handle";
}

} // namespace
