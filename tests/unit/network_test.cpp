// The wiring of the whole program, kept as a text in the repository: every
// element with its settings and every link of the main scheme and its child
// schemes. A change of wiring changes tests/data/network.txt, which a
// reviewer then reads as a diff. KV_UPDATE_GOLDEN=1 writes the file anew.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/hub.h"
#include "core/wiring.h"
#include "elements/timer.h"
#include "support/network_text.h"
#include "support/probe.h"
#include "support/scheme_fixture.h"

namespace kv::test {
namespace {

const std::string kGoldenPath = std::string(KV_SOURCE_DIR) + "/tests/data/network.txt";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(NetworkTest, TheBuiltSchemeIsTheOneKeptInTheRepository) {
    platform::fake::FakeServices fake;
    const MainWindowScheme scheme(fake);
    const std::string actual = networkText(scheme);

    const char* update = std::getenv("KV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(kGoldenPath, std::ios::binary) << actual;
        GTEST_SKIP() << "wrote " << kGoldenPath;
    }
    const std::string expected = readFile(kGoldenPath);
    EXPECT_TRUE(expected == actual) << "The network differs from " << kGoldenPath
                                    << " (- kept, + built); if the change is meant, run the test with "
                                       "KV_UPDATE_GOLDEN=1 and commit the file:\n"
                                    << lineDiff(expected, actual);
}

// The printed lines name both ends of a link by the scheme's own point names,
// hub outputs in firing order, with the index where it is not 0.
TEST(NetworkTest, LinksArePrintedByTheirPointNames) {
    platform::fake::FakeServices fake;
    const MainWindowScheme scheme(fake);
    const std::string text = networkText(scheme);
    for (const char* line : {
             "MainForm.onCreate -> StartHub.doEvent1\n",
             "StartHub.onEvent1 -> CatalogueHub.doEvent1\n",
             "MenuRouter.onChannel2 -> LicenceBox.doOpen\n",
             "AboutBox.doOpen -> HelpWindow.doVisible  [4]\n",
             "LineReader.Array <- TestLines.Lines\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_LT(text.find("AnswerHub.onEvent1 ->"), text.find("AnswerHub.onEvent2 ->"));
}

TEST(NetworkTest, TheDiffShowsTheChangedLinesWithTheirContext) {
    const std::string kept = "a\nb\nc\nd\ne\nf\ng\nh\ni\n";
    const std::string built = "a\nb\nc\nd\nE\nf\ng\nh\ni\nj\n";
    EXPECT_EQ(lineDiff(kept, kept), "");
    EXPECT_EQ(lineDiff(kept, built),
              "@@ -2 +2 @@\n b\n c\n d\n-e\n+E\n f\n g\n h\n i\n+j\n");
}

}  // namespace
}  // namespace kv::test
