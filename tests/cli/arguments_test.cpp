#include "cli/arguments.h"

#include <gtest/gtest.h>

using namespace bidsim::cli;
using bidsim::evaluation::AwardRule;

TEST(Arguments, EvaluateTakesEveryOptionInEitherForm) {
    const Request r = parseArguments({"evaluate", "in.qtd", "--k", "-0.9", "--award=lowest", "--save", "out.qtd",
                                      "--format=csv"});
    EXPECT_EQ(r.command, Command::Evaluate);
    EXPECT_EQ(r.input, "in.qtd");
    EXPECT_EQ(r.kFactor, "-0.9");  // the value after an option is taken as it stands
    EXPECT_EQ(r.awardRule, AwardRule::LowestPrice);
    EXPECT_EQ(r.savePath, "out.qtd");
    EXPECT_EQ(r.format, OutputFormat::Csv);
}

TEST(Arguments, DefaultsAreJsonKOneAndHighestScore) {
    const Request r = parseArguments({"evaluate", "in.qtd"});
    EXPECT_EQ(r.kFactor, "1");
    EXPECT_EQ(r.awardRule, AwardRule::HighestScore);
    EXPECT_EQ(r.format, OutputFormat::Json);
    EXPECT_FALSE(r.savePath.has_value());
}

TEST(Arguments, BuildNeedsItsOutputAndDoubleDashEndsOptions) {
    const Request r = parseArguments({"build", "-o", "out.qtd", "--", "-odd.json"});
    EXPECT_EQ(r.command, Command::Build);
    EXPECT_EQ(r.input, "-odd.json");
    EXPECT_EQ(r.outputPath, "out.qtd");
}

TEST(Arguments, HelpWinsAnywhere) {
    EXPECT_EQ(parseArguments({"--help"}).command, Command::Help);
    EXPECT_EQ(parseArguments({"show", "x.qtd", "-h"}).command, Command::Help);
    EXPECT_EQ(parseArguments({"nonsense", "--help"}).command, Command::Help);
    EXPECT_EQ(parseArguments({"help"}).command, Command::Help);
}

TEST(Arguments, BadCommandLinesAreUsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"list"},
        {"show"},
        {"show", "a.qtd", "b.qtd"},
        {"show", "a.qtd", "--format", "xml"},
        {"show", "a.qtd", "--format"},
        {"show", "a.qtd", "--k", "2"},
        {"evaluate", "a.qtd", "--award", "best"},
        {"evaluate", "a.qtd", "--k", "1", "--k", "2"},
        {"evaluate", "a.qtd", "--save="},
        {"evaluate", "a.qtd", "--verbose"},
        {"build", "p.json"},
        {"build", "p.json", "-o", "x.qtd", "--format", "csv"},
        {"help", "show"},
    };
    for (const auto& args : cases) {
        std::string line;
        for (const auto& a : args) line += a + " ";
        EXPECT_THROW(parseArguments(args), UsageError) << line;
    }
}
