/*
 * Reads a method's JSON text into a MethodProgram and refuses the first problem it meets with a
 * MethodFileError that names the source and a key path. readMethodDocument checks the top-level
 * fields, then a Reader fills the program. It reads the declared parameters first; for decimal
 * arithmetic it then adds any shared parameter the document leaves out; it reads the steps last.
 * Steps refer to parameters by index and to figures by slots numbered after the last parameter, so
 * the parameter list must be complete before the first step is read. Inside the reader, problems
 * travel as Fault and are converted once at the top.
 */
#include "evaluation/method_document.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "evaluation/json_text.h"
#include "evaluation/method_json.h"

namespace bidsim::evaluation {

namespace {

using nlohmann::json;

// Thrown inside the reader with the key path; the source is added at the top.
struct Fault {
    // Where the problem lies, such as "steps[2].as" or "(document)"; readMethodDocument puts the
    // source and a colon in front.
    std::string key;
    // The complaint itself, such as "needs a text".
    std::string problem;
};

// A key the object must have; a missing key is reported at the object's own path, not at the key.
const json& member(const json& object, const std::string& key, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) throw Fault{where, "needs \"" + key + "\""};
    return *it;
}

// Reads a text member. A missing key is reported at `where` and a wrong type at the key itself; at
// the top level the key stands alone, so a non-text id reads "id: needs a text" rather than
// "(document).id". An optional missing key gives an empty text, which callers such as setIndex
// treat the same as an explicit empty text.
std::string textOf(const json& object, const std::string& key, const std::string& where, bool required = true) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) throw Fault{where, "needs \"" + key + "\""};
        return {};
    }
    if (!it->is_string()) throw Fault{where == "(document)" ? key : where + "." + key, "needs a text"};
    return it->get<std::string>();
}

// An absent flag reads false, so every flag the steps take is off unless the document turns it on.
bool flagOf(const json& object, const std::string& key, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) return false;
    if (!it->is_boolean()) throw Fault{where + "." + key, "needs true or false"};
    return it->get<bool>();
}

// The documented defaults of the options steps read, and their kinds.
struct OptionDefault {
    // Number or Word: what a literal written in a step may be, as option() checks it.
    ParameterKind kind;
    // The fallback when neither the step nor a parameter gives the option: a number, or for a word
    // option an index into its word list, so 0 picks the first word.
    double value;
};
// option() looks its key up here with at(), so every key a step passes to option() needs an entry.
// The caps and slopes default to kNoValue, the value that marks an option as absent.
const std::map<std::string, OptionDefault>& optionDefaults() {
    static const std::map<std::string, OptionDefault> kDefaults = {
        {"limitRule", {ParameterKind::Word, 0}},    {"floor", {ParameterKind::Word, 0}},
        {"floorRatio", {ParameterKind::Number, 85}}, {"trimPercent", {ParameterKind::Number, 20}},
        {"minCount", {ParameterKind::Number, 7}},    {"tieAtCut", {ParameterKind::Word, 0}},
        {"score", {ParameterKind::Word, 0}},         {"fullScore", {ParameterKind::Number, 100}},
        {"aboveDeduction", {ParameterKind::Number, 1}}, {"belowDeduction", {ParameterKind::Number, 0.5}},
        {"maxAboveDeduction", {ParameterKind::Number, kNoValue}},
        {"maxBelowDeduction", {ParameterKind::Number, kNoValue}},
        {"leftSlope", {ParameterKind::Number, kNoValue}}, {"rightSlope", {ParameterKind::Number, kNoValue}},
        {"minScore", {ParameterKind::Number, 0}},    {"maxScore", {ParameterKind::Number, kNoValue}},
        {"percentStep", {ParameterKind::Word, 0}},   {"deviationDecimals", {ParameterKind::Number, kNoValue}},
        {"scoreDecimals", {ParameterKind::Number, 2}}, {"award", {ParameterKind::Word, 0}},
        {"awardRule", {ParameterKind::Word, 0}},     {"bandLow", {ParameterKind::Number, 0.9}},
        {"bandHigh", {ParameterKind::Number, 1.1}},  {"t1", {ParameterKind::Number, 13}},
        {"normRule", {ParameterKind::Number, 0}},    {"K", {ParameterKind::Number, 1}},
    };
    return kDefaults;
}

MethodParameter sharedParameter(const char* name, const char* caption, const char* unit, double value,
                                std::vector<std::vector<double>> table = {}) {
    // A built-in parameter. It is a Word parameter carrying the whole list when its name has a
    // word list, and a two-column Table when a default table is given, as points has; the table
    // branch runs last, so it wins if both apply.
    MethodParameter p;
    p.name = name;
    p.caption = caption;
    p.unit = unit;
    p.defaultValue = value;
    if (const std::vector<std::string>* words = wordsOf(name)) {
        p.kind = ParameterKind::Word;
        p.words = *words;
    }
    if (!table.empty()) {
        p.kind = ParameterKind::Table;
        p.columns = 2;
        p.defaultTable = std::move(table);
    }
    return p;
}

// The validity, score and award options every method of decimal arithmetic
// offers, with their documented defaults, unless it declares them itself.
std::vector<MethodParameter> sharedParameters() {
    // These defaults can differ from optionDefaults: here leftSlope is 1 and rightSlope is -2,
    // against kNoValue there. A decimal method gets these appended as parameters, and option()
    // prefers a parameter of the option's own name, so such a method uses the values given here.
    std::vector<MethodParameter> shared = {
        sharedParameter("limitRule", "限价规则", "", 0),
        sharedParameter("floor", "低价下限", "", 0),
        sharedParameter("floorRatio", "低价下限比例", "%", 85),
        sharedParameter("score", "得分曲线", "", 0),
        sharedParameter("fullScore", "满分", "分", 100),
        sharedParameter("aboveDeduction", "高于基准价每1%扣分", "分", 1),
        sharedParameter("belowDeduction", "低于基准价每1%扣分", "分", 0.5),
        sharedParameter("maxAboveDeduction", "高于基准价最多扣分", "分", kNoValue),
        sharedParameter("maxBelowDeduction", "低于基准价最多扣分", "分", kNoValue),
        sharedParameter("points", "得分折点 [偏差率, 得分]", "", 0, {{-10, 80}, {0, 100}, {5, 80}, {10, 65}}),
        sharedParameter("leftSlope", "折点左侧每1%得分变化", "分", 1),
        sharedParameter("rightSlope", "折点右侧每1%得分变化", "分", -2),
        sharedParameter("minScore", "最低得分", "分", 0),
        sharedParameter("maxScore", "最高得分", "分", kNoValue),
        sharedParameter("percentStep", "偏差率取整", "", 0),
        sharedParameter("deviationDecimals", "偏差率保留小数位", "", kNoValue),
        sharedParameter("scoreDecimals", "得分保留小数位", "", 2),
        sharedParameter("award", "中标候选人排序", "", 0),
    };
    // Flagged shared to tell them apart from parameters the document declares; both decimal counts
    // are held to 0 through 9, the range curveDecimals reads.
    for (MethodParameter& p : shared) {
        p.shared = true;
        if (p.name == "scoreDecimals" || p.name == "deviationDecimals") {
            p.low = 0;
            p.high = 9;
        }
    }
    return shared;
}

class Reader {
public:
    // The reader writes straight into the program it is given; when a Fault escapes,
    // readMethodDocument drops that program and rethrows.
    explicit Reader(MethodProgram& program) : p_(program) {}

    // Reads each declared parameter in order; the index in the key path points the user at the bad
    // entry, for example "parameters[3].default".
    void parameters(const json& list) {
        if (!list.is_array()) throw Fault{"parameters", "needs a list"};
        for (std::size_t i = 0; i < list.size(); ++i) parameter(list[i], "parameters[" + std::to_string(i) + "]");
    }

    void steps(const json& list) {
        if (!list.is_array() || list.empty()) throw Fault{"steps", "needs a list of steps"};
        // Set 0 is always "valid"; a step that names no source set reads it, because setIndex
        // returns 0 for an absent name.
        p_.setNames = {"valid"};
        // The reference and limit figures take the first figure slots before any step, so their
        // slots are fixed whatever the steps go on to set.
        p_.referenceSlot = figureSlot(kReferenceFigure);
        p_.limitSlot = figureSlot(kLimitFigure);
        // Each step gets its position and the count so it can check that validity comes first and
        // award comes last.
        for (std::size_t i = 0; i < list.size(); ++i) step(list[i], "steps[" + std::to_string(i) + "]", i, list.size());
        // Both checks hold only after the whole list is read; step() already refuses a score step
        // placed before D.
        if (!hasBase_) throw Fault{"steps", "never sets the base price \"D\""};
        if (!hasScore_) throw Fault{"steps", "has no score step"};
    }

private:
    void parameter(const json& object, const std::string& where) {
        if (!object.is_object()) throw Fault{where, "needs an object"};
        MethodParameter p;
        p.name = textOf(object, "name", where);
        // The figure names are reserved so that a name in an expression means one thing;
        // figureTarget refuses the converse, a figure named like a parameter.
        if (p.name.empty() || p.name == kReferenceFigure || p.name == kLimitFigure || p.name == kWarningFigure ||
            p.name == kBaseFigure)
            throw Fault{where + ".name", "\"" + p.name + "\" cannot name a parameter"};
        // parameterIndex sees only the parameters pushed so far, which is enough to catch a
        // repeated name.
        if (p_.parameterIndex(p.name) >= 0) throw Fault{where + ".name", "\"" + p.name + "\" is named twice"};
        p.caption = textOf(object, "caption", where);
        p.unit = textOf(object, "unit", where, false);
        p.drawn = flagOf(object, "drawn", where);
        // A word parameter may offer a subset of its option's words, kept in the document's order.
        // Each word must be one that wordsOf lists for that name, and only names with such a list
        // may take words.
        if (object.contains("words")) {
            p.kind = ParameterKind::Word;
            const json& words = object["words"];
            const std::vector<std::string>* all = wordsOf(p.name);
            if (all == nullptr) throw Fault{where + ".words", "only word parameters (limitRule, floor, tieAtCut, score, percentStep, award, awardRule) take words"};
            if (!words.is_array() || words.empty()) throw Fault{where + ".words", "needs a list of words"};
            for (const json& w : words) {
                if (!w.is_string()) throw Fault{where + ".words", "needs texts"};
                const std::string word = w.get<std::string>();
                bool known = false;
                for (const std::string& a : *all) known = known || a == word;
                if (!known) throw Fault{where + ".words", "\"" + word + "\" is not a word of " + p.name};
                p.words.push_back(word);
            }
        } else if (p.name == "table" || p.name == "points") {
            p.kind = ParameterKind::Table;
            p.columns = p.name == "table" ? 3 : 2;
        } else if (wordsOf(p.name) != nullptr) {
            throw Fault{where, p.name + " needs its \"words\""};
        }
        if (object.contains("range")) {
            const json& range = object["range"];
            // A range applies to Number parameters only and needs low at most high, so [0, 5]
            // passes and [5, 0] does not.
            if (p.kind != ParameterKind::Number || !range.is_array() || range.size() != 2 || !range[0].is_number() ||
                !range[1].is_number() || range[0].get<double>() > range[1].get<double>())
                throw Fault{where + ".range", "needs [lowest, highest] of a number parameter"};
            p.low = range[0].get<double>();
            p.high = range[1].get<double>();
        }
        // Every parameter needs a default. readParameterValue reads it, by the kind chosen above,
        // into defaultValue or defaultTable, and returns a problem text that is empty when the
        // value is accepted.
        const std::string problem = readParameterValue(p, member(object, "default", where), p.defaultValue, p.defaultTable);
        if (!problem.empty()) throw Fault{where + ".default", problem};
        p_.parameters.push_back(std::move(p));
    }

    // Figure slots follow the parameter slots: with 20 parameters and figures [reference, limit],
    // the limit is slot 21. A name already listed keeps its slot, so asking twice never adds a
    // slot.
    int figureSlot(const std::string& name) {
        for (std::size_t i = 0; i < p_.figureNames.size(); ++i)
            if (p_.figureNames[i] == name) return static_cast<int>(p_.parameters.size() + i);
        p_.figureNames.push_back(name);
        return static_cast<int>(p_.parameters.size() + p_.figureNames.size() - 1);
    }

    // Unlike figureSlot, this never adds a name. It answers only for figures that defined_ holds,
    // those set by validity or by an earlier step, so an expression cannot read a figure a later
    // step sets.
    int knownFigure(const std::string& name) const {
        if (!defined_.contains(name)) return -1;
        for (std::size_t i = 0; i < p_.figureNames.size(); ++i)
            if (p_.figureNames[i] == name) return static_cast<int>(p_.parameters.size() + i);
        return -1;
    }

    // With create false, an absent name means set 0 and an unknown one is refused. With create
    // true, a name is required, and a name already listed returns its index, so a trim may write
    // into an existing set.
    int setIndex(const json& step, const std::string& key, const std::string& where, bool create) {
        const std::string name = textOf(step, key, where, false);
        if (name.empty()) {
            if (create) throw Fault{where, "needs \"" + key + "\""};
            return 0;
        }
        for (std::size_t i = 0; i < p_.setNames.size(); ++i)
            if (p_.setNames[i] == name) return static_cast<int>(i);
        if (!create) throw Fault{where + "." + key, "no set \"" + name + "\" comes before this step"};
        p_.setNames.push_back(name);
        return static_cast<int>(p_.setNames.size() - 1);
    }

    // An option of a step: a number or word given in the step, a parameter
    // the step names, the method's parameter of the option's own name, or
    // the documented default.
    ValueRef option(const json& step, const std::string& key, const std::string& where) {
        // A ValueRef is {slot, constant}: slot -1 carries the constant, otherwise it holds the
        // parameter index and 0. For example, "trimPercent": 30 gives {-1, 30}; "floor": "warning"
        // gives {-1, that word's index}; "trimPercent": "cut" gives cut's index when cut is a
        // Number parameter.
        const OptionDefault& fallback = optionDefaults().at(key);
        const auto it = step.find(key);
        std::string parameterName = key;
        if (it != step.end()) {
            if (it->is_number()) {
                if (fallback.kind != ParameterKind::Number) throw Fault{where + "." + key, "needs a word or a parameter"};
                return {-1, it->get<double>()};
            }
            if (!it->is_string()) throw Fault{where + "." + key, "needs a number, a word or a parameter name"};
            const std::string text = it->get<std::string>();
            // A word is tried before parameter names, so a parameter named like one of the
            // option's words can never be chosen through this option.
            if (fallback.kind == ParameterKind::Word) {
                const std::vector<std::string>& words = *wordsOf(key);
                for (std::size_t i = 0; i < words.size(); ++i)
                    if (words[i] == text) return {-1, static_cast<double>(i)};
            }
            parameterName = text;
            if (p_.parameterIndex(text) < 0) throw Fault{where + "." + key, "\"" + text + "\" is neither a word of " + key + " nor a parameter"};
        }
        const int index = p_.parameterIndex(parameterName);
        // When the step gives no value and no parameter has the option's name, the documented
        // default is used as a constant.
        if (index < 0) return {-1, fallback.value};
        const MethodParameter& p = p_.parameters[static_cast<std::size_t>(index)];
        // A word option can come only from the parameter of its own name, since that parameter's
        // values are indices into the option's word list; a Number option may come from any Number
        // parameter.
        if (p.kind != fallback.kind || (p.kind == ParameterKind::Word && p.name != key))
            throw Fault{where + "." + key, "parameter \"" + parameterName + "\" is not of the kind " + key + " needs"};
        return {index, 0.0};
    }

    int tableParameter(const json& step, const std::string& key, const std::string& where) {
        // The table a step uses must be the method's parameter named exactly key. Naming another
        // parameter, even another table, is refused, and so is a method without that parameter.
        const std::string name = step.contains(key) ? textOf(step, key, where) : key;
        const int index = p_.parameterIndex(name);
        if (index < 0 || p_.parameters[static_cast<std::size_t>(index)].kind != ParameterKind::Table ||
            p_.parameters[static_cast<std::size_t>(index)].name != key)
            throw Fault{where + "." + key, "needs the method's \"" + key + "\" parameter"};
        return index;
    }

    // Operands: numbers, names of parameters or figures set before, or
    // [operator, operand, operand, ...] with + - * / min max.
    void expression(const json& e, const std::string& where, Expression& out) {
        // Emits postfix code into `out`. [op, a, b, c] becomes a b op c op, folding left: ["-",
        // "D", 5, 1] loads D, pushes 5, subtracts, pushes 1 and subtracts, giving (D − 5) − 1. At
        // least two operands are required.
        if (e.is_number()) {
            out.push_back({ExpressionOp::Constant, -1, e.get<double>()});
            return;
        }
        if (e.is_string()) {
            const std::string name = e.get<std::string>();
            // A parameter is tried before a figure of the same name, though the two cannot
            // collide: figureTarget refuses parameter names and parameter() refuses the reserved
            // figure names.
            int slot = p_.parameterIndex(name);
            if (slot >= 0 && p_.parameters[static_cast<std::size_t>(slot)].kind != ParameterKind::Number)
                throw Fault{where, "\"" + name + "\" is not a number"};
            // A figure resolves only when an earlier step set it, so the order of the steps is the
            // order in which their figures become available.
            if (slot < 0) slot = knownFigure(name);
            if (slot < 0) throw Fault{where, "\"" + name + "\" is neither a parameter nor a figure set before"};
            out.push_back({ExpressionOp::Load, slot, 0.0});
            return;
        }
        if (!e.is_array() || e.size() < 3 || !e[0].is_string()) throw Fault{where, "needs a number, a name or [operator, a, b, ...]"};
        // Built once; an unknown operator is reported at [0] of the list that holds it.
        static const std::map<std::string, ExpressionOp::Code> kOperators = {
            {"+", ExpressionOp::Add}, {"-", ExpressionOp::Subtract}, {"*", ExpressionOp::Multiply},
            {"/", ExpressionOp::Divide}, {"min", ExpressionOp::Min}, {"max", ExpressionOp::Max}};
        const auto op = kOperators.find(e[0].get<std::string>());
        if (op == kOperators.end()) throw Fault{where + "[0]", "\"" + e[0].get<std::string>() + "\" is not an operator"};
        expression(e[1], where + "[1]", out);
        for (std::size_t i = 2; i < e.size(); ++i) {
            expression(e[i], where + "[" + std::to_string(i) + "]", out);
            out.push_back({op->second, -1, 0.0});
        }
    }

    // A step's target figure is never a parameter or one of the three validity figures, and is set
    // once only. Setting D records its slot as the base price, which the score step requires.
    int figureTarget(const json& step, const std::string& where) {
        const std::string name = textOf(step, "as", where);
        if (p_.parameterIndex(name) >= 0 || name == kReferenceFigure || name == kLimitFigure || name == kWarningFigure)
            throw Fault{where + ".as", "\"" + name + "\" cannot be set"};
        if (defined_.contains(name)) throw Fault{where + ".as", "\"" + name + "\" is set twice"};
        const int slot = figureSlot(name);
        defined_.insert(name);
        if (name == kBaseFigure) {
            p_.baseSlot = slot;
            hasBase_ = true;
        }
        return slot;
    }

    void step(const json& object, const std::string& where, std::size_t index, std::size_t count) {
        if (!object.is_object()) throw Fault{where, "needs an object"};
        MethodStep s;
        const std::string kind = textOf(object, "kind", where);
        // With one step, that step is both first and last and cannot be both validity and award,
        // so a method has at least two steps.
        const bool first = index == 0, last = index + 1 == count;
        if (first != (kind == "validity")) throw Fault{where + ".kind", "the first step, and only it, is \"validity\""};
        if (last != (kind == "award")) throw Fault{where + ".kind", "the last step, and only it, is \"award\""};
        if (kind == "validity") {
            s.kind = StepKind::Validity;
            s.limitRule = option(object, "limitRule", where);
            s.floor = option(object, "floor", where);
            s.floorRatio = option(object, "floorRatio", where);
            if (object.contains("minValid")) {
                // Only non-negative whole JSON numbers are taken, so 3 passes while 3.0 or -1 is
                // refused.
                if (!object["minValid"].is_number_unsigned()) throw Fault{where + ".minValid", "needs a whole number"};
                s.minValid = object["minValid"].get<int>();
            }
            // After validity, expressions may load the reference and limit figures.
            defined_.insert(kReferenceFigure);
            defined_.insert(kLimitFigure);
            // The warning figure exists only when the floor can be the warning rule: always when a
            // parameter picks the floor at run time, otherwise only when the constant word is
            // warning.
            if (s.floor.slot >= 0 || s.floor.constant == static_cast<double>(FloorRule::Warning)) {
                p_.warningSlot = figureSlot(kWarningFigure);
                defined_.insert(kWarningFigure);
            }
        } else if (kind == "trim") {
            s.kind = StepKind::Trim;
            // from reads an earlier set, or valid when absent; into names the set this trim fills,
            // new or existing.
            s.from = setIndex(object, "from", where, false);
            s.into = setIndex(object, "into", where, true);
            const std::string rule = textOf(object, "rule", where);
            if (rule == "count-table") {
                s.trim = TrimRule::CountTable;
                s.table = tableParameter(object, "table", where);
            } else if (rule == "percent") {
                s.trim = TrimRule::Percent;
                s.trimPercent = option(object, "trimPercent", where);
                s.minCount = option(object, "minCount", where);
                s.tieAtCut = option(object, "tieAtCut", where);
            } else if (rule == "window") {
                s.trim = TrimRule::Window;
                if (object.contains("low")) expression(object["low"], where + ".low", s.low);
                if (object.contains("high")) expression(object["high"], where + ".high", s.high);
                // A window needs at least one bound; a bound not given stays an empty expression.
                if (s.low.empty() && s.high.empty()) throw Fault{where, "a window needs \"low\" or \"high\""};
                s.lowStrict = flagOf(object, "lowStrict", where);
                s.highStrict = flagOf(object, "highStrict", where);
            } else if (rule == "series") {
                s.trim = TrimRule::Series;
                s.seriesBelow = option(object, "t1", where);
            } else {
                throw Fault{where + ".rule", "\"" + rule + "\" is not count-table, percent, window or series"};
            }
        } else if (kind == "statistic") {
            s.kind = StepKind::Statistic;
            // A statistic reads an existing set, valid when "of" is absent.
            s.from = setIndex(object, "of", where, false);
            const std::string rule = textOf(object, "rule", where);
            static const std::map<std::string, StatisticRule> kRules = {
                {"mean", StatisticRule::Mean}, {"lowest", StatisticRule::Lowest},
                {"second-lowest", StatisticRule::SecondLowest}, {"group-median", StatisticRule::GroupMedian},
                {"standard", StatisticRule::StandardRule}};
            const auto found = kRules.find(rule);
            if (found == kRules.end())
                throw Fault{where + ".rule", "\"" + rule + "\" is not mean, lowest, second-lowest, group-median or standard"};
            s.statistic = found->second;
            s.averaged = flagOf(object, "averaged", where);
            // These options are resolved whatever the rule, each falling back as option() does.
            s.bandLow = option(object, "bandLow", where);
            s.bandHigh = option(object, "bandHigh", where);
            s.basePriceRule = option(object, "normRule", where);
            s.kFactor = option(object, "K", where);
            // The optional expression for an empty set is read before figureTarget, so it cannot
            // load the figure this step sets.
            if (object.contains("empty")) expression(object["empty"], where + ".empty", s.whenEmpty);
            s.figure = figureTarget(object, where);
        } else if (kind == "compose") {
            s.kind = StepKind::Compose;
            expression(member(object, "value", where), where + ".value", s.expression);
            // The target is registered only after its expression is read, so a figure cannot be
            // composed from itself.
            s.figure = figureTarget(object, where);
        } else if (kind == "score") {
            // D must come from an earlier step, and a method scores only once.
            if (!hasBase_) throw Fault{where, "comes before the base price \"D\" is set"};
            if (hasScore_) throw Fault{where, "a method scores once"};
            hasScore_ = true;
            s.kind = StepKind::Score;
            // The standard curve takes only awardRule and the two deductions; any other curve
            // value, or none, reads the configurable curve's options.
            if (object.value("curve", std::string()) == "standard") {
                s.scoreStyle = ScoreStyle::Standard;
                s.award = option(object, "awardRule", where);
            } else {
                s.curve = option(object, "score", where);
                // A constant Curve choice needs the points table; the result is dropped, and the
                // call is there only to refuse a method without that table.
                if (s.curve.slot < 0 && static_cast<ScoreCurve>(s.curve.constant) == ScoreCurve::Curve)
                    tableParameter(object, "points", where);
                // Whenever the method has points, the score step is tied to that table, so a curve
                // chosen by a parameter at run time finds its table.
                if (p_.parameterIndex("points") >= 0) s.table = tableParameter(object, "points", where);
                s.fullScore = option(object, "fullScore", where);
                s.minScore = option(object, "minScore", where);
                s.maxScore = option(object, "maxScore", where);
                s.maxAboveDeduction = option(object, "maxAboveDeduction", where);
                s.maxBelowDeduction = option(object, "maxBelowDeduction", where);
                s.leftSlope = option(object, "leftSlope", where);
                s.rightSlope = option(object, "rightSlope", where);
                s.percentStep = option(object, "percentStep", where);
                s.deviationDecimals = option(object, "deviationDecimals", where);
                s.scoreDecimals = option(object, "scoreDecimals", where);
            }
            // The deductions are read for both styles.
            s.aboveDeduction = option(object, "aboveDeduction", where);
            s.belowDeduction = option(object, "belowDeduction", where);
        } else if (kind == "award") {
            if (!hasScore_) throw Fault{where, "comes before the score step"};
            s.kind = StepKind::Award;
            // A standard award rule reads no option; any other rule reads award.
            if (object.value("rule", std::string()) == "standard") s.awardStyle = AwardStyle::Standard;
            else s.award = option(object, "award", where);
        } else {
            throw Fault{where + ".kind", "\"" + kind + "\" is not validity, trim, statistic, compose, score or award"};
        }
        p_.steps.push_back(std::move(s));
    }

    MethodProgram& p_;
    // Figures set so far, including those validity provides; knownFigure consults it.
    std::set<std::string> defined_;
    bool hasBase_ = false;
    bool hasScore_ = false;
};

}  // namespace

// Parse errors keep the place the JSON reader reports; later problems carry the key path instead.
MethodProgram readMethodDocument(std::string_view text, const std::string& source) {
    json document;
    try {
        document = parseJsonText<json>(text);
    } catch (const JsonTextError& e) {
        throw MethodFileError(source + ": " + placeText(e.place()) + ": " + e.problem());
    }
    MethodProgram program;
    try {
        if (!document.is_object()) throw Fault{"(document)", "needs an object"};
        program.id = textOf(document, "id", "(document)");
        // Each byte must pass isalnum or be '-' or '_'; the cast keeps bytes above 127 from
        // reaching isalnum as negative values.
        for (char c : program.id)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'))
                throw Fault{"id", "\"" + program.id + "\" may hold only letters, digits, - and _"};
        // Checked after the loop, since an empty id passes it.
        if (program.id.empty()) throw Fault{"id", "is empty"};
        program.name = textOf(document, "name", "(document)");
        program.description = textOf(document, "description", "(document)", false);
        if (document.contains("formula")) {
            const json& lines = document["formula"];
            if (!lines.is_array()) throw Fault{"formula", "needs a list of lines"};
            for (const json& line : lines) {
                if (!line.is_string()) throw Fault{"formula", "needs a list of lines"};
                program.formula.push_back(line.get<std::string>());
            }
        }
        // Arithmetic defaults to decimal when the key is absent; only decimal methods receive the
        // shared parameters.
        const std::string arithmetic = document.value("arithmetic", std::string("decimal"));
        if (arithmetic != "decimal" && arithmetic != "binary") throw Fault{"arithmetic", "is decimal or binary"};
        program.decimalArithmetic = arithmetic == "decimal";
        Reader reader(program);
        // Declared parameters come first and keep their document order; a shared parameter is
        // appended only when no declared one has its name, so a document can override any of them.
        if (document.contains("parameters")) reader.parameters(document["parameters"]);
        if (program.decimalArithmetic) {
            for (MethodParameter& p : sharedParameters())
                if (program.parameterIndex(p.name) < 0) program.parameters.push_back(std::move(p));
        }
        // Steps are read last, once the parameter list is final, because figure slots are numbered
        // from its size.
        reader.steps(member(document, "steps", "(document)"));
    } catch (const Fault& fault) {
        throw MethodFileError(source + ": " + fault.key + ": " + fault.problem);
    } catch (const json::exception& e) {
        throw MethodFileError(source + ": " + e.what());
    }
    return program;
}

}  // namespace bidsim::evaluation
