/*
 * Checks that functions of a shared library resolve into typed pointers and that the first thing
 * to go wrong is kept as the error text. A caller can therefore resolve several names in a row and
 * ask Ok once at the end. LoadedFunctions carries either a filled table or the reason there is
 * none.
 */
#include "engine/platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace engine {
namespace {
using Length = std::size_t(const char*);

TEST(SharedLibraryTests, ResolvesTheFunctionsOfALibraryThatOpens) {
  SharedLibrary c("libc.so.6", "the C library");
  Length* length = nullptr;
  ASSERT_TRUE(c.Resolve(length, "strlen")) << c.Error();
  EXPECT_TRUE(c.Ok());
  EXPECT_EQ(length("four"), 4u);
}

TEST(SharedLibraryTests, SaysWhyAndKeepsTheFirstFailure) {
  const struct {
    const char* soname;
    const char* firstName;
    const char* secondName;
    std::string errorStart;
  } cases[] = {
      {"libleaprun-absent.so.1", "strlen", "strlen", "cannot load the absent library: "},
      {"libc.so.6", "leaprun_absent_function", "strlen",
       "cannot load the absent library: libc.so.6 has no leaprun_absent_function"},
      {"libc.so.6", "strlen", "leaprun_absent_function",
       "cannot load the absent library: libc.so.6 has no leaprun_absent_function"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.soname) + " " + c.firstName + " " + c.secondName);
    SharedLibrary library(c.soname, "the absent library");
    Length* first = nullptr;
    Length* second = nullptr;
    library.Resolve(first, c.firstName);
    library.Resolve(second, c.secondName);
    EXPECT_FALSE(library.Ok());
    // Searching backwards from position 0 makes this a starts-with test; for a library that cannot
    // be loaded, the loader's own wording follows the prefix.
    EXPECT_EQ(library.Error().rfind(c.errorStart, 0), 0u) << library.Error();
    const bool opened = std::strcmp(c.soname, "libc.so.6") == 0;
    // One missing name does not spoil the other: a function that exists is still filled in.
    EXPECT_EQ(first != nullptr, opened && std::strcmp(c.firstName, "strlen") == 0);
    EXPECT_EQ(second != nullptr, opened && std::strcmp(c.secondName, "strlen") == 0);
  }
}

TEST(SharedLibraryTests, ALoadedTableOrItsFailure) {
  LoadedFunctions<int> whole{7, ""};
  LoadedFunctions<int> failed{0, "cannot load it: missing"};
  std::string why = "untouched";
  // Get writes the reason only on failure.
  ASSERT_NE(whole.Get(why), nullptr);
  EXPECT_EQ(*whole.Get(why), 7);
  EXPECT_EQ(why, "untouched");
  EXPECT_EQ(failed.Get(why), nullptr);
  EXPECT_EQ(why, "cannot load it: missing");
}
}  // namespace
}  // namespace engine
