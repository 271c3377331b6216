/*
 * Makes key pairs and signatures with the minisign command-line tool in a temporary folder, then
 * checks MinisignVerifier against them. The verifier must accept only the genuine prehashed
 * signature of the project key, returning its trusted comment. It must reject tampered data, a
 * changed comment, another key, the legacy form, cut signature files, an empty signature and
 * malformed keys. The test is skipped when the tool is absent.
 */
#include "platform/crypto/MinisignVerifier.h"

#include "platform/TempFolder.h"
#include "support/FileText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace korvane {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& bytes) {
    // Binary mode keeps the bytes exactly as given.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string secondLine(const std::string& text) {
    // A public key file's second line is its base64 key, as makeKey uses it.
    const std::size_t start = text.find('\n') + 1;
    return text.substr(start, text.find('\n', start) - start);
}

// Key pairs and signatures made by the minisign tool in a folder of the test's own.
class MinisignTool {
public:
    static bool available() { return std::system("minisign -v >/dev/null 2>&1") == 0; }

    // The base64 line of a new key pair's public key.
    std::string makeKey(const std::string& name) {
        // -W makes the key without a password, so the tool needs no input.
        run("minisign -G -W -p " + path(name + ".pub") + " -s " + path(name + ".key"));
        return secondLine(test::fileText(folder_.path() / (name + ".pub")));
    }
    // The signature file's text for `data`, signed by key `name`.
    std::string sign(const std::string& name, const std::string& data, const std::string& comment,
                     bool legacy = false) {
        writeFile(folder_.path() / "file", data);
        // The comment is placed in single quotes on a shell line, so it must contain no single
        // quote.
        run("minisign -S " + std::string(legacy ? "-l " : "") + "-s " + path(name + ".key") +
            " -m " + path("file") + " -x " + path("file.minisig") + " -t '" + comment + "'");
        return test::fileText(folder_.path() / "file.minisig");
    }

private:
    std::string path(const std::string& name) const { return (folder_.path() / name).string(); }
    static void run(const std::string& command) {
        // A non-zero exit fails the current test.
        ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
    }

    test::TempFolder folder_;
};

TEST(MinisignVerifier, AcceptsOnlyAGenuinePrehashedSignatureOfTheProjectKey) {
    if (!MinisignTool::available())
        GTEST_SKIP() << "minisign is not installed";
    MinisignTool tool;
    const std::string key = tool.makeKey("project");
    tool.makeKey("other");
    const std::string installer = "#!/bin/sh\necho installing\n";
    const std::string comment = "file:korvaneinstall.run version:4.0";
    const std::string genuine = tool.sign("project", installer, comment);
    std::string changedComment = genuine;
    // The replacement has the same 11 characters, so only the trusted comment changes and its
    // signature no longer matches.
    changedComment.replace(changedComment.find("version:4.0"), 11, "version:9.9");

    struct Case {
        const char* name;
        std::string signature;
        std::string data;
        bool valid;
    };
    const Case cases[] = {
        {"genuine", genuine, installer, true},
        {"a changed byte in the file", genuine, "#!/bin/sh\necho installinG\n", false},
        {"a changed trusted comment", changedComment, installer, false},
        {"a signature by another key", tool.sign("other", installer, comment), installer, false},
        {"the legacy form", tool.sign("project", installer, comment, true), installer, false},
        {"a truncated signature file", genuine.substr(0, genuine.size() / 2), installer, false},
        {"the last line cut short", genuine.substr(0, genuine.size() - 5), installer, false},
        {"no signature", "", installer, false},
    };
    const MinisignVerifier verifier;
    for (const Case& c : cases) {
        const SignatureVerdict verdict = verifier.verify(key, c.signature, c.data);
        EXPECT_EQ(verdict.valid, c.valid) << c.name << ": " << verdict.problem;
        // The trusted comment is returned only for a valid signature, and the problem is empty
        // exactly then.
        EXPECT_EQ(verdict.trustedComment, c.valid ? comment : "") << c.name;
        EXPECT_EQ(verdict.problem.empty(), c.valid) << c.name;
    }
    // The bad keys are an empty one, one missing its first character, one with two extra
    // characters, and one that is not base64.
    for (const std::string& badKey :
         {std::string(), key.substr(1), key + "AA", std::string("not base64!")})
        EXPECT_FALSE(verifier.verify(badKey, genuine, installer).valid) << badKey;
}

} // namespace
} // namespace korvane
