/*
 * Turns the JSON text of a method file into a MethodProgram, checking every key as it goes.
 * readMethodDocument parses the text, reads the top-level id, name, description, formula and
 * arithmetic keys, then hands parameters and steps to a Reader, which appends to the program in
 * place. Object wraps each JSON object and records the keys asked for, so finish() can refuse a
 * key no reader used. Readers throw Fault with a key path, and readMethodDocument turns each Fault
 * into a MethodFileError that begins with the source. Parameters must be complete before steps are
 * read, because steps look parameters up by name and figure slots are numbered after them.
 */
#include "evaluation/method/method_document.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>

#include "evaluation/text/json_text.h"
#include "evaluation/method/method_json.h"
#include "evaluation/method/method_options.h"

namespace bidsim::evaluation {

namespace {

using nlohmann::json;

// The path of the top-level object; Object::at leaves it out, so a top-level key is reported as
// just "id" rather than with a prefix.
constexpr const char* kDocument = "（文档）";

// Thrown inside the reader with the key path; the source is added at the top.
struct Fault {
    // A dotted and indexed path such as steps[2].as, or just the object's path when a key is
    // missing from it.
    std::string key;
    std::string problem;
};

std::string named(const std::string& text) { return quotedText(text); }

// An object of the document being read: every key it is asked for is noted,
// so that a key nobody asked for (a misspelt option) is refused by finish().
class Object {
public:
    // Holds only a reference to the json value, so that value must outlive this Object; a value
    // that is not an object is refused at once, reported under where.
    Object(const json& object, std::string where) : object_(object), where_(std::move(where)) {
        if (!object_.is_object()) throw Fault{where_, "应为对象"};
    }

    const std::string& where() const { return where_; }
    // The path of a child key: at("as") on steps[3] gives steps[3].as, while on the top-level
    // object it gives just as.
    std::string at(const std::string& key) const { return where_ == kDocument ? key : where_ + "." + key; }

    const json* find(const std::string& key) {
        // The key is recorded before the lookup, so any key an accessor asks for is accepted by
        // finish() if present.
        used_.insert(key);
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    // Also marks the key as used, so checking for a key is enough for finish() to accept it.
    bool contains(const std::string& key) { return find(key) != nullptr; }

    const json& member(const std::string& key) {
        const json* value = find(key);
        if (value == nullptr) throw Fault{where_, "缺少“" + key + "”"};
        return *value;
    }

    // With required false, a missing key gives an empty string, the same as an explicit "" in the
    // file; a present value that is not a string is refused either way.
    std::string text(const std::string& key, bool required = true) {
        const json* value = find(key);
        if (value == nullptr) {
            if (required) throw Fault{where_, "缺少“" + key + "”"};
            return {};
        }
        if (!value->is_string()) throw Fault{at(key), "应为文字"};
        return value->get<std::string>();
    }

    bool flag(const std::string& key) {
        const json* value = find(key);
        // A missing flag reads as false.
        if (value == nullptr) return false;
        if (!value->is_boolean()) throw Fault{at(key), "应为 true 或 false"};
        return value->get<bool>();
    }

    // Refuses a key no reader asked for; keys beginning with "_" are the
    // writer's own notes.
    void finish(const std::string& what) const {
        // Checks only this object's own keys; each nested object is checked by its own finish
        // call, as parameter() and step() make.
        for (const auto& [key, value] : object_.items()) {
            if (!key.empty() && key.front() == '_') continue;
            if (!used_.contains(key))
                throw Fault{at(key), "不是" + what + "的键（备注请写在以“_”开头的键中）"};
        }
    }

private:
    const json& object_;
    std::string where_;
    std::set<std::string> used_;
};

// Fills a MethodProgram in place from the parameters and steps lists. defined_ holds the figure
// names that earlier steps have set, so an expression can load only figures already computed;
// hasBase_ and hasScore_ make D come before the score step, allow one score step only, and require
// it before the award.
class Reader {
public:
    explicit Reader(MethodProgram& program) : p_(program) {}

    void parameters(const json& list) {
        if (!list.is_array()) throw Fault{"parameters", "应为列表"};
        // Each parameter's index goes into its key path, so a problem is reported as
        // parameters[i].key.
        for (std::size_t i = 0; i < list.size(); ++i) parameter(list[i], "parameters[" + std::to_string(i) + "]");
    }

    void steps(const json& list) {
        if (!list.is_array() || list.empty()) throw Fault{"steps", "应为计算步骤的列表"};
        // Set 0 is always "valid"; setIndex returns 0 when a step leaves its source set out.
        p_.setNames = {"valid"};
        // The reference and limit figures get the first figure slots, right after the parameters:
        // with 3 parameters, the reference figure is slot 3 and the limit figure slot 4.
        p_.referenceSlot = figureSlot(kReferenceFigure);
        p_.limitSlot = figureSlot(kLimitFigure);
        for (std::size_t i = 0; i < list.size(); ++i) step(list[i], "steps[" + std::to_string(i) + "]", i, list.size());
        // Checked only after every step is read, since any step may set D.
        if (!hasBase_) throw Fault{"steps", "没有算出评标基准价“D”"};
        if (!hasScore_) throw Fault{"steps", "没有计分步骤（score）"};
    }

private:
    void parameter(const json& value, const std::string& where) {
        Object object(value, where);
        MethodParameter p;
        p.name = object.text("name");
        // Figure names are refused here so that a loaded name never means both a parameter and a
        // figure.
        if (p.name.empty() || p.name == kReferenceFigure || p.name == kLimitFigure || p.name == kWarningFigure ||
            p.name == kBaseFigure)
            throw Fault{where + ".name", named(p.name) + "不能作为参数名"};
        if (p_.parameterIndex(p.name) >= 0) throw Fault{where + ".name", "参数名" + named(p.name) + "出现了两次"};
        p.caption = object.text("caption");
        p.unit = object.text("unit", false);
        p.drawn = object.flag("drawn");
        // Words are allowed only for parameters whose name has a word list; each given word must
        // be in that list, and the given order is kept.
        if (const json* words = object.find("words")) {
            p.kind = ParameterKind::Word;
            const std::vector<std::string>* all = wordsOf(p.name);
            if (all == nullptr)
                throw Fault{where + ".words", "只有可选词参数（" + wordOptionNamesText() + "）才有可选词"};
            if (!words->is_array() || words->empty()) throw Fault{where + ".words", "应为可选词的列表"};
            for (const json& w : *words) {
                if (!w.is_string()) throw Fault{where + ".words", "应为文字"};
                const std::string word = w.get<std::string>();
                bool known = false;
                for (const std::string& a : *all) known = known || a == word;
                if (!known) throw Fault{where + ".words", named(word) + "不是 " + p.name + " 的可选词"};
                p.words.push_back(word);
            }
        } else if (const MethodOption* o = findMethodOption(p.name); o != nullptr && o->kind == ParameterKind::Table) {
            p.kind = ParameterKind::Table;
            p.columns = o->columns;
        } else if (wordsOf(p.name) != nullptr) {
            throw Fault{where, p.name + " 缺少可选词“words”"};
        }
        // A range applies only to number parameters and needs low <= high; equal bounds such as
        // [5, 5] are accepted.
        if (const json* range = object.find("range")) {
            if (p.kind != ParameterKind::Number || !range->is_array() || range->size() != 2 || !(*range)[0].is_number() ||
                !(*range)[1].is_number() || (*range)[0].get<double>() > (*range)[1].get<double>())
                throw Fault{where + ".range", "应为数值参数的 [最小值, 最大值]"};
            p.low = (*range)[0].get<double>();
            p.high = (*range)[1].get<double>();
        }
        // The default is required and is judged with the kind, words and range already set on p;
        // an empty problem string means it was accepted.
        const std::string problem = readParameterValue(p, object.member("default"), p.defaultValue, p.defaultTable);
        if (!problem.empty()) throw Fault{where + ".default", problem};
        object.finish("参数");
        p_.parameters.push_back(std::move(p));
    }

    // Parameters take slots 0 to n-1 and figures follow in figureNames order; a name already
    // listed keeps its slot. With 2 parameters and figureNames holding the reference and limit
    // figures, these are slots 2 and 3, and a new name gets 4.
    int figureSlot(const std::string& name) {
        for (std::size_t i = 0; i < p_.figureNames.size(); ++i)
            if (p_.figureNames[i] == name) return static_cast<int>(p_.parameters.size() + i);
        p_.figureNames.push_back(name);
        return static_cast<int>(p_.parameters.size() + p_.figureNames.size() - 1);
    }

    int knownFigure(const std::string& name) const {
        // A figure that has a slot but has not yet been set by an earlier step is not loadable.
        if (!defined_.contains(name)) return -1;
        for (std::size_t i = 0; i < p_.figureNames.size(); ++i)
            if (p_.figureNames[i] == name) return static_cast<int>(p_.parameters.size() + i);
        return -1;
    }

    // A source set may be left out (giving set 0) but must already exist if named; a target set
    // must be named, and an existing name returns its index instead of adding it again.
    int setIndex(Object& step, const std::string& key, bool create) {
        const std::string name = step.text(key, false);
        if (name.empty()) {
            if (create) throw Fault{step.where(), "缺少“" + key + "”"};
            return 0;
        }
        for (std::size_t i = 0; i < p_.setNames.size(); ++i)
            if (p_.setNames[i] == name) return static_cast<int>(i);
        if (!create) throw Fault{step.at(key), "这一步之前没有集合" + named(name)};
        p_.setNames.push_back(name);
        return static_cast<int>(p_.setNames.size() - 1);
    }

    // An option of a step: a number or word given in the step, a parameter
    // the step names, the method's parameter of the option's own name, or
    // the documented default.
    ValueRef option(Object& step, const std::string& key) {
        const MethodOption& fallback = *findMethodOption(key);
        std::string parameterName = key;
        if (const json* given = step.find(key)) {
            if (given->is_number()) {
                if (fallback.kind != ParameterKind::Number) throw Fault{step.at(key), "应为可选词或参数名"};
                // A plain number is kept as a constant only for number options.
                return {-1, given->get<double>()};
            }
            if (!given->is_string()) throw Fault{step.at(key), "应为数值、可选词或参数名"};
            const std::string text = given->get<std::string>();
            for (std::size_t i = 0; i < fallback.words.size(); ++i)
                if (fallback.words[i].word == text) return {-1, static_cast<double>(i)};
            parameterName = text;
            if (p_.parameterIndex(text) < 0)
                throw Fault{step.at(key), named(text) + "既不是 " + key + " 的可选词，也不是参数"};
        }
        const int index = p_.parameterIndex(parameterName);
        // Both a missing key and a key the method has no parameter for end here with the option's
        // default.
        if (index < 0) return {-1, fallback.defaultValue};
        const MethodParameter& p = p_.parameters[static_cast<std::size_t>(index)];
        // A word parameter can stand for the option only when it has the option's own name, since
        // its words were checked against that option's list.
        if (p.kind != fallback.kind || (p.kind == ParameterKind::Word && p.name != key))
            throw Fault{step.at(key), "参数" + named(parameterName) + "不是 " + key + " 所需的类型"};
        return {index, 0.0};
    }

    // The table must be a method parameter of table kind named exactly key; the step may name it,
    // but only by that same name.
    int tableParameter(Object& step, const std::string& key) {
        const std::string name = step.contains(key) ? step.text(key) : key;
        const int index = p_.parameterIndex(name);
        if (index < 0 || p_.parameters[static_cast<std::size_t>(index)].kind != ParameterKind::Table ||
            p_.parameters[static_cast<std::size_t>(index)].name != key)
            throw Fault{step.at(key), "需要评标办法的表格参数“" + key + "”"};
        return index;
    }

    // Operands: numbers, names of parameters or figures set before, or
    // [operator, operand, operand, ...] with + - * / min max. The document
    // nests no deeper than kMaxJsonDepth, and so neither does this.
    void expression(const json& e, const std::string& where, Expression& out) {
        if (e.is_number()) {
            out.push_back({ExpressionOp::Constant, -1, e.get<double>()});
            return;
        }
        if (e.is_string()) {
            const std::string name = e.get<std::string>();
            // Parameters are looked up before figures; a parameter that is not a number cannot be
            // used in arithmetic.
            int slot = p_.parameterIndex(name);
            if (slot >= 0 && p_.parameters[static_cast<std::size_t>(slot)].kind != ParameterKind::Number)
                throw Fault{where, named(name) + "不是数值参数"};
            if (slot < 0) slot = knownFigure(name);
            if (slot < 0) throw Fault{where, named(name) + "既不是参数，也不是前面步骤算出的数"};
            out.push_back({ExpressionOp::Load, slot, 0.0});
            return;
        }
        if (!e.is_array() || e.size() < 3 || !e[0].is_string())
            throw Fault{where, "应为数值、名称或 [运算符, a, b, ...]"};
        const RuleWord* op = findRuleWord(operatorWords(), e[0].get<std::string>());
        if (op == nullptr)
            throw Fault{where + "[0]", named(e[0].get<std::string>()) + "不是运算符（" + wordListText(operatorWords(), " ") + "）"};
        expression(e[1], where + "[1]", out);
        for (std::size_t i = 2; i < e.size(); ++i) {
            expression(e[i], where + "[" + std::to_string(i) + "]", out);
            // The operator's rule-word value is used directly as the opcode.
            out.push_back({static_cast<ExpressionOp::Code>(op->value), -1, 0.0});
        }
    }

    void expressionOf(Object& step, const std::string& key, Expression& out) {
        if (const json* value = step.find(key)) expression(*value, step.at(key), out);
    }

    // Parameter names and the reserved figures cannot be targets, and each name can be set once
    // only; setting D records its slot as the base.
    int figureTarget(Object& step) {
        const std::string name = step.text("as");
        if (p_.parameterIndex(name) >= 0 || name == kReferenceFigure || name == kLimitFigure || name == kWarningFigure)
            throw Fault{step.at("as"), named(name) + "不能被设定"};
        if (defined_.contains(name)) throw Fault{step.at("as"), named(name) + "被设定了两次"};
        const int slot = figureSlot(name);
        defined_.insert(name);
        if (name == kBaseFigure) {
            p_.baseSlot = slot;
            hasBase_ = true;
        }
        return slot;
    }

    // A key that only names the program's own way ("standard") or is left out.
    bool standardStyle(Object& step, const std::string& key) {
        // Absent gives false and "standard" gives true; any other text is refused.
        const std::string style = step.text(key, false);
        if (!style.empty() && style != "standard") throw Fault{step.at(key), named(style) + "只能是 standard"};
        return style == "standard";
    }

    // A rule word of a step, or a fault that lists the words of its family.
    int ruleOf(Object& step, const std::string& key, const std::vector<RuleWord>& family) {
        // The key is required; a word outside the family is refused with the family's words
        // listed.
        const std::string word = step.text(key);
        const RuleWord* found = findRuleWord(family, word);
        if (found == nullptr) throw Fault{step.at(key), named(word) + "不是 " + wordListText(family)};
        return found->value;
    }

    void step(const json& value, const std::string& where, std::size_t index, std::size_t count) {
        Object object(value, where);
        MethodStep s;
        s.kind = static_cast<StepKind>(ruleOf(object, "kind", stepKindWords()));
        const bool first = index == 0, last = index + 1 == count;
        // A single-step list fails here either way, since its one step would have to be both
        // validity and award.
        if (first != (s.kind == StepKind::Validity))
            throw Fault{where + ".kind", first ? "第一步必须是“validity”" : "“validity”只能是第一步"};
        if (last != (s.kind == StepKind::Award))
            throw Fault{where + ".kind", last ? "最后一步必须是“award”" : "“award”只能是最后一步"};
        switch (s.kind) {
        case StepKind::Validity: validityStep(object, s); break;
        case StepKind::Trim: trimStep(object, s); break;
        case StepKind::Statistic: statisticStep(object, s); break;
        case StepKind::Compose:
            // The value is read before figureTarget adds the name to defined_, so an expression
            // cannot load the figure it sets.
            expression(object.member("value"), where + ".value", s.expression);
            s.figure = figureTarget(object);
            break;
        case StepKind::Score: scoreStep(object, s); break;
        case StepKind::Award:
            // Award is always last; this catches a list with no score step before it.
            if (!hasScore_) throw Fault{where, "中标排序步骤在计分步骤之前"};
            if (standardStyle(object, "rule")) s.awardStyle = AwardStyle::Standard;
            else s.award = option(object, "award");
            break;
        }
        // kind is read again only for the message; every key this step's reader did not ask for is
        // refused.
        object.finish("“" + object.text("kind") + "”步骤");
        p_.steps.push_back(std::move(s));
    }

    // After validity, the reference and limit figures become loadable by later steps.
    void validityStep(Object& object, MethodStep& s) {
        s.limitRule = option(object, "limitRule");
        s.floor = option(object, "floor");
        s.floorRatio = option(object, "floorRatio");
        if (const json* minValid = object.find("minValid")) {
            // is_number_unsigned refuses negative and fractional values, so minValid is a whole
            // number from 0 to 65535.
            if (!minValid->is_number_unsigned() || minValid->get<std::uint64_t>() > 65535)
                throw Fault{object.at("minValid"), "应为 0 到 65535 的整数"};
            s.minValid = minValid->get<int>();
        }
        defined_.insert(kReferenceFigure);
        defined_.insert(kLimitFigure);
        // The warning figure is reserved when floor comes from a parameter, whose value is known
        // only when the method runs, or when its constant is the warning rule.
        if (s.floor.slot >= 0 || s.floor.constant == static_cast<double>(FloorRule::Warning)) {
            p_.warningSlot = figureSlot(kWarningFigure);
            defined_.insert(kWarningFigure);
        }
    }

    void trimStep(Object& object, MethodStep& s) {
        // From defaults to the valid set; the target set is required and created if new.
        s.from = setIndex(object, "from", false);
        s.into = setIndex(object, "into", true);
        s.trim = static_cast<TrimRule>(ruleOf(object, "rule", trimRuleWords()));
        switch (s.trim) {
        case TrimRule::CountTable: s.table = tableParameter(object, "table"); break;
        case TrimRule::Percent:
            s.trimPercent = option(object, "trimPercent");
            s.minCount = option(object, "minCount");
            s.tieAtCut = option(object, "tieAtCut");
            break;
        case TrimRule::Window:
            expressionOf(object, "low", s.low);
            expressionOf(object, "high", s.high);
            if (s.low.empty() && s.high.empty()) throw Fault{object.where(), "区间（window）需要“low”或“high”"};
            s.lowStrict = object.flag("lowStrict");
            s.highStrict = object.flag("highStrict");
            break;
        case TrimRule::Series: s.seriesBelow = option(object, "t1"); break;
        }
    }

    void statisticStep(Object& object, MethodStep& s) {
        // The source set defaults to valid; every option is resolved whether or not the chosen
        // rule uses it.
        s.from = setIndex(object, "of", false);
        s.statistic = static_cast<StatisticRule>(ruleOf(object, "rule", statisticRuleWords()));
        s.averaged = object.flag("averaged");
        s.bandLow = option(object, "bandLow");
        s.bandHigh = option(object, "bandHigh");
        s.basePriceRule = option(object, "normRule");
        s.kFactor = option(object, "K");
        expressionOf(object, "empty", s.whenEmpty);
        // Set after the empty expression is read, so that expression cannot load this step's own
        // figure.
        s.figure = figureTarget(object);
    }

    void scoreStep(Object& object, MethodStep& s) {
        // D must already be set and only one score step is allowed; the award step checks
        // hasScore_.
        if (!hasBase_) throw Fault{object.where(), "计分步骤在评标基准价“D”算出之前"};
        if (hasScore_) throw Fault{object.where(), "一个评标办法只能有一个计分步骤"};
        hasScore_ = true;
        if (standardStyle(object, "curve")) {
            s.scoreStyle = ScoreStyle::Standard;
            s.award = option(object, "awardRule");
        } else {
            s.curve = option(object, "score");
            // With a fixed curve score, the points table must exist; this call only checks, and
            // the next line records the table whenever the method has one.
            if (s.curve.slot < 0 && static_cast<ScoreCurve>(s.curve.constant) == ScoreCurve::Curve)
                tableParameter(object, "points");
            if (p_.parameterIndex("points") >= 0) s.table = tableParameter(object, "points");
            s.fullScore = option(object, "fullScore");
            s.minScore = option(object, "minScore");
            s.maxScore = option(object, "maxScore");
            s.maxAboveDeduction = option(object, "maxAboveDeduction");
            s.maxBelowDeduction = option(object, "maxBelowDeduction");
            s.leftSlope = option(object, "leftSlope");
            s.rightSlope = option(object, "rightSlope");
            s.percentStep = option(object, "percentStep");
            s.deviationDecimals = option(object, "deviationDecimals");
            s.scoreDecimals = option(object, "scoreDecimals");
        }
        // The deductions are read for both the standard curve and a custom one.
        s.aboveDeduction = option(object, "aboveDeduction");
        s.belowDeduction = option(object, "belowDeduction");
    }

    MethodProgram& p_;
    std::set<std::string> defined_;
    bool hasBase_ = false;
    bool hasScore_ = false;
};

}  // namespace

// The size is checked here as well, for text that did not come through readMethodText.
MethodProgram readMethodDocument(std::string_view text, const std::string& source) {
    if (text.size() > kMaxMethodDocumentBytes)
        throw MethodFileError(source + ": " + kDocument + ": " + methodDocumentSizeProblem(text.size()));
    json document;
    try {
        // Parse errors are reported with their place in the text rather than a key path.
        document = parseJsonText<json>(text);
    } catch (const JsonTextError& e) {
        throw MethodFileError(source + ": " + placeText(e.place()) + ": " + e.problem());
    }
    MethodProgram program;
    try {
        Object object(document, kDocument);
        program.id = object.text("id");
        // Only ASCII letters, digits, - and _ are allowed in an id; an empty id passes the loop
        // and is refused on the next check.
        for (char c : program.id)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'))
                throw Fault{"id", named(program.id) + "只能含字母、数字、- 和 _"};
        if (program.id.empty()) throw Fault{"id", "不能为空"};
        program.name = object.text("name");
        program.description = object.text("description", false);
        if (const json* lines = object.find("formula")) {
            if (!lines->is_array()) throw Fault{"formula", "应为文字行的列表"};
            for (const json& line : *lines) {
                if (!line.is_string()) throw Fault{"formula", "应为文字行的列表"};
                program.formula.push_back(line.get<std::string>());
            }
        }
        // An absent arithmetic key means decimal.
        const std::string arithmetic = object.contains("arithmetic") ? object.text("arithmetic") : "decimal";
        if (arithmetic != "decimal" && arithmetic != "binary") throw Fault{"arithmetic", "应为 decimal 或 binary"};
        program.decimalArithmetic = arithmetic == "decimal";
        Reader reader(program);
        if (const json* parameters = object.find("parameters")) reader.parameters(*parameters);
        // In decimal arithmetic, each shared option the method does not declare is added as a
        // parameter; this must happen before steps, since figure slots are numbered after the full
        // parameter list.
        if (program.decimalArithmetic) {
            for (const MethodOption& o : methodOptions())
                if (o.shared && program.parameterIndex(std::string(o.name)) < 0)
                    program.parameters.push_back(parameterOfOption(o));
        }
        // steps is required, and finish runs last so every top-level key read above counts as
        // used.
        reader.steps(object.member("steps"));
        object.finish("评标办法文件");
    } catch (const Fault& fault) {
        // Every key problem reaches the caller as one message: source, key path, problem.
        throw MethodFileError(source + ": " + fault.key + ": " + fault.problem);
    } catch (const json::exception&) {
        // The reader checks every type before it reads a value: reaching here is a fault of ours.
        throw MethodFileError(source + ": " + kDocument + ": 无法读取（读取程序出错）");
    }
    return program;
}

// The limit is shown in whole MB, rounded down by the shift: a limit of 3,145,728 bytes shows as
// 3.
std::string methodDocumentSizeProblem(std::uintmax_t bytes) {
    return "大小为 " + std::to_string(bytes) + " 字节，超过了评标办法文件的上限 " +
           std::to_string(kMaxMethodDocumentBytes >> 20) + " MB";
}

}  // namespace bidsim::evaluation
