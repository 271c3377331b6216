/*
 * Tests the order of privateFolderCandidates. XDG_RUNTIME_DIR comes first, then the given
 * fallbacks, then a Korvane folder under XDG_CACHE_HOME or under HOME/.cache. A relative or empty
 * value is dropped. EnvironmentValue sets each variable for one case and restores it afterwards.
 */
#include "platform/linux/PrivateFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace korvane {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable, or removes it (nullopt), for the guard's lifetime.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied out, since later setenv calls may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name))
            previous_ = old;
        set(value);
    }
    // Puts back the value seen at construction, or unsets the variable if it had none.
    ~EnvironmentValue() { set(previous_); }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    void set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> previous_;
};

TEST(PrivateFolderCandidates, RuntimeFolderThenFallbacksThenCacheFolderAbsoluteOnly) {
    struct Case {
        std::optional<std::string> runtime, cache, home;
        std::vector<fs::path> expected;
    };
    // Relative runtime and cache values are ignored, and the cache then falls back to HOME; an
    // empty runtime value and a relative HOME leave only the fallback.
    const std::vector<Case> cases{
        {"/run/user/7", "/c", "/h", {"/run/user/7", "/fallback", "/c/Korvane"}},
        {std::nullopt, std::nullopt, "/h", {"/fallback", "/h/.cache/Korvane"}},
        {"relative", "relative", "/h", {"/fallback", "/h/.cache/Korvane"}},
        {"", std::nullopt, "relative", {"/fallback"}},
    };
    for (const Case& c : cases) {
        // The guards live inside the loop body, so each case's values are undone before the next
        // case sets its own.
        const EnvironmentValue runtime("XDG_RUNTIME_DIR", c.runtime);
        const EnvironmentValue cache("XDG_CACHE_HOME", c.cache);
        const EnvironmentValue home("HOME", c.home);
        EXPECT_EQ(privateFolderCandidates({"/fallback"}), c.expected)
            << c.runtime.value_or("(unset)") << " " << c.cache.value_or("(unset)");
    }
}

} // namespace
} // namespace korvane
