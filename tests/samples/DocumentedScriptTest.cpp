#include "support/ScriptVerdict.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>

namespace Zorvik::Test {
namespace {

namespace fs = std::filesystem;

/// A code sample of the README or of a page in docs/.
struct Sample {
    std::string page;
    int line = 0; ///< of the opening fence
    std::string language;
    std::string code;
};

void PrintTo(const Sample& sample, std::ostream* out) {
    *out << sample.page << ", line " << sample.line;
}

std::vector<std::string> pages() {
    std::vector<std::string> found{"README.md"};
    for (const fs::directory_entry& entry : fs::directory_iterator(sourcePath("docs")))
        if (entry.path().extension() == ".md")
            found.push_back("docs/" + entry.path().filename().string());
    std::sort(found.begin() + 1, found.end());
    return found;
}

std::vector<Sample> samples() {
    std::vector<Sample> found;
    for (const std::string& page : pages()) {
        std::istringstream text(readFile(sourcePath(page)));
        std::optional<Sample> open;
        int number = 0;
        for (std::string line; std::getline(text, line);) {
            ++number;
            if (!line.starts_with("```")) {
                if (open)
                    open->code += line + '\n';
            } else if (open) {
                found.push_back(*std::exchange(open, std::nullopt));
            } else {
                open = Sample{page, number, line.substr(3), ""};
            }
        }
    }
    return found;
}

const std::regex MAIN(R"(\bvoid\s+main\s*\(\s*Control\s*@)");

bool isWholeScript(const Sample& sample) {
    return sample.language == "angelscript" && std::regex_search(sample.code, MAIN);
}

/// The sample's own `main` runs first, and the engine quits a few frames later, unless the sample quits itself. The
/// lines of the sample keep their numbers, so that a message points into the page.
std::string runnable(const std::string& code) {
    return std::regex_replace(code, std::regex(R"(\bvoid\s+main\s*\()"), "void documentedMain(") + R"(
namespace DocumentedSample {
const uint FRAMES = 3;
Control@ control;
uint frames = 0;

void step(float) {
    if (++frames == FRAMES)
        control.quit();
}
}

void main(Control@ control) {
    echo("[test] start");
    documentedMain(control);
    echo("[test] done");
    @DocumentedSample::control = control;
    control.stepped += DocumentedSample::step;
}
)";
}

class DocumentedScriptTest : public testing::TestWithParam<Sample> {};

/// Its `main` must run to its end, and the engine must go on to quit, without an exception, a warning or an error
/// in the log.
TEST_P(DocumentedScriptTest, RunsAsWritten) {
    TempDir folder;
    ScriptProcess process(folder.write("sample.as", runnable(GetParam().code)));
    const std::string failure = judgeScriptTest(process);
    EXPECT_EQ(failure, "") << process.output();
}

std::string nameOf(const testing::TestParamInfo<Sample>& sample) {
    std::string name = sample.param.page + "_" + std::to_string(sample.param.line);
    std::ranges::replace_if(
        name, [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

std::vector<Sample> wholeScripts() {
    std::vector<Sample> scripts = samples();
    std::erase_if(scripts, [](const Sample& sample) { return !isWholeScript(sample); });
    return scripts;
}

INSTANTIATE_TEST_SUITE_P(Docs, DocumentedScriptTest, testing::ValuesIn(wholeScripts()), nameOf);

/// Every sample, the fragments and settings that can't run on their own too, names only files that the repository has.
TEST(DocumentedSamplesTest, NameOnlyFilesThatShip) {
    const std::regex repositoryPath(R"(\.\./\.\./([\w./-]*\w))");
    int named = 0;
    for (const Sample& sample : samples())
        for (std::sregex_iterator match(sample.code.begin(), sample.code.end(), repositoryPath), end; match != end;
             ++match) {
            ++named;
            EXPECT_TRUE(fs::is_regular_file(sourcePath((*match)[1].str())))
                << sample.page << ", in the sample at line " << sample.line << ", names " << match->str();
        }
    EXPECT_GT(named, 0) << "no sample names a file of the repository";
}

} // namespace
} // namespace Zorvik::Test
