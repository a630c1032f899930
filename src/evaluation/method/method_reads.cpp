/*
 * Works out which parameters a run of a method reads with given values, by walking the steps in
 * order the way the judging code runs them. An option whose slot is a parameter marks that
 * parameter as read. An option with no slot is listed as fixed, with the step's constant. An
 * option that the chosen word leaves unused records that word's setting. After the walk, a
 * parameter read anywhere loses its unread note, so a note survives only for parameters no step
 * reads.
 */
#include "evaluation/method/method_reads.h"

namespace bidsim::evaluation {

namespace {

// Walks the steps as Judge runs them: every option a step reads is either a
// parameter (marked read) or a value of the step's own (listed as fixed).
// Keep in step with judgement*.cpp.
class ReadWalker {
public:
    // Both per-parameter vectors are sized to the parameter count, so every index a step marks is
    // in range.
    ReadWalker(const MethodProgram& program, const MethodValues& values) : program_(program), values_(values) {
        reads_.parameters.assign(program.parameters.size(), 0);
        reads_.unreadUnder.assign(program.parameters.size(), {});
    }

    MethodReads walk() {
        for (step_ = 0; step_ < program_.steps.size(); ++step_) visit(program_.steps[step_]);
        // A parameter read by one step counts as read even if another step's word leaves it
        // unused, so its note is dropped.
        for (std::size_t i = 0; i < reads_.parameters.size(); ++i)
            if (reads_.parameters[i]) reads_.unreadUnder[i].clear();
        return std::move(reads_);
    }

private:
    bool isParameter(int slot) const { return slot >= 0 && static_cast<std::size_t>(slot) < program_.parameters.size(); }

    double valueOf(const ValueRef& ref) const {
        // A negative slot gives the step's own constant. Otherwise the slot indexes the parameter
        // values.
        return ref.slot < 0 ? ref.constant : values_.numbers[static_cast<std::size_t>(ref.slot)];
    }

    // A word as Judge::word reads it: -1 for anything but a small index.
    int wordOf(const ValueRef& ref) const {
        const double v = valueOf(ref);
        // Example: 2.0 gives word 2, while -1, NaN or 5000 give -1; NaN fails both comparisons.
        return v >= 0 && v < 1024 ? static_cast<int>(v) : -1;
    }

    std::string wordSetting(const char* option, const ValueRef& ref) const {
        const std::vector<std::string>* words = wordsOf(option);
        const int word = wordOf(ref);
        // An unknown option, or a word index outside its list, shows as "?", as in "floor=?".
        const std::string name = words && word >= 0 && static_cast<std::size_t>(word) < words->size() ? (*words)[static_cast<std::size_t>(word)] : "?";
        return std::string(option) + "=" + name;
    }

    void read(const ValueRef& ref, const char* option, ParameterKind kind = ParameterKind::Number) {
        // A slot at or past the parameter count is a figure, so it is neither marked nor listed as
        // fixed.
        if (isParameter(ref.slot)) reads_.parameters[static_cast<std::size_t>(ref.slot)] = 1;
        else if (ref.slot < 0) reads_.fixed.push_back({option, step_, kind, ref.constant});
    }

    // An option the step leaves unread under the word `setting`.
    void unread(const ValueRef& ref, const std::string& setting) {
        // Only the first setting that leaves a parameter unread is kept, so later steps do not
        // overwrite it.
        if (isParameter(ref.slot) && reads_.unreadUnder[static_cast<std::size_t>(ref.slot)].empty())
            reads_.unreadUnder[static_cast<std::size_t>(ref.slot)] = setting;
    }

    void readTable(int index) {
        if (isParameter(index)) reads_.parameters[static_cast<std::size_t>(index)] = 1;
    }

    void readExpression(const Expression& expression) {
        for (const ExpressionOp& op : expression)
            if (op.code == ExpressionOp::Load && isParameter(op.slot)) reads_.parameters[static_cast<std::size_t>(op.slot)] = 1;
    }

    void visit(const MethodStep& s) {
        switch (s.kind) {
        case StepKind::Validity: {
            read(s.limitRule, "limitRule", ParameterKind::Word);
            read(s.floor, "floor", ParameterKind::Word);
            // floorRatio is read only under the ratio floor. Under any other floor word it is
            // noted as unread with that setting, such as "floor=none".
            if (static_cast<FloorRule>(wordOf(s.floor)) == FloorRule::Ratio) read(s.floorRatio, "floorRatio");
            else unread(s.floorRatio, wordSetting("floor", s.floor));
            break;
        }
        case StepKind::Trim:
            switch (s.trim) {
            // The count table has no constant form, so it can only mark a parameter, never a fixed
            // option.
            case TrimRule::CountTable: readTable(s.table); break;
            case TrimRule::Percent:
                read(s.trimPercent, "trimPercent");
                read(s.minCount, "minCount");
                read(s.tieAtCut, "tieAtCut", ParameterKind::Word);
                break;
            case TrimRule::Window:
                readExpression(s.low);
                readExpression(s.high);
                break;
            case TrimRule::Series: read(s.seriesBelow, "t1"); break;
            }
            break;
        case StepKind::Statistic:
            // The standard rule reads only its base price rule and K, and skips whenEmpty and the
            // band.
            if (s.statistic == StatisticRule::StandardRule) {
                read(s.basePriceRule, "normRule");
                read(s.kFactor, "K");
                break;
            }
            readExpression(s.whenEmpty);
            if (s.statistic == StatisticRule::GroupMedian) {
                read(s.bandLow, "bandLow");
                read(s.bandHigh, "bandHigh");
            }
            break;
        case StepKind::Compose: readExpression(s.expression); break;
        case StepKind::Score: score(s); break;
        case StepKind::Award:
            // Under the standard award style nothing is read here; the standard score step reads
            // its award word as awardRule instead.
            if (s.awardStyle == AwardStyle::Ordered) read(s.award, "award", ParameterKind::Word);
            break;
        }
    }

    void score(const MethodStep& s) {
        if (s.scoreStyle == ScoreStyle::Standard) {
            // The deductions are checked by every standard run, also under the lowest-price award.
            read(s.award, "awardRule", ParameterKind::Word);
            read(s.belowDeduction, "belowDeduction");
            read(s.aboveDeduction, "aboveDeduction");
            return;
        }
        read(s.curve, "score", ParameterKind::Word);
        // A fixed curve word outside the enumeration casts to neither Curve nor Ratio, so it
        // scores as two slopes.
        const auto curve = static_cast<ScoreCurve>(wordOf(s.curve));
        const bool broken = curve == ScoreCurve::Curve;
        const bool ratio = curve == ScoreCurve::Ratio;
        const bool twoSlope = !broken && !ratio;  // any other word scores as two slopes
        const std::string setting = wordSetting("score", s.curve);
        const auto readIf = [&](bool used, const ValueRef& ref, const char* option,
                                ParameterKind kind = ParameterKind::Number) {
            if (used) read(ref, option, kind);
            else unread(ref, setting);
        };
        readIf(twoSlope || ratio, s.fullScore, "fullScore");
        readIf(twoSlope, s.aboveDeduction, "aboveDeduction");
        readIf(twoSlope, s.belowDeduction, "belowDeduction");
        readIf(twoSlope, s.maxAboveDeduction, "maxAboveDeduction");
        readIf(twoSlope, s.maxBelowDeduction, "maxBelowDeduction");
        if (broken) readTable(s.table);
        else if (isParameter(s.table)) unread(ValueRef{s.table, 0.0}, setting);
        readIf(broken, s.leftSlope, "leftSlope");
        readIf(broken, s.rightSlope, "rightSlope");
        // percentStep and deviationDecimals are unread only under the ratio curve, which works on
        // the price alone.
        readIf(!ratio, s.percentStep, "percentStep", ParameterKind::Word);
        readIf(!ratio, s.deviationDecimals, "deviationDecimals");
        // The clamps and the score rounding apply to every curve, so they are always read.
        read(s.minScore, "minScore");
        read(s.maxScore, "maxScore");
        read(s.scoreDecimals, "scoreDecimals");
    }

    const MethodProgram& program_;
    const MethodValues& values_;
    MethodReads reads_;
    std::size_t step_ = 0;
};

}  // namespace

MethodReads methodReads(const MethodProgram& program, const MethodValues& values) {
    return ReadWalker(program, values).walk();
}

// Returns the first fixed option of that name in step order, so a name fixed by several steps
// gives the earliest one.
const FixedOption* fixedOptionNamed(const MethodReads& reads, const std::string& name) {
    for (const FixedOption& option : reads.fixed)
        if (option.name == name) return &option;
    return nullptr;
}

}  // namespace bidsim::evaluation
