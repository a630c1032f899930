/*
 * Holds bidsim-cli's help texts as fixed Chinese strings and hands them out: the overview for
 * --help and --version, one page per command, and the version line. Command pages are glued from
 * shared pieces, so the project JSON, the CSV form and the --method/--set options read the same
 * under every command that prints them. commandHelpText builds each joined page once, in
 * function-local statics, and returns views into them. Those views stay valid for the rest of the
 * run. Pages with no shared piece are returned straight from their constants.
 */
#include "cli/usage.h"

#include <initializer_list>
#include <string>

namespace bidsim::cli {

namespace {

// The overview of bidsim-cli --help: the commands and what they share.
constexpr std::string_view kOverview = R"(用法：bidsim-cli COMMAND ARGUMENT [OPTIONS]
      bidsim-cli COMMAND --help   该命令的帮助
      bidsim-cli --help           本概览
      bidsim-cli --version        程序名称和版本（也可写 -V）

命令
  show FILE.qtd         输出工程文件（JSON 或 CSV）
  evaluate FILE.qtd     进行分析，输出工程及其结果
  build PROJECT.json    由 JSON 写出工程文件
  import TABLE          把 .csv、.xlsx、.xls 或 .ods 表格中的投标单位和报价
                        读入工程文件
  export PROJECT.qtd    把评标表写成 .xlsx 或 CSV
  strategy FILE.qtd     以开标时的各种情形试算我方报价（报价策略分析）
  check FILE.qtd        查找投标行中报价的规律（报价分析）
  methods               列出评标办法
  history ACTION        历史开标记录：add、list、remove、firms、join、model、
                        backtest（见 bidsim-cli history --help）

选项的值写在下一个参数中，或写在“=”之后（--k=0.95）；“--”之后不再有选项。
提示信息以中文写到 stderr，每条以“bidsim-cli: ”开头。

退出状态
  0  命令完成了它的工作
  1  有文件无法读取、写入或解析（错误信息在 stderr）
  2  用法有误（提示信息及该命令帮助的查看方法在 stderr）
  3  分析未得出结果就停止了：evaluate 停在某项检查（缺少参数、投标太少、
     有投标没有报价……）或计算错误，或 strategy 的每次分析都是如此；输出
     照常打印（"run" 对象给出结果，evaluate --save 照样写出），提示信息
     也写到 stderr
)";

// The project's JSON form: show prints it, evaluate adds "run", build reads it.
constexpr std::string_view kProjectJson = R"(
JSON 输出（UTF-8，一个对象）
  {
    "texts": { "TxtGcName": "", "TxtBuildUnit": "", "TxtArea": "",
               "CBoxType": "", "DateTimePicker1": "2007/4/20", "TxtBdj": "",
               "TxtXjXf": "", "CBoxCost": "-1", "TxtCbXf": "", "CBoxNorm": "-1",
               "TxtUp": "", "TxtDown": "", "SpinDecimal": "2",
               "TxtHightCost": "", "TxtMidCost": "", "TxtStandCost": "",
               "Txtmark": "" },
    "kFactor": "1", "award": "highest",
    "rows": [ { "cells": ["firm", "price", "score", "status", "remark", "mark"],
                "colors": ["#008000", "#008000", null, "#008000"],
                "strike": [true, false] } ],
    "run": { "outcome": "completed", "messages": [], "focus": null,
             "Label23": "...", "TxtMIdconst": "4",
             "method": { "id": "standard", "parameters": { "K": 1, ... } },
             "chart": [ { "x": 2, "y": 95.51, "label": "90" } ] }
  }
  "texts"   工程文件保存的 17 项工程文字，按文件中的顺序：工程名称、建设单位、
            建筑面积、工程类型、投标日期（年/月/日）、标底价、最高限价下浮率、
            成本警戒值的平均方法序号（-1：未选择）、成本警戒值下浮率、
            评标基准价的平均方法序号、低于基准价扣分、高于基准价扣分、得分
            小数位数、最高限价、成本警戒值、评标基准价、中标数值。
  "kFactor" 输入的 K 值文字（TxtKvalue；空白按 1 计）。
  "award"   中标方式："highest"（商务标得分最高者中标）或 "lowest"（有效标中
            最低价者中标）。工程文件保存这两项；build 读取它们（缺少时为 "1"
            和 "highest"），不是数字的 kFactor 被拒绝。
  "rows"    投标行 1..N："cells" 为投标单位、报价、得分、状态、备注和有效标记
            各列的文字；"colors" 为投标单位、报价、得分和状态单元格的字体
            颜色；"strike" 为投标单位和报价单元格的删除线。
  颜色      "#RRGGBB" 为单元格自己的颜色；单元格没有自己的颜色时为 null（显示
            为表格的字体颜色）；"system:N" 为系统颜色 N；"none" 为表格的
            “无颜色”。build 接受同样的写法。
  "run"     仅 evaluate 输出。"outcome"："completed"（分析进行到结果曲线和
            进度条）、"ended"（被一条提示信息终止）或 "error"（通用的错误
            报告）。"messages"：按顺序列出各条提示，每条含 "text"、"caption"
            和 "icon"（"question"、"information"、"none"、"stop"）。
            "focus"：分析指向的参数栏（如 "TxtBdj"），没有报价的投标为
            {"row": r, "col": 2}，否则为 null。"Label23"：分析后中标数值一栏
            的标题。"TxtMIdconst"：有效标个数。"method"：{"id", "parameters"}，
            本次分析所用的值，与 summary 中相同。"chart"：结果曲线的各点
            （表格行号、得分、输入的报价文字），分析未重绘曲线时为空。
)";

// Opens with a newline, as kProjectJson does, so it starts a new paragraph after whichever piece
// precedes it. It follows kProjectJson in show and evaluate and stands alone after export's page.
// It states the byte order mark, RFC 4180 quoting, CRLF row ends and that "run" has no CSV form.
constexpr std::string_view kProjectCsv = R"(
CSV 输出
  先是 UTF-8 字节顺序标记，然后是标题行 firm,price,score,status,remark,mark，
  再每个投标行一行；字段按 RFC 4180 的规定加引号，行尾为 CRLF。"run" 对象
  没有 CSV 形式。
)";

// --method and --set read alike in evaluate and strategy.
constexpr std::string_view kMethodOptions = R"(  --method ID|FILE.json 评标办法：按 id 或中文名称（见 methods），或为办法
                        文件；默认为工程自己的办法。开标时抽取评标办法（该页的
                        评标办法候选）时，strategy 接受以逗号或“、”分隔的多个
                        办法：每个办法以它自己的候选值试算，次数相加。
  --set NAME=VALUE      按名称设置办法的一个参数（K、C、t1、r、award=closest、
                        score=curve、percentStep=ceil……）；表格写成 JSON：
                        --set 'table=[[0,0,0],[4,1,1]]'、
                        --set 'points=[[-10,80],[0,100]]'。未知的名称、有误的
                        值、重复给出的名称，以及办法不读取的值（由其步骤固定，
                        或因另一项设置而不用：floor=ratio 以外的 floorRatio、
                        score=two-slope 下曲线的各值）都属于用法错误，提示中
                        指明该项。
)";

// show's own page. Both output forms follow it, because its --format picks between JSON and CSV.
constexpr std::string_view kShowHelp = R"(用法：bidsim-cli show FILE.qtd [--format json|csv]

  show FILE.qtd         像桌面程序的“打开”一样打开工程文件，并输出该工程。

选项
  --format json|csv     输出形式（默认 json）。
)";

// Ends in the middle of its option list. kMethodOptions and kEvaluateFormat follow with no blank
// line, so --method, --set and --format read as further options of evaluate. It also records that
// --k and --award set standard-method values. Under another method, or together with --set K or
// --set awardRule, they are usage errors.
constexpr std::string_view kEvaluateHelp = R"(用法：bidsim-cli evaluate FILE.qtd [--k TEXT] [--award highest|lowest]
                          [--save OUT.qtd] [--method ID|FILE.json]
                          [--set NAME=VALUE]... [--format json|csv|summary]

  evaluate FILE.qtd     把工程文件打开为一个新工程；给出 --k 或 --award 时设置
                        K 值和中标方式（否则保留工程自己的），像工程窗口的
                        “分析”按钮一样进行分析，然后输出工程，连同一个 "run"
                        对象。

选项
  --k TEXT              evaluate 的 K 值，为数字，如 0.97（默认：工程自己的；
                        全角数字也能读取，空白文字按 1 计）。不是数字的文字
                        属于用法错误。
  --award highest|lowest
                        evaluate 的中标方式：商务标得分最高者或有效标中最低价者
                        中标（默认：工程自己的）。--k 和 --award 设置的是标准
                        办法的值：在其他办法下它们属于用法错误（其 K 值或中标
                        方式用 --set 设置），--k 与 --set K 同用、--award 与
                        --set awardRule 同用也是如此。
  --save OUT.qtd        evaluate 之后像“保存”一样写出工程，分析停在某项检查或
                        出错时也写出。
)";

// evaluate's --format entry, kept apart from kEvaluateHelp because the summary form belongs to
// evaluate alone. It lists the summary fields: the run object, kFactor, award, the limit and base
// figures, first and second, then method, figures and one verdict per row.
constexpr std::string_view kEvaluateFormat = R"(  --format json|csv|summary
                        输出形式（默认 json）。summary（仅 evaluate）输出 "run"
                        对象、kFactor、award（标准办法以外的办法下为 null）和
                        各项数值：upperLimit、warningValue、basePrice、
                        bestScore、awardCaption、validCount，以及 first 和
                        second（{"row", "firm", "price", "score"} 或 null）；
                        然后是 "method"：{"id", "parameters": {name: value}}，
                        即本次分析所用的值（步骤读取的每个参数和步骤固定的每个
                        选项，如 "floor": "ratio"），"figures"：{name: number}
                        （upperLimit、warningValue、basePrice 以及办法自己的
                        数值，如 A、A2 或 M），以及 "verdicts"：[{"row",
                        "verdict", "score", "averaged"}]：verdict 为 first、
                        second、valid、aboveLimit、belowWarning、userInvalid，
                        分析未完成时每行均为 noResult；score 为表格中显示的
                        文字或 null；办法不对投标取平均时 averaged 为 null。
)";

// build reads the JSON that show prints, so only kProjectJson follows this page. It notes that
// "run" is ignored and that missing texts take a new project's values.
constexpr std::string_view kBuildHelp = R"(用法：bidsim-cli build PROJECT.json -o OUT.qtd

  build PROJECT.json    由 show 所输出形式的 JSON 写出工程文件（其中的 "run"
                        对象即使存在也被忽略）。缺少的文字取新工程窗口的值；
                        缺少的行字段为空。文字按打开文件时的方式应用，所以无法
                        读取的投标日期或平均方法是错误。

选项
  -o OUT.qtd            要写出的工程文件。
)";

// export picks .xlsx or CSV by the suffix of -o. Only kProjectCsv follows this page, since no JSON
// form applies.
constexpr std::string_view kExportHelp = R"(用法：bidsim-cli export PROJECT.qtd -o OUT.xlsx|OUT.csv

  export PROJECT.qtd    按 -o 的后缀，把评标表写成版式与打印报表相同的 .xlsx
                        工作簿，或写成 CSV（UTF-8，带字节顺序标记，CRLF）。

选项
  -o OUT                要写出的工作簿（.xlsx）或 CSV 文件（.csv）。
)";

// Records the limits of a strategy scan: quotes in yuan with at most 2 decimals, at most 10,001 of
// them, a spread of 0 to 100 %, and 1 to 1000000 draws with a default of 10000 and seed 0. Each
// analysis runs on a copy of the project, so the file is not modified. It ends inside the option
// list, and kMethodOptions then kStrategyRest continue it.
constexpr std::string_view kStrategyHelp = R"(用法：bidsim-cli strategy FILE.qtd (--row N | --firm NAME)
                          --from A --to B --step S
                          [--k LIST] [--limit-reduction LIST]
                          [--warning-reduction LIST] [--cost-rule LIST]
                          [--norm-rule LIST] [--award highest|lowest]
                          [--spread PCT [--draws N] [--seed S]] [--threads N]
                          [--format json|csv] [--method ID|FILE.json|LIST]
                          [--set NAME=VALUE]... [--param NAME=LIST]...
                          [--rivals history [--db PATH] [--half-life DAYS]]
                          [--cost PRICE]

  strategy FILE.qtd     对我方投标行，从 A 到 B 以步长 S 试算每个报价（单位元，
                        至多 2 位小数，至多 10,001 个报价），逐一对照开标的每种
                        情形：候选列表的每种组合各一次；或用 --spread 时，随机
                        抽取 N 次，每次从每个列表中抽一个值，并在每个对手表中
                        报价的 ±PCT % 以内抽取其报价（整元）。每次分析都是在
                        工程副本上运行“分析”按钮；文件不被修改。

选项
  --row N | --firm NAME 我方投标行（1 = 第一个投标），或该投标单位所在的行；
                        用户设为废标的行被拒绝。
  --from A --to B --step S
                        要试算的报价。
  --k, --limit-reduction, --warning-reduction LIST
                        K 值和两个下浮率的候选数，以逗号、分号、“、”或空白
                        分隔（"0.95,0.97,1"，全角写法亦可），或写成 A:B:STEP
                        （"0.95:1.00:0.01"）；其他写法属于用法错误。默认：
                        工程自己的值。
  --cost-rule, --norm-rule LIST
                        候选的平均方法 0 到 5，写法同上。
  --award highest|lowest
                        中标方式（默认：工程自己的）。strategy 的办法中没有标准
                        办法时，--k、--norm-rule 和 --award 属于用法错误；没有
                        办法读取成本警戒值时，--warning-reduction 和
                        --cost-rule 也是；没有办法读取的 --set 或 --param，以及
                        同一名称的 --set 和 --param，同样如此。
  --spread PCT          在 ±PCT %（0 到 100）以内抽取对手的报价。
  --draws N             抽取次数（1 到 1000000，默认 10000）；--seed S 为随机
                        种子（默认 0）：种子相同，输出相同。策略的文字按
                        报价策略分析页的方式读取；提示信息指明选项、该页的栏目
                        和文字（"--spread: 对手报价浮动(%)：“abc”..."）。
  --rivals history      对手报价按历史开标记录拟合的模型抽取（见 history
                        model），代替 --spread；--db PATH 为历史记录文件，
                        --half-life DAYS 为较早开标记录的权重减半天数。
  --cost PRICE          我方成本价：给出每个报价的期望利润（报价 − 成本）×
                        第一中标候选人的概率，以及期望利润最大的报价（JSON）。
  --threads N           工作线程数（默认：每个处理器一个）；线程数从不改变输出。
)";

// The rest of strategy's options and its JSON output. "best" is the quote most often first, with
// ties going to the higher quote. "bestRanges" are contiguous quote runs whose first count reaches
// 90 % of best's. With the example's 812, a quote needs 0.9 × 812 = 730.8, so at least 731.
constexpr std::string_view kStrategyRest = R"(  --param NAME=LIST     抽取参数的候选值，写法同 --k（"0.975,0.98,0.985" 或
                        A:B:STEP），用于所列出的具有该参数的每个办法；标准办法
                        则用 --k、--norm-rule 等代替。
  --format json|csv     输出形式（默认 json）。

strategy 的 JSON 输出
  { "row": 3, "firm": "...", "scenarios": 10000,
    "quotes": [ { "quote": "9150000", "first": 812, "second": 644,
                  "valid": 9020, "aboveLimit": 0, "belowWarning": 980,
                  "noResult": 0, "meanScore": 96.53, "lowScore": 90.1,
                  "highScore": 99.87 } ],
    "best": { "quote": "9150000", "first": 812 },
    "bestRanges": [ { "from": "9140000", "to": "9160000" } ] }
  计数均为情形数。"first" 和 "second"：我方行被定为第一或第二中标候选人；
  "valid"：我方投标仍为有效标的全部结果，包括 first 和 second；
  "aboveLimit"、"belowWarning"：被判为无效标；"noResult"：分析停在某项检查、
  一条终止分析的提示或一个错误。得分：只计分析为我方写出得分的情形（一个也
  没有时为 null）。"best"：最常成为第一的报价（并列时取最高者），没有报价
  成为第一时为 null；"bestRanges"：成为第一的次数至少达到其 90 % 的连续
  报价段。CSV 形式有一行标题，每个报价一行，字段相同；空的得分字段表示
  null。
)";

// check's whole page, shared with no other command. It fixes the threshold ranges and defaults
// (tailDigits 1-9, runLength 3-1000, tolerance and lowRatio as percentages with at most 6
// decimals). It rules out lowRatio together with lowRule=twoConditions and promises exit status 0
// whether or not anything is found.
constexpr std::string_view kCheckHelp = R"(用法：bidsim-cli check FILE.qtd [--set NAME=VALUE]... [--format json|csv|text]

  check FILE.qtd        查找投标行中报价的规律（报价分析）：报价相同、末几位
                        数字相同、等差数列和等比数列、两个报价之间的固定倍数，
                        以及相对于工程分析所得最高限价的异常低价。用户设为废标
                        的行也参与检查并注明；检查结果从不改变文件。报价不是
                        精确到分的金额的行，以及缺少最高限价，在 stderr 给出
                        警告。不论有无发现，退出状态都是 0。

选项
  --set NAME=VALUE      一个阈值，可多次给出：
                        tailDigits（1-9，默认 4）：比较尾数时比较的整元位数
                        （报价在 100,000 元及以上时）；runLength（3-1000，
                        默认 4）：一个数列最少的投标数；tolerance（百分数，
                        默认 2）：每个差或比值与平均值相差的上限；lowRatio
                        （最高限价的百分数，默认 85）；lowRule：ratio（低于
                        最高限价的 lowRatio %，默认）或 twoConditions（低于
                        最高限价的 90% 且低于全部报价平均值的 95%）。百分数
                        至多 6 位小数。未知的名称、有误的值、重复给出的名称，
                        以及 lowRatio 与 lowRule=twoConditions 同用（后者不
                        读取它）都属于用法错误。
  --format json|csv|text
                        输出形式（默认 json）；text 对每项发现输出一句话。

check 的 JSON 输出
  { "findings": [
      { "kind": "arithmeticSeries", "rows": [3, 5, 8, 11], "figure": "125000",
        "text": "第3、5、8、11行报价呈等差数列，公差约125,000元（偏差≤2%）" } ],
    "thresholds": { "tailDigits": 4, "runLength": 4, "tolerance": 2,
                    "lowRatio": 85, "lowRule": "ratio" },
    "upperLimit": "970000",
    "unread": [ { "row": 7, "reason": "报价不是数字" } ] }
  "kind"：equalPrices、sameTail、arithmeticSeries、geometricSeries、
  fixedRatio 或 abnormallyLow，按此顺序；同一类中按报价顺序（固定倍数按
  系数）。"rows"：表格行号（1 = 第一个投标）；数列按报价顺序，固定倍数为
  [a, b]，P(a) 与 c × P(b) 相差在 1 元以内。"figure"（精确的十进制文字）：
  相同的报价（元）、相同的尾数、平均差（元，精确到分）、平均比值（6 位
  小数）、系数 c（0.9 到 1.1）、占最高限价的百分数（截到 2 位小数）。
  "upperLimit"：分析所得的最高限价，标底价或最高限价下浮率为空时为 null。
  "unread"：未读入的行。CSV 形式有一行标题 kind,rows,figure,text，行号以
  空格分隔。
)";

// methods lists the standard method, then the built-in presets, then the user's method files.
// Those files come from $BIDSIM_DATA_DIR/methods, or else ~/.local/share/bidsim/methods. Unusable
// files are named on stderr and skipped.
constexpr std::string_view kMethodsHelp = R"(用法：bidsim-cli methods [--format text|json]

  methods               列出评标办法：标准办法、程序自带的预设办法，然后是用户
                        自己的办法文件（程序数据文件夹下 methods 文件夹中的
                        *.json：$BIDSIM_DATA_DIR/methods，否则为
                        ~/.local/share/bidsim/methods）。无法使用的文件在
                        stderr 中指明并略过。json 输出 {"methods": [{"id",
                        "name", "description", "formula", "parameters":
                        [{"name", "caption", "unit", "kind", "range", "words",
                        "columns", "default", "drawn", "shared"}]}]}；"range"
                        只有数值参数才有，"words"（[{"word", "caption"}]）只有
                        文字参数才有，"columns" 只有表格参数才有。

选项
  --format text|json    输出形式（默认 text）。
)";

// import's whole page. It describes how a table is read and checked: header or content detection
// of the firm and price columns, and units read from anywhere on the sheet with exact conversion
// of 万元 and 千元. It lists the warnings for quotes outside 30%-150% of a known limit or outside 1 %
// to 100 times the median. It also covers the second-table and --table rules.
constexpr std::string_view kImportHelp = R"(用法：bidsim-cli import TABLE.csv|xlsx|xls|ods [OPTIONS]
                        (-o OUT.qtd | --dry-run)

把开标记录（.csv，UTF-8、UTF-16 或 GBK 编码，以逗号、制表符或分号分隔；
.xlsx；.xls；.ods）中的投标单位和报价读入一个新工程，或读入 --into 所给的
工程，并把工程写到 -o（一个 .qtd 文件）。

表格如何读取，又如何以表格自身对照检查：
  - 标题行指明投标单位列（投标单位、投标人……）和报价列（投标报价、报价、
    总价、金额、唱标价（元）……）；没有标题行时，取投标单位名称所在的列和
    金额所在的列。
  - 报价列必须是同一次招标的金额，而不是标识号（电话号码、信用代码、身份证
    号码）、天数或比率（下浮率(%)；标题中“含9%增值税”之类的数字不是比率）。
    标题所指的列不符合，而另一列是这样的金额时，拒绝导入并指明这两列：
    请给出 --price-column。
  - 一行有像投标单位的名称和报价，就是一个投标；其他列中的文字（备注、
    大写金额）从不使它被丢弃。夹在有报价的行之间、没有报价的投标单位，导入
    后没有报价。标题、说明和签名、合计行、统计行（平均值、最高/最低投标
    报价）、参考价（招标控制价、最高限价）和页码行（第 1 页，共 2 页）连同
    其文字被略过；略过的行若有投标单位名称和金额，还给出警告。联合体成员行
    并入牵头单位的名称（甲公司（牵头人）、乙公司）。
  - 单位从整张工作表读取：标题（（元）、（万元）、（万）、【万元】、
    （千元））、其下的单位行、标题文字（金额单位：人民币万元）以及表格下方的
    注释（注：以上投标报价单位均为万元。）。万元和千元精确地换算为元。说法
    互相矛盾，以及数值看来是另一种单位（1326.8451 而未注明单位）时，给出
    警告。
  - 导入到有标底价或最高限价的工程时：表格未写明单位而报价约为其万分之一
    的，按万元读取；超出其 30%-150% 的报价逐个给出警告。
  - 工作表中靠下的第二张表格不合并：导入第一张，并以警告指明第二张；
    --table 2 读取第二张。
  - CSV 中字段比标题多的行（未加引号的 13,340,000.50）被拒绝并指明该行。
    负数、零、用指数写的报价，以及低于中位数的 1% 或高于其 100 倍的报价，
    给出警告。

选项
  -o OUT.qtd            要写出的工程文件。
  --dry-run             不写出任何文件；输出导入计划。
  --into PROJECT.qtd    保留其文字和各行的工程。
  --append              把投标加在工程的投标行之后（否则替换它们）。
  --sheet NAME          工作簿中的工作表（默认为活动工作表）。
  --table N             工作表中的第 N 张表格（默认 1）。
  --header-row N        标题行，按表格程序显示的行号。
  --firm-column COL     投标单位列，按标题文字或列字母（B）。
  --price-column COL    报价列，按标题文字或列字母。
  --unit 元|万元|千元   报价的单位，不论表格中写的是什么。

输出 JSON：{"file", "sheet", "rows"（投标数）, "bidRows"（工程的投标行数）,
"priceUnit" 和 "priceUnitReason"（读出的单位及其依据）, "hiddenRows",
"notes", "warnings": [{"row", "text"}], "skipped": [{"row", "reason",
"text"}], "columns": {"headerRow", "firm": {"column", "header"},
"price": {...}}, "bids": [{"row", "firm", "price"}]（用 --dry-run 时）}；
行号从 1 起，与表格程序显示的相同。
)";

// Concatenates the pieces in order with no separator. Each piece carries its own leading newline,
// or none when it continues an option list.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text += part;
    return text;
}

}  // namespace

// Returned by reference to the constant, so no copy is built.
std::string_view overviewText() { return kOverview; }

// Maps a command to its help page. Help and Version both give the overview; History is left to its
// own actions.
std::string_view commandHelpText(Command command) {
    // Built once: the commands that share a part print the same words for it.
    static const std::string show = joined({kShowHelp, kProjectJson, kProjectCsv});
    // Order matters: evaluate's own options, then --method and --set, then --format, then the JSON
    // and CSV forms that --format refers to.
    static const std::string evaluate =
        joined({kEvaluateHelp, kMethodOptions, kEvaluateFormat, kProjectJson, kProjectCsv});
    static const std::string build = joined({kBuildHelp, kProjectJson});
    static const std::string exportHelp = joined({kExportHelp, kProjectCsv});
    // No kProjectJson here, since strategy prints its own JSON, described in kStrategyRest.
    static const std::string strategy = joined({kStrategyHelp, kMethodOptions, kStrategyRest});
    switch (command) {
    case Command::Help:
    // Version also yields the overview here. The version line itself comes from versionText.
    case Command::Version: return kOverview;
    case Command::Show: return show;
    case Command::Evaluate: return evaluate;
    case Command::Build: return build;
    case Command::Import: return kImportHelp;
    case Command::Export: return exportHelp;
    case Command::Strategy: return strategy;
    case Command::Check: return kCheckHelp;
    case Command::Methods: return kMethodsHelp;
    case Command::History: break;  // history prints the help of its actions itself
    }
    // Reached for History, and for any value outside the listed cases, giving the general
    // overview.
    return kOverview;
}

// "bidsim-cli " followed by whatever BIDSIM_VERSION expands to and a newline. The + needs that
// expansion to be a character string.
std::string versionText() { return std::string("bidsim-cli ") + BIDSIM_VERSION + "\n"; }

}  // namespace bidsim::cli
