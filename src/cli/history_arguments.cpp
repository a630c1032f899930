/*
 * Parses and checks the arguments of the history command into a HistoryRequest. The first argument
 * picks an action from a fixed table that also lists the options that action accepts. The
 * remaining arguments are options, given as --name=value or --name value, and positionals; a bare
 * -- ends the options. Each option may appear only once and is converted by applyOption through
 * the shared checkers for whole numbers, amounts, dates and half-lives, which throw UsageError
 * naming the option. After the loop the number of positionals is checked per action.
 */
#include "cli/history_arguments.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "cli/arguments.h"
#include "evaluation/text/typed_number.h"
#include "strategy/civil_days.h"

namespace bidsim::cli {

namespace {

// One action word, the action it selects and the only option names it accepts.
struct ActionRule {
    std::string_view word;
    HistoryAction action;
    std::vector<std::string_view> options;
};

// Built once on first use. --firm appears under both add and backtest, and applyOption gives it a
// different field for each.
const std::vector<ActionRule>& actions() {
    static const std::vector<ActionRule> list{
        {"add", HistoryAction::Add, {"--db", "--date", "--region", "--limit", "--reference", "--firm"}},
        {"list", HistoryAction::List, {"--db", "--format"}},
        {"remove", HistoryAction::Remove, {"--db"}},
        {"firms", HistoryAction::Firms, {"--db", "--min-tenders", "--format"}},
        {"join", HistoryAction::Join, {"--db"}},
        {"model", HistoryAction::Model, {"--db", "--half-life", "--format"}},
        {"backtest", HistoryAction::Backtest,
         {"--db", "--firm", "--since", "--format", "--half-life", "--draws", "--seed", "--threads"}},
    };
    return list;
}

// The text must parse whole as an unsigned integer within [min, max]: from_chars refuses a sign or
// a trailing character, and a value past 2^64−1 reports an error. For example, "--threads 0" and
// "--threads 65" are both refused, while "--threads 8" gives 8.
std::uint64_t wholeOption(const std::string& option, const std::string& value, std::uint64_t min, std::uint64_t max) {
    std::uint64_t number = 0;
    const std::string plain = evaluation::plainNumberText(value);
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), number);
    if (plain.empty() || error != std::errc() || end != plain.data() + plain.size() || number < min || number > max)
        throw UsageError(option + " 需要从 " + std::to_string(min) + " 到 " + std::to_string(max) + " 的整数，不是“" + value + "”");
    return number;
}

// Only names already checked against the action's list reach here, so a name matched by no branch
// below is never seen.
void applyOption(HistoryRequest& r, const std::string& name, const std::string& value) {
    if (name == "--db") {
        if (value.empty()) throw UsageError("--db 需要文件名");
        r.db = value;
    } else if (name == "--date") r.date = dateOption(name, value);
    else if (name == "--since") r.since = dateOption(name, value);
    else if (name == "--region") r.region = value;
    else if (name == "--firm") {
        if (value.empty()) throw UsageError("--firm 需要单位名称");
        // Under add, --firm marks our own firm in the added tenders; under backtest it is the firm
        // whose results are reported.
        if (r.action == HistoryAction::Add) r.ownFirm = value;
        else r.firm = value;
    } else if (name == "--limit") r.upperLimit = amountOption(name, value);
    else if (name == "--reference") r.referencePrice = amountOption(name, value);
    else if (name == "--min-tenders") r.minTenders = static_cast<std::int64_t>(wholeOption(name, value, 1, 1'000'000));
    else if (name == "--half-life") r.halfLifeDays = halfLifeOption(name, value);
    else if (name == "--draws") r.draws = wholeOption(name, value, 100, 1'000'000);
    else if (name == "--seed") r.seed = wholeOption(name, value, 0, UINT64_MAX);
    else if (name == "--threads") r.threads = static_cast<int>(wholeOption(name, value, 1, 64));
    else if (name == "--format") {
        if (value == "json") r.json = true;
        else if (value == "text") r.json = false;
        else throw UsageError("--format 只能是 json 或 text，不是“" + value + "”");
    }
}

}  // namespace

// !(amount > 0) also refuses NaN. For example, "0" and "-5" are refused and "1.5" gives 1.5. The
// value is refused too when readTypedDecimal gives nothing.
double amountOption(const std::string& option, const std::string& value) {
    const std::optional<std::string> plain = evaluation::readTypedDecimal(value);
    const double amount = plain ? std::strtod(plain->c_str(), nullptr) : 0.0;
    if (!plain || !std::isfinite(amount) || !(amount > 0))
        throw UsageError(option + " 需要大于 0 的金额（元），不是“" + value + "”");
    return amount;
}

// The converted plain text is returned and stored, not the text as typed.
std::string dateOption(const std::string& option, const std::string& value) {
    const std::string plain = evaluation::plainNumberText(value);
    if (!strategy::civilDayOf(plain)) throw UsageError(option + " 需要日期 YYYY-MM-DD（如 2024-03-15），不是“" + value + "”");
    return plain;
}

// The negated range test also refuses NaN; "0.5" and "40000" are refused, "730" is accepted.
double halfLifeOption(const std::string& option, const std::string& value) {
    const std::optional<std::string> plain = evaluation::readTypedDecimal(value);
    const double days = plain ? std::strtod(plain->c_str(), nullptr) : 0.0;
    if (!plain || !(days >= 1 && days <= 36500)) throw UsageError(option + " 需要 1 到 36500 之间的天数，不是“" + value + "”");
    return days;
}

// An empty argument list or a leading help word returns the default request, whose action is Help.
HistoryRequest parseHistoryArguments(const std::vector<std::string>& args) {
    HistoryRequest r;
    if (args.empty() || args.front() == "--help" || args.front() == "-h" || args.front() == "help") return r;
    const auto chosen = std::find_if(actions().begin(), actions().end(), [&](const ActionRule& a) { return a.word == args.front(); });
    if (chosen == actions().end())
        throw UsageError("history 没有“" + args.front() + "”这个操作（可用：add、list、remove、firms、join、model、backtest）");
    r.action = chosen->action;
    std::vector<std::string> positionals, seen;
    bool optionsDone = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A help flag anywhere after the action discards everything parsed so far and yields Help.
        if (arg == "--help" || arg == "-h") return HistoryRequest{};
        // Anything not starting with "--" is positional, including a single-dash text such as
        // "-x"; after "--" every argument is positional.
        if (optionsDone || !arg.starts_with("--")) {
            positionals.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsDone = true;
            continue;
        }
        // Without '=', find gives npos and substr keeps the whole argument as the name.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (std::find(chosen->options.begin(), chosen->options.end(), name) == chosen->options.end())
            throw UsageError("history " + args.front() + " 没有选项 " + name);
        // Duplicates are found by name, so "--db=a --db b" is refused as well.
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) throw UsageError(name + " 给了两次");
        seen.push_back(name);
        std::string value;
        // "--name=" gives an empty value. Otherwise the next argument is taken whatever it looks
        // like, so "--region --db" sets the region to "--db".
        if (equals != std::string::npos) value = arg.substr(equals + 1);
        else if (i + 1 < args.size()) value = args[++i];
        else throw UsageError(name + " 需要一个值");
        applyOption(r, name, value);
    }
    const std::string& word = args.front();
    // Requires exactly count positionals and names the first extra one when there are too many.
    const auto expect = [&](std::size_t count, const char* what) {
        if (positionals.size() < count) throw UsageError("history " + word + " 需要" + what);
        if (positionals.size() > count) throw UsageError("history " + word + " 多了参数“" + positionals[count] + "”");
    };
    switch (r.action) {
    case HistoryAction::Add:
        // add takes any number of files and folders, but at least one.
        if (positionals.empty()) throw UsageError("history add 需要工程文件、开标记录表格或文件夹");
        r.files = positionals;
        break;
    case HistoryAction::Remove: {
        expect(1, "开标记录的编号");
        r.id = static_cast<std::int64_t>(wholeOption("编号", positionals.front(), 1, INT64_MAX));
        break;
    }
    case HistoryAction::Join:
        expect(2, "两个单位名称：另一种写法 和 它所指的单位");
        r.spelling = positionals[0];
        r.into = positionals[1];
        break;
    // list, firms, model and backtest take no positionals.
    default: expect(0, ""); break;
    }
    return r;
}

std::string historyHelpText() {
    return R"(用法：bidsim-cli history add FILE|FOLDER... [--db PATH] [--date YYYY-MM-DD]
                  [--region TEXT] [--limit PRICE] [--reference PRICE]
                  [--firm OUR-FIRM]
     bidsim-cli history list [--db PATH] [--format json|text]
     bidsim-cli history remove ID [--db PATH]
     bidsim-cli history firms [--db PATH] [--min-tenders N] [--format json|text]
     bidsim-cli history join SPELLING FIRM [--db PATH]
     bidsim-cli history model [--db PATH] [--half-life DAYS] [--format json|text]
     bidsim-cli history backtest [--db PATH] [--firm NAME] [--since YYYY-MM-DD]
                  [--half-life DAYS] [--draws N] [--seed S] [--threads N]
                  [--format json|text]

历史开标记录保存在一个 SQLite 文件中：默认是程序数据文件夹中的
history.sqlite（$BIDSIM_DATA_DIR，否则 $XDG_DATA_HOME/bidsim，否则
~/.local/share/bidsim），用 --db 指定其他文件。

  add       加入工程文件（.qtd：按其自己的评标办法分析一份副本，得出有效与否、
            最高限价和评标基准价）和开标记录表（.csv、.xlsx、.xls、.ods，按
            import 的方式读取；需要 --date，--limit 给出最高投标限价）中的开标。
            文件夹则加入其中的每个这样的文件。已加入过的开标保持不变。
            --firm 标出我方投标单位。
  list      按日期列出开标及其编号。
  remove    删除一次开标及其全部报价。
  firms     每个投标单位：参加的开标数、第一名次数，以及报价与最高限价之比
            （平均值、标准差、个数）。只在全角/半角、空白或括号上不同的写法
            算作同一个单位。
  join      今后把 SPELLING 算作投标单位 FIRM。
  model     由历史记录拟合的对手报价模型（见 README）。
  backtest  按日期逐次开标回测：每次只用更早的开标预测，给出每个投标人按其
            实际报价成为第一名的概率，并与实际结果比较（Brier 分数、对数损失、
            可靠性表）。
)";
}

}  // namespace bidsim::cli
