/*
 * Drives parseArguments, which turns a list of words into a Request holding the command, the input
 * file, per-command options and the output format, and throws UsageError for a line it refuses.
 * Options are accepted either as two words or as name=value. Most values are kept as typed text;
 * the K factor is normalised from full-width characters and checked to be a number. The strategy
 * spread, draws and seed are read through strategy::spreadOf. The tests cover defaults, help
 * taking precedence anywhere, "--" ending option parsing, and error messages that quote the
 * offending text.
 */
#include "cli/arguments.h"

#include <gtest/gtest.h>

using namespace bidsim::cli;
using bidsim::evaluation::AwardRule;
namespace strategy = bidsim::strategy;

TEST(Arguments, EvaluateTakesEveryOptionInEitherForm) {
    const Request r = parseArguments({"evaluate", "in.qtd", "--k", "-0.9", "--award=lowest", "--save", "out.qtd",
                                      "--format=csv"});
    EXPECT_EQ(r.command, Command::Evaluate);
    EXPECT_EQ(r.input, "in.qtd");
    // -0.9 follows --k, so it is taken as K's value rather than as an option.
    EXPECT_EQ(r.kFactor, "-0.9");  // the value after an option is taken as it stands
    EXPECT_EQ(r.awardRule, AwardRule::LowestPrice);
    EXPECT_EQ(r.savePath, "out.qtd");
    EXPECT_EQ(r.format, OutputFormat::Csv);
}

TEST(Arguments, EvaluateReadsTheKFactorAsTheProgramDoes) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Full-width digits and the marks ． and 。 become the ASCII digits and the dot. Blank text,
    // surrounding spaces and a trailing dot are kept unchanged.
    for (const Case& c : {Case{"0.95", "0.95"}, Case{"１", "1"}, Case{"０．９５", "0.95"}, Case{"0。95", "0.95"}, Case{"", ""},
                          Case{" 1.02 ", " 1.02 "}, Case{"95.", "95."}}) {
        EXPECT_EQ(parseArguments({"evaluate", "in.qtd", "--k", c.typed}).kFactor, c.kept) << c.typed;
    }
    try {
        parseArguments({"evaluate", "in.qtd", "--k", "abc"});
        ADD_FAILURE() << "abc was taken";
    } catch (const UsageError& e) {
        // The message quotes the refused text in Chinese quotation marks.
        EXPECT_NE(std::string(e.what()).find("“abc”"), std::string::npos) << e.what();
    }
}

TEST(Arguments, DefaultsAreJsonAndTheProjectsOwnKAndAwardRule) {
    const Request r = parseArguments({"evaluate", "in.qtd"});
    EXPECT_FALSE(r.kFactor.has_value());
    EXPECT_FALSE(r.awardRule.has_value());
    EXPECT_EQ(r.format, OutputFormat::Json);
    EXPECT_FALSE(r.savePath.has_value());
}

TEST(Arguments, BuildNeedsItsOutputAndDoubleDashEndsOptions) {
    // After "--", a word starting with a dash is read as the input file; -o given before it still
    // sets the output.
    const Request r = parseArguments({"build", "-o", "out.qtd", "--", "-odd.json"});
    EXPECT_EQ(r.command, Command::Build);
    EXPECT_EQ(r.input, "-odd.json");
    EXPECT_EQ(r.outputPath, "out.qtd");
}

TEST(Arguments, StrategyTakesItsRangeListsAndDraws) {
    // This line mixes both option forms, e.g. --to=10.5. The seed 18446744073709551615 is 2^64−1,
    // the largest value that fits in 64 bits.
    const Request r = parseArguments({"strategy", "in.qtd", "--firm", "乙公司", "--from", "-5", "--to=10.5", "--step",
                                      "0.5", "--k", "0.95:1:0.01", "--limit-reduction", "3,5", "--warning-reduction",
                                      "5", "--cost-rule", "0", "--norm-rule", "0:5:1", "--award", "lowest",
                                      "--spread", "2.5", "--draws", "500", "--seed", "18446744073709551615",
                                      "--threads", "2", "--format", "csv"});
    EXPECT_EQ(r.command, Command::Strategy);
    EXPECT_EQ(r.input, "in.qtd");
    const StrategyOptions& s = r.strategy;
    EXPECT_EQ(s.firm, "乙公司");
    EXPECT_FALSE(s.row.has_value());
    EXPECT_EQ(s.inputs.quoteFrom, "-5");
    EXPECT_EQ(s.inputs.quoteTo, "10.5");
    EXPECT_EQ(s.inputs.quoteStep, "0.5");
    EXPECT_EQ(s.inputs.kFactors, "0.95:1:0.01");
    EXPECT_EQ(s.inputs.limitReductions, "3,5");
    EXPECT_EQ(s.inputs.warningReductions, "5");
    EXPECT_EQ(s.inputs.warningRules, "0");
    EXPECT_EQ(s.inputs.basePriceRules, "0:5:1");
    EXPECT_EQ(s.awardRule, AwardRule::LowestPrice);
    // The spread is not a field of the request; spreadOf reads it from the texts kept in inputs.
    const std::optional<strategy::Spread> spread = strategy::spreadOf(s.inputs);
    ASSERT_TRUE(spread.has_value());
    EXPECT_EQ(spread->percent, 2.5);
    EXPECT_EQ(spread->draws, 500u);
    EXPECT_EQ(spread->seed, 18446744073709551615ULL);
    EXPECT_EQ(s.threads, 2);
    EXPECT_EQ(r.format, OutputFormat::Csv);

    const Request plain = parseArguments({"strategy", "in.qtd", "--row", "3", "--from", "1", "--to", "2", "--step", "1"});
    EXPECT_EQ(plain.strategy.row, 3);
    EXPECT_FALSE(plain.strategy.awardRule.has_value());  // the project's own
    EXPECT_FALSE(strategy::spreadOf(plain.strategy.inputs).has_value());
    // 0 is what parseArguments returns when --threads is not given; typing --threads 0 is refused
    // in the cases below.
    EXPECT_EQ(plain.strategy.threads, 0);
}

// Help wins even after an unknown command or a command with its own file.
TEST(Arguments, HelpWinsAnywhere) {
    EXPECT_EQ(parseArguments({"--help"}).command, Command::Help);
    EXPECT_EQ(parseArguments({"show", "x.qtd", "-h"}).command, Command::Help);
    EXPECT_EQ(parseArguments({"nonsense", "--help"}).command, Command::Help);
    EXPECT_EQ(parseArguments({"help"}).command, Command::Help);
}

TEST(Arguments, BadCommandLinesAreUsageErrors) {
    // Covers a missing or unknown command; show with no file or two files; a bad or valueless
    // --format; K on show, given twice, as a list or as non-number text; an empty --save=; unknown
    // options; build without -o or with --format; help on unknown topics; strategy with neither or
    // both of --row and --firm; a missing --from; a bad row; draws without a spread; a spread over
    // 100; zero threads; --save on strategy; and --spread on evaluate.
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
        {"evaluate", "a.qtd", "--k", "abc"},
        {"evaluate", "a.qtd", "--k", "0.95,1"},
        {"evaluate", "a.qtd", "--k", "0。9。5"},
        {"evaluate", "a.qtd", "--save="},
        {"evaluate", "a.qtd", "--verbose"},
        {"build", "p.json"},
        {"build", "p.json", "-o", "x.qtd", "--format", "csv"},
        {"help", "nonsense"},
        {"help", "show", "extra"},
        {"strategy", "a.qtd", "--from", "1", "--to", "2", "--step", "1"},
        {"strategy", "a.qtd", "--row", "1", "--firm", "x", "--from", "1", "--to", "2", "--step", "1"},
        {"strategy", "a.qtd", "--row", "1", "--to", "2", "--step", "1"},
        {"strategy", "a.qtd", "--row", "0", "--from", "1", "--to", "2", "--step", "1"},
        {"strategy", "a.qtd", "--row", "x", "--from", "1", "--to", "2", "--step", "1"},
        {"strategy", "a.qtd", "--row", "1", "--from", "1", "--to", "2", "--step", "1", "--draws", "10"},
        {"strategy", "a.qtd", "--row", "1", "--from", "1", "--to", "2", "--step", "1", "--spread", "101"},
        {"strategy", "a.qtd", "--row", "1", "--from", "1", "--to", "2", "--step", "1", "--threads", "0"},
        {"strategy", "a.qtd", "--row", "1", "--from", "1", "--to", "2", "--step", "1", "--save", "x.qtd"},
        {"evaluate", "a.qtd", "--spread", "5"},
    };
    for (const auto& args : cases) {
        std::string line;
        // Joins the words for the failure message, so a failing case can be identified.
        for (const auto& a : args) line += a + " ";
        EXPECT_THROW(parseArguments(args), UsageError) << line;
    }
}

// The spread and its draws are read by the strategy's own reader: the message
// names the option, the field and the text.
TEST(Arguments, StrategySpreadDrawsAndSeedAreRefusedNamingOptionFieldAndText) {
    const std::vector<std::string> base{"strategy", "a.qtd", "--row", "1", "--from", "1", "--to", "2", "--step", "1"};
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--spread", "abc"}, "--spread: 对手报价浮动(%)：“abc”不是0到100之间的百分数"},
        {{"--spread", "-1"}, "--spread: 对手报价浮动(%)：“-1”"},
        {{"--spread", "3", "--draws", "0"}, "--draws: 抽样次数：“0”不是1到1000000之间的整数"},
        {{"--spread", "3", "--draws", "1000001"}, "--draws: 抽样次数：“1000001”"},
        {{"--spread", "3", "--seed", "x"}, "--seed: 随机种子：“x”"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = base;
        // Each case's options are appended to a valid strategy line, so only the options under
        // test can be refused.
        args.insert(args.end(), c.args.begin(), c.args.end());
        try {
            parseArguments(args);
            ADD_FAILURE() << c.message;
        } catch (const UsageError& e) {
            // Matched as a substring, so a case such as "“-1”" checks only the option, the field
            // and the quoted text.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Full-width digits, as a Chinese input method types them, read as plain ones.
    const Request wide = parseArguments({"strategy", "a.qtd", "--row", "1", "--from", "1", "--to", "2", "--step", "1",
                                         "--spread", "２.５", "--draws", "３００"});
    const std::optional<strategy::Spread> spread = strategy::spreadOf(wide.strategy.inputs);
    ASSERT_TRUE(spread.has_value());
    EXPECT_EQ(spread->percent, 2.5);
    EXPECT_EQ(spread->draws, 300u);
}

// A K that would silently count as 1 in the analysis is refused, naming the text.
TEST(Arguments, EvaluateKMustBeANumber) {
    // Accepted forms, including an exponent, a leading dot, a plus sign and surrounding spaces,
    // are kept verbatim.
    for (const std::string good : {"0.97", "1", "-0.9", "1e0", " 0.95 ", ".9", "+1.02"})
        EXPECT_EQ(parseArguments({"evaluate", "a.qtd", "--k", good}).kFactor, good);
    // Blank counts as 1 and full-width digits are read (see above); nothing else that is no number passes.
    for (const std::string bad : {"abc", "0.95;1", "0,97", "0.9x", "1e999", "nan", "inf"}) {
        try {
            parseArguments({"evaluate", "a.qtd", "--k=" + bad});
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const UsageError& e) {
            // The whole message is compared exactly, including the example 0.97 and the quoted
            // text.
            EXPECT_EQ(std::string(e.what()), "--k 需要一个数，如 0.97，不是“" + bad + "”");
        }
    }
}
