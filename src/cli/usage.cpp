#include "cli/usage.h"

namespace bidsim::cli {

namespace {

// The overview of bidsim-cli --help: the commands and what they share.
constexpr std::string_view kOverview = R"(usage: bidsim-cli COMMAND ARGUMENT [OPTIONS]
       bidsim-cli COMMAND --help   the help of that command
       bidsim-cli --help           this overview
       bidsim-cli --version        the program's name and version (also -V)

Commands
  show FILE.qtd         prints a project file (JSON or CSV)
  evaluate FILE.qtd     runs the analysis and prints the project with its result
  build PROJECT.json    writes a project file from JSON
  import TABLE          reads the bidders and prices of a .csv, .xlsx, .xls or
                        .ods table into a project file
  export PROJECT.qtd    writes the evaluation sheet as .xlsx or CSV
  strategy FILE.qtd     tries our quotes against the scenarios of the opening
                        (报价策略分析)
  check FILE.qtd        looks for price patterns in the bid rows (报价分析)
  methods               lists the evaluation methods
  history ACTION        the history of opening records: add, list, remove,
                        firms, join, model, backtest (history --help)

Options take their value as the next argument or after "=" (--k=0.95); "--"
ends the options. Messages are written in Chinese on stderr, each beginning
with "bidsim-cli: ".

Exit status
  0  the command did its job
  1  a file could not be read, written or parsed (the error is on stderr)
  2  bad usage (the message and where to find the command's help are on stderr)
  3  the analysis stopped before its result: evaluate ended at a check (a
     missing parameter, too few bids, a bid without a price, ...) or at an
     arithmetic error, or every analysis of strategy did; the output is
     printed as usual (the "run" object holds the outcome, evaluate --save
     still writes) and the message is on stderr as well
)";

constexpr std::string_view kShowHelp = R"(usage: bidsim-cli show FILE.qtd [--format json|csv]

  show FILE.qtd         Opens the project file as the desktop program's Open does
                        and prints the project.

Options
  --format json|csv     Output form (default json).

JSON output (UTF-8, one object)
  {
    "texts": { "TxtGcName": "", "TxtBuildUnit": "", "TxtArea": "", "CBoxType": "",
               "DateTimePicker1": "2007/4/20", "TxtBdj": "", "TxtXjXf": "",
               "CBoxCost": "-1", "TxtCbXf": "", "CBoxNorm": "-1", "TxtUp": "",
               "TxtDown": "", "SpinDecimal": "2", "TxtHightCost": "",
               "TxtMidCost": "", "TxtStandCost": "", "Txtmark": "" },
    "kFactor": "1", "award": "highest",
    "rows": [ { "cells": ["firm", "price", "score", "status", "remark", "mark"],
                "colors": ["#008000", "#008000", null, "#008000"],
                "strike": [true, false] } ],
    "run": { "outcome": "completed", "messages": [], "focus": null,
             "Label23": "...", "TxtMIdconst": "4",
             "method": { "id": "standard", "parameters": { "K": 1, ... } },
             "chart": [ { "x": 2, "y": 95.51, "label": "90" } ] }
  }
  "texts"   the 17 project texts as the project file stores them, in file order:
            project name, builder, floor area, project type, bid date
            (year/month/day), reference price, limit reduction rate, averaging
            rule index of the cost warning value (-1: none chosen), warning
            reduction rate, averaging rule index of the evaluation base price,
            below-base deduction, above-base deduction, score decimals, upper
            limit price, cost warning value, evaluation base price, award figure.
  "kFactor" the K factor text as typed (TxtKvalue; empty counts as 1).
  "award"   the award rule: "highest" (highest commercial score) or "lowest"
            (lowest valid price). The project file keeps both; build takes
            them (missing: "1" and "highest"), a kFactor that is no number
            is refused.
  "rows"    the bid rows 1..N: "cells" are the texts of the firm, price, score,
            status, remark and validity-mark columns; "colors" the font colours
            of the firm, price, score and status cells; "strike" the strike-out
            of the firm and price cells.
  Colours   "#RRGGBB" for a colour of the cell's own; null where the cell has no
            colour of its own (it shows in the sheet's font colour); "system:N"
            for the system colour number N; "none" for the grid's "no colour".
            build accepts the same forms.
  "run"     evaluate only. "outcome": "completed" (the run reached the result
            chart and the progress strip), "ended" (stopped by a message) or
            "error" (the general error report). "messages": in order, each with
            "text", "caption" and "icon" ("question", "information", "none",
            "stop"). "focus": the parameter field the run pointed at (such as
            "TxtBdj"), {"row": r, "col": 2} for a bid without price, else null.
            "Label23": the award figure caption after the run. "TxtMIdconst":
            the valid-bid count. "method": {"id", "parameters"}, the values
            the run used, as in the summary. "chart": the result chart's points (sheet row,
            score, price text as typed), empty when the run did not rebuild it.

CSV output
  A UTF-8 byte-order mark, the header line firm,price,score,status,remark,mark,
  then one line per bid row; fields are quoted as RFC 4180 says, lines end in
  CRLF. The "run" object has no CSV form.
)";

constexpr std::string_view kEvaluateHelp = R"(usage: bidsim-cli evaluate FILE.qtd [--k TEXT] [--award highest|lowest] [--save OUT.qtd]
                           [--method ID|FILE.json] [--set NAME=VALUE]... [--format json|csv|summary]

  evaluate FILE.qtd     Opens the project file into a fresh project, sets the K
                        factor and the award rule when --k or --award gives
                        them (else the project's own stay), runs the analysis
                        as the project window's analyse button does, and
                        prints the project afterwards together with a "run"
                        object.

Options
  --k TEXT              K factor for evaluate, a number such as 0.97 (default:
                        the project's own; full-width digits are read, an
                        empty text counts as 1). A text that is no number is
                        a usage error.
  --award highest|lowest
                        Award rule for evaluate: highest commercial score or
                        lowest valid price (default: the project's own).
                        --k and --award set the standard method's values: under
                        another method they are usage errors (its own K or
                        award is set by --set), and so is --k with --set K or
                        --award with --set awardRule.
  --save OUT.qtd        After evaluate, writes the project as Save does, also
                        when the analysis stopped at a check or an error.
  --method ID|FILE.json The evaluation method by id or
                        Chinese name (see methods) or a method file; default
                        the project's own. strategy takes a list of them
                        separated by commas or "、" when the opening draws the
                        method (the page's 评标办法候选): every method is tried
                        with its own candidates and the counts are added.
  --set NAME=VALUE      A parameter of the method by
                        its name (K, C, t1, r, award=closest, score=curve,
                        percentStep=ceil, ...);
                        tables as JSON: --set 'table=[[0,0,0],[4,1,1]]',
                        --set 'points=[[-10,80],[0,100]]'. An unknown name, a
                        bad value, a name given twice, and a value the method
                        does not read (its steps fix it, or another setting
                        leaves it unused: floorRatio unless floor=ratio, the
                        curve's values under score=two-slope) are usage errors
                        naming it.
  --format json|csv|summary
                        Output form (default json). summary (evaluate only)
                        prints the "run" object, kFactor, award (null under
                        another method than the standard one) and the
                        figures: upperLimit, warningValue, basePrice,
                        bestScore, awardCaption, validCount, and first and
                        second ({"row", "firm", "price", "score"} or null); then "method": {"id",
                        "parameters": {name: value}} with the values the run
                        used (each parameter a step reads and each option a
                        step fixes, as "floor": "ratio"), "figures": {name: number}
                        (upperLimit, warningValue, basePrice and the method's
                        own, such as A, A2 or M) and "verdicts": [{"row",
                        "verdict", "score", "averaged"}], verdict first,
                        second, valid, aboveLimit, belowWarning, userInvalid,
                        or noResult for every row of a run that did not
                        complete; score the text as the sheet shows it or null;
                        averaged null where the method averages no bids.

JSON output (UTF-8, one object)
  {
    "texts": { "TxtGcName": "", "TxtBuildUnit": "", "TxtArea": "", "CBoxType": "",
               "DateTimePicker1": "2007/4/20", "TxtBdj": "", "TxtXjXf": "",
               "CBoxCost": "-1", "TxtCbXf": "", "CBoxNorm": "-1", "TxtUp": "",
               "TxtDown": "", "SpinDecimal": "2", "TxtHightCost": "",
               "TxtMidCost": "", "TxtStandCost": "", "Txtmark": "" },
    "kFactor": "1", "award": "highest",
    "rows": [ { "cells": ["firm", "price", "score", "status", "remark", "mark"],
                "colors": ["#008000", "#008000", null, "#008000"],
                "strike": [true, false] } ],
    "run": { "outcome": "completed", "messages": [], "focus": null,
             "Label23": "...", "TxtMIdconst": "4",
             "method": { "id": "standard", "parameters": { "K": 1, ... } },
             "chart": [ { "x": 2, "y": 95.51, "label": "90" } ] }
  }
  "texts"   the 17 project texts as the project file stores them, in file order:
            project name, builder, floor area, project type, bid date
            (year/month/day), reference price, limit reduction rate, averaging
            rule index of the cost warning value (-1: none chosen), warning
            reduction rate, averaging rule index of the evaluation base price,
            below-base deduction, above-base deduction, score decimals, upper
            limit price, cost warning value, evaluation base price, award figure.
  "kFactor" the K factor text as typed (TxtKvalue; empty counts as 1).
  "award"   the award rule: "highest" (highest commercial score) or "lowest"
            (lowest valid price). The project file keeps both; build takes
            them (missing: "1" and "highest"), a kFactor that is no number
            is refused.
  "rows"    the bid rows 1..N: "cells" are the texts of the firm, price, score,
            status, remark and validity-mark columns; "colors" the font colours
            of the firm, price, score and status cells; "strike" the strike-out
            of the firm and price cells.
  Colours   "#RRGGBB" for a colour of the cell's own; null where the cell has no
            colour of its own (it shows in the sheet's font colour); "system:N"
            for the system colour number N; "none" for the grid's "no colour".
            build accepts the same forms.
  "run"     evaluate only. "outcome": "completed" (the run reached the result
            chart and the progress strip), "ended" (stopped by a message) or
            "error" (the general error report). "messages": in order, each with
            "text", "caption" and "icon" ("question", "information", "none",
            "stop"). "focus": the parameter field the run pointed at (such as
            "TxtBdj"), {"row": r, "col": 2} for a bid without price, else null.
            "Label23": the award figure caption after the run. "TxtMIdconst":
            the valid-bid count. "method": {"id", "parameters"}, the values
            the run used, as in the summary. "chart": the result chart's points (sheet row,
            score, price text as typed), empty when the run did not rebuild it.

CSV output
  A UTF-8 byte-order mark, the header line firm,price,score,status,remark,mark,
  then one line per bid row; fields are quoted as RFC 4180 says, lines end in
  CRLF. The "run" object has no CSV form.
)";

constexpr std::string_view kBuildHelp = R"(usage: bidsim-cli build PROJECT.json -o OUT.qtd

  build PROJECT.json    Writes a project file from JSON of the form printed by
                        show (the "run" object, if present, is ignored). Texts
                        that are missing keep a fresh project window's values;
                        missing row fields are empty. Texts are applied as
                        opening a file applies them, so a bid date or an
                        averaging rule that cannot be read is an error.

Options
  -o OUT.qtd            The project file to write.

JSON output (UTF-8, one object)
  {
    "texts": { "TxtGcName": "", "TxtBuildUnit": "", "TxtArea": "", "CBoxType": "",
               "DateTimePicker1": "2007/4/20", "TxtBdj": "", "TxtXjXf": "",
               "CBoxCost": "-1", "TxtCbXf": "", "CBoxNorm": "-1", "TxtUp": "",
               "TxtDown": "", "SpinDecimal": "2", "TxtHightCost": "",
               "TxtMidCost": "", "TxtStandCost": "", "Txtmark": "" },
    "kFactor": "1", "award": "highest",
    "rows": [ { "cells": ["firm", "price", "score", "status", "remark", "mark"],
                "colors": ["#008000", "#008000", null, "#008000"],
                "strike": [true, false] } ],
    "run": { "outcome": "completed", "messages": [], "focus": null,
             "Label23": "...", "TxtMIdconst": "4",
             "method": { "id": "standard", "parameters": { "K": 1, ... } },
             "chart": [ { "x": 2, "y": 95.51, "label": "90" } ] }
  }
  "texts"   the 17 project texts as the project file stores them, in file order:
            project name, builder, floor area, project type, bid date
            (year/month/day), reference price, limit reduction rate, averaging
            rule index of the cost warning value (-1: none chosen), warning
            reduction rate, averaging rule index of the evaluation base price,
            below-base deduction, above-base deduction, score decimals, upper
            limit price, cost warning value, evaluation base price, award figure.
  "kFactor" the K factor text as typed (TxtKvalue; empty counts as 1).
  "award"   the award rule: "highest" (highest commercial score) or "lowest"
            (lowest valid price). The project file keeps both; build takes
            them (missing: "1" and "highest"), a kFactor that is no number
            is refused.
  "rows"    the bid rows 1..N: "cells" are the texts of the firm, price, score,
            status, remark and validity-mark columns; "colors" the font colours
            of the firm, price, score and status cells; "strike" the strike-out
            of the firm and price cells.
  Colours   "#RRGGBB" for a colour of the cell's own; null where the cell has no
            colour of its own (it shows in the sheet's font colour); "system:N"
            for the system colour number N; "none" for the grid's "no colour".
            build accepts the same forms.
  "run"     evaluate only. "outcome": "completed" (the run reached the result
            chart and the progress strip), "ended" (stopped by a message) or
            "error" (the general error report). "messages": in order, each with
            "text", "caption" and "icon" ("question", "information", "none",
            "stop"). "focus": the parameter field the run pointed at (such as
            "TxtBdj"), {"row": r, "col": 2} for a bid without price, else null.
            "Label23": the award figure caption after the run. "TxtMIdconst":
            the valid-bid count. "method": {"id", "parameters"}, the values
            the run used, as in the summary. "chart": the result chart's points (sheet row,
            score, price text as typed), empty when the run did not rebuild it.
)";

constexpr std::string_view kExportHelp = R"(usage: bidsim-cli export PROJECT.qtd -o OUT.xlsx|OUT.csv

  export PROJECT.qtd    Writes the evaluation sheet as an .xlsx workbook laid
                        out like the printed report, or as CSV (UTF-8 with a
                        byte-order mark, CRLF), by the ending of -o.

Options
  -o OUT                The workbook (.xlsx) or CSV file (.csv) to write.

CSV output
  A UTF-8 byte-order mark, the header line firm,price,score,status,remark,mark,
  then one line per bid row; fields are quoted as RFC 4180 says, lines end in
  CRLF. The "run" object has no CSV form.
)";

constexpr std::string_view kStrategyHelp = R"(usage: bidsim-cli strategy FILE.qtd (--row N | --firm NAME) --from A --to B --step S
                           [--k LIST] [--limit-reduction LIST] [--warning-reduction LIST]
                           [--cost-rule LIST] [--norm-rule LIST] [--award highest|lowest]
                           [--spread PCT [--draws N] [--seed S]] [--threads N] [--format json|csv]
                           [--rivals history [--db PATH] [--half-life DAYS]] [--cost PRICE]
                           [--method ID|FILE.json|LIST] [--set NAME=VALUE]... [--param NAME=LIST]...

  strategy FILE.qtd     For our bid row, tries every quote from A to B by S
                        (in 元, at most 2 decimals, at most 10,001 quotes)
                        against every scenario of the opening: each combination
                        of the candidate lists once, or, with --spread, N random
                        draws of one value of every list and of each rival's
                        price within ±PCT % of its sheet price (whole 元). Each
                        analysis is the analyse button's run on a copy of the
                        project; the file is not changed.

Options
  --row N | --firm NAME Our bid row (1 = first bid), or the row of
                        the firm; a row the user invalidated is refused.
  --from A --to B --step S
                        The quotes to try.
  --k, --limit-reduction, --warning-reduction LIST
                        Candidate numbers of the K factor and the
                        two reduction rates, separated by commas, semicolons,
                        "、" or blanks ("0.95,0.97,1", full-width forms too),
                        or A:B:STEP ("0.95:1.00:0.01"); anything else is bad
                        usage. Default: the project's own value.
  --cost-rule, --norm-rule LIST
                        Candidate averaging rules 0 to 5, same forms.
  --award highest|lowest
                        The award rule (default: the project's own).
                        --k, --norm-rule and --award are usage errors when no
                        method of the strategy is the standard one, and
                        --warning-reduction and --cost-rule when none reads the
                        cost warning value; so is a --set or --param that no
                        method reads, and --set and --param of one name.
  --spread PCT          Draw the rivals' prices within ±PCT % (0 to 100).
  --draws N             number of draws (1 to 1000000, default 10000); --seed S
                        the seed (default 0): the same seed gives the same output.
                        The strategy's texts are read as the page 报价策略分析
                        reads them; a message names the option, the page's
                        field and the text ("--spread: 对手报价浮动(%)：“abc”...").
  --rivals history      Draw every rival's price from the model fitted to the
                        history of opening records (see history model) instead
                        of --spread; --db PATH the history file, --half-life
                        DAYS the weight of older tenders.
  --cost PRICE          Our cost: each quote's expected profit, (quote − cost)
                        × P(first), and the quote that maximises it (JSON).
  --threads N           Worker threads (default: one per processor);
                        they never change the output.
  --method ID|FILE.json The evaluation method by id or
                        Chinese name (see methods) or a method file; default
                        the project's own. strategy takes a list of them
                        separated by commas or "、" when the opening draws the
                        method (the page's 评标办法候选): every method is tried
                        with its own candidates and the counts are added.
  --set NAME=VALUE      A parameter of the method by
                        its name (K, C, t1, r, award=closest, score=curve,
                        percentStep=ceil, ...);
                        tables as JSON: --set 'table=[[0,0,0],[4,1,1]]',
                        --set 'points=[[-10,80],[0,100]]'. An unknown name, a
                        bad value, a name given twice, and a value the method
                        does not read (its steps fix it, or another setting
                        leaves it unused: floorRatio unless floor=ratio, the
                        curve's values under score=two-slope) are usage errors
                        naming it.
  --param NAME=LIST     The candidates of a drawn parameter, in the
                        forms of --k ("0.975,0.98,0.985" or A:B:STEP), for
                        every listed method that has it; the standard method
                        takes --k, --norm-rule, ... instead.
  --format json|csv     Output form (default json).

strategy JSON output
  { "row": 3, "firm": "...", "scenarios": 10000,
    "quotes": [ { "quote": "9150000", "first": 812, "second": 644, "valid": 9020,
                  "aboveLimit": 0, "belowWarning": 980, "noResult": 0,
                  "meanScore": 96.53, "lowScore": 90.1, "highScore": 99.87 } ],
    "best": { "quote": "9150000", "first": 812 },
    "bestRanges": [ { "from": "9140000", "to": "9160000" } ] }
  Counts are scenarios. "first" and "second": our row named first or second
  winning candidate; "valid": every outcome in which our bid stayed valid,
  first and second included; "aboveLimit", "belowWarning": judged invalid;
  "noResult": the run ended at a check, a message that ends it, or an error.
  Scores: over the scenarios in which the run wrote a score for us (null when
  none). "best": the quote most often first (ties: the highest), null when no
  quote is ever first; "bestRanges": the runs of quotes first at least 90 % as
  often. The CSV form has a header line and one line per quote with the same
  fields; empty score fields stand for null.
)";

constexpr std::string_view kCheckHelp = R"(usage: bidsim-cli check FILE.qtd [--set NAME=VALUE]... [--format json|csv|text]

  check FILE.qtd        Looks for price patterns in the bid rows (报价分析):
                        equal prices, the same last digits, arithmetic and
                        geometric series, a fixed ratio between two prices and
                        abnormally low prices against the upper limit a run of
                        the project computes. Rows the user invalidated are
                        checked and named as such; the findings never change
                        the file. Rows whose price is not an exact amount in
                        fen, and a missing upper limit, are warned about on
                        stderr. Exit status 0 with or without findings.

Options
  --set NAME=VALUE      A threshold, any number of times:
                        tailDigits (1-9, default 4): digits of the whole 元
                        compared for the same tail (prices of 100,000 元 and
                        more); runLength (3-1000, default 4): fewest bids of a
                        series; tolerance (per cent, default 2): how far each
                        gap or ratio may lie from the mean one; lowRatio (per
                        cent of the upper limit, default 85); lowRule: ratio
                        (below lowRatio % of the limit, default) or
                        twoConditions (below 90 % of the limit and below 95 %
                        of the mean of all prices). Per cents take at most 6
                        decimals. An unknown name, a bad value, a name given
                        twice and lowRatio with lowRule=twoConditions (which
                        does not read it) are bad usage.
  --format json|csv|text
                        Output form (default json); text prints one
                        sentence per finding.

check JSON output
  { "findings": [ { "kind": "arithmeticSeries", "rows": [3, 5, 8, 11],
                    "figure": "125000",
                    "text": "第3、5、8、11行报价呈等差数列，公差约125,000元（偏差≤2%）" } ],
    "thresholds": { "tailDigits": 4, "runLength": 4, "tolerance": 2,
                    "lowRatio": 85, "lowRule": "ratio" },
    "upperLimit": "970000", "unread": [ { "row": 7, "reason": "报价不是数字" } ] }
  "kind": equalPrices, sameTail, arithmeticSeries, geometricSeries, fixedRatio
  or abnormallyLow, in that order; within a kind in price order (fixed ratios
  by coefficient). "rows": sheet rows (1 = first bid); a series in price
  order, a fixed ratio as [a, b] with P(a) within 1 元 of c × P(b). "figure"
  (exact decimal text): the common price in 元, the shared tail digits, the
  mean gap in 元 (to the fen), the mean ratio (6 decimals), the coefficient c
  (0.9 to 1.1), the share of the upper limit in per cent (cut to 2 decimals).
  "upperLimit": the run's upper limit price, null when the reference price or
  the limit reduction is blank. "unread": rows left out. The CSV form has a
  header line kind,rows,figure,text with the rows separated by spaces.
)";

constexpr std::string_view kMethodsHelp = R"(usage: bidsim-cli methods [--format text|json]

  methods               Lists the evaluation methods: the standard run, the
                        presets that ship with the program, then the user's
                        own method files (*.json in the methods folder of the
                        program's data folder: $BIDSIM_DATA_DIR/methods, else
                        ~/.local/share/bidsim/methods). A file that cannot be
                        used is named on stderr and left out. json prints
                        {"methods": [{"id", "name", "description", "formula",
                        "parameters": [{"name", "caption", "unit", "default",
                        "drawn"}]}]}.

Options
  --format text|json    Output form (default text).
)";

constexpr std::string_view kImportHelp = R"(usage: bidsim-cli import TABLE.csv|xlsx|xls|ods [options] (-o OUT.qtd | --dry-run)

Reads the bidders and prices of an opening record (.csv in UTF-8, UTF-16 or
GBK with comma, tab or semicolon; .xlsx; .xls; .ods) into a fresh project, or
into the --into project, and writes the project to -o (a .qtd file).

How the table is read, and checked against itself:
  - The header row names the firm column (投标单位, 投标人, ...) and the price
    column (投标报价, 报价, 总价, 金额, 唱标价（元）, ...); without a header, the
    column of firms' names and the column of amounts are taken.
  - The price column must hold amounts of one tender, not identifiers (phone
    numbers, credit codes, ID numbers), day counts or rates (下浮率(%); a
    figure such as 含9%增值税 in a header is no rate). When the header's
    column fails and another column holds such amounts, the import is refused
    naming both: give --price-column.
  - A line is a bid when it has a firm-like name and a price; text in other
    columns (备注, 大写金额) never drops it. A firm without a price between
    priced lines is imported without a price. Titles, notes and signatures,
    合计 lines, statistic lines (平均值, 最高/最低投标报价), reference prices
    (招标控制价, 最高限价) and page lines (第 1 页，共 2 页) are skipped with their
    text; a skipped line with a firm's name and an amount is also a warning. A
    联合体 member line joins the lead firm's name (甲公司（牵头人）、乙公司).
  - The unit is read from the whole sheet: the header (（元）, （万元）, （万）,
    【万元】, （千元）), a unit row under it, title lines （金额单位：人民币万元）
    and notes under the table (注：以上投标报价单位均为万元。). 万元 and 千元
    are converted to 元 exactly. Statements that disagree, and values that
    look like another unit (1326.8451 with no unit), are warned about.
  - Into a project with a 标底价 or an upper limit price: prices about a
    ten-thousandth of it are taken as 万元 when the table states no unit, and
    each price outside 30%-150% of it is warned about.
  - A second table lower on the sheet is not merged: the first is imported
    and a warning names the second; --table 2 takes it.
  - A CSV line with more fields than its header (13,340,000.50 unquoted) is
    refused naming the line. Prices that are negative, zero, written with an
    exponent, under 1% or over 100 times the median are warned about.

Options:
  -o OUT.qtd            The project file to write.
  --dry-run             Write nothing; print the plan.
  --into PROJECT.qtd    The project whose texts and rows are kept.
  --append              Add the bids below the project's bid rows (else they
                        replace them).
  --sheet NAME          The worksheet of a workbook (default the active one).
  --table N             The N-th table of the sheet (default 1).
  --header-row N        The header row, as the table program numbers it.
  --firm-column COL     The firm column by header text or letter (B).
  --price-column COL    The price column by header text or letter.
  --unit 元|万元|千元    The unit of the prices, whatever the sheet says.

Prints JSON: {"file", "sheet", "rows" (bids), "bidRows" (bid rows of the
project), "priceUnit" and "priceUnitReason" (the unit read and where),
"hiddenRows", "notes", "warnings": [{"row", "text"}], "skipped": [{"row",
"reason", "text"}], "columns": {"headerRow", "firm": {"column", "header"},
"price": {...}}, "bids": [{"row", "firm", "price"}] (with --dry-run)}; rows
count from 1 as the table program shows them.
)";

}  // namespace

std::string_view overviewText() { return kOverview; }

std::string_view commandHelpText(Command command) {
    switch (command) {
    case Command::Help:
    case Command::Version: return kOverview;
    case Command::Show: return kShowHelp;
    case Command::Evaluate: return kEvaluateHelp;
    case Command::Build: return kBuildHelp;
    case Command::Import: return kImportHelp;
    case Command::Export: return kExportHelp;
    case Command::Strategy: return kStrategyHelp;
    case Command::Check: return kCheckHelp;
    case Command::Methods: return kMethodsHelp;
    case Command::History: break;  // history prints the help of its actions itself
    }
    return kOverview;
}

std::string versionText() { return std::string("bidsim-cli ") + BIDSIM_VERSION + "\n"; }

}  // namespace bidsim::cli
