/*
 * Evaluates a postfix expression over the value slots with one small stack machine, once in
 * doubles and once in ExactNumber. A Constant or Load op pushes a value, and every other op
 * combines the top two entries into one. The result is whatever is left on top at the end. The
 * caller lends the stack, so repeated evaluations reuse its storage.
 */
#include "evaluation/method/figure_expression.h"

#include <algorithm>

namespace bidsim::evaluation {

double evaluateExpression(const Expression& expression, std::span<const double> slots, std::vector<double>& stack) {
    stack.clear();
    for (const ExpressionOp& op : expression) {
        if (op.code == ExpressionOp::Constant) {
            stack.push_back(op.constant);
            continue;
        }
        if (op.code == ExpressionOp::Load) {
            stack.push_back(slots[static_cast<std::size_t>(op.slot)]);
            continue;
        }
        // A binary op pops the right operand and overwrites the left one in place, so the stack
        // shrinks by one. For example, Load a, Load b, Subtract leaves a − b.
        const double right = stack.back();
        stack.pop_back();
        double& left = stack.back();
        switch (op.code) {
        case ExpressionOp::Add: left = left + right; break;
        case ExpressionOp::Subtract: left = left - right; break;
        case ExpressionOp::Multiply: left = left * right; break;
        case ExpressionOp::Divide: left = left / right; break;
        case ExpressionOp::Min: left = std::min(left, right); break;
        case ExpressionOp::Max: left = std::max(left, right); break;
        case ExpressionOp::Constant:
        case ExpressionOp::Load: break;
        }
    }
    return stack.back();
}

ExactNumber evaluateExactly(const Expression& expression, std::span<const ExactNumber> slots,
                            std::vector<ExactNumber>& stack) {
    stack.clear();
    for (const ExpressionOp& op : expression) {
        if (op.code == ExpressionOp::Constant) {
            // The constant enters as the decimal its double stands for, so a typed 0.1 becomes
            // exactly 1/10.
            stack.push_back(ExactNumber::ofDouble(op.constant));
            continue;
        }
        if (op.code == ExpressionOp::Load) {
            stack.push_back(slots[static_cast<std::size_t>(op.slot)]);
            continue;
        }
        const ExactNumber right = stack.back();
        stack.pop_back();
        ExactNumber& left = stack.back();
        switch (op.code) {
        case ExpressionOp::Add: left = left + right; break;
        case ExpressionOp::Subtract: left = left - right; break;
        case ExpressionOp::Multiply: left = left * right; break;
        // Dividing by zero, or doing arithmetic on an absent slot, throws ExactRangeError here
        // instead of giving an infinity.
        case ExpressionOp::Divide: left = left / right; break;
        case ExpressionOp::Min: left = min(left, right); break;
        case ExpressionOp::Max: left = max(left, right); break;
        case ExpressionOp::Constant:
        case ExpressionOp::Load: break;
        }
    }
    return stack.back();
}

}  // namespace bidsim::evaluation
