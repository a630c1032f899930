#pragma once

#include <string>
#include <string_view>

namespace bidsim::evaluation {

// What a column header says about the amounts under it.
enum class AmountUnit {
    Unsaid,           // no unit, or none of money ("(含税)", "(天)"): read as yuan
    Yuan,             // 元, 人民币, 小写
    TenThousandYuan,  // 万元 (also 万): each amount is to be multiplied by 10,000
    ThousandYuan,     // 千元: each amount is to be multiplied by 1,000
    NotAnAmount,      // a rate (率, %), an amount in words (大写) or in another currency
};

struct ColumnHeader {
    std::string name;      // the header without blanks and without its bracketed unit
    std::string unitText;  // what its last brackets (or the part after "/") say
    AmountUnit unit = AmountUnit::Unsaid;
};

// Reads a header such as "投标报价（万元）", "报 价【万元】", "报价下浮率(%)" or
// "投标报价（大写）": blanks are left out, full-width and square brackets count
// as plain ones, and the text in the last brackets is the unit. A name that
// speaks of a rate (率, %, 折扣, 系数) or of words (大写) is no amount whatever
// its brackets say; a rate stated inside a unit of money ("含9%增值税，元") is
// about the tax, and the column is an amount.
ColumnHeader readColumnHeader(std::string_view header);

// The unit a line around a table states for its amounts, as "金额单位：万元",
// "（金额单位：人民币万元）" or "注：以上投标报价单位均为万元。" do: Yuan,
// TenThousandYuan or ThousandYuan; Unsaid when the line states none.
AmountUnit statedUnit(std::string_view line);

// How many places the decimal point of an amount in `unit` moves to give 元:
// 4 for 万元, 3 for 千元, else 0.
int yuanPlaces(AmountUnit unit);

// The plain number text `price` (as normalizePriceText gives it) with its
// decimal point moved `places` to the right, exactly: "1234.5679" moved 4 is
// "12345679". Trailing zeros of the fraction go; an exponent is taken in.
std::string shiftDecimalPoint(std::string_view price, int places);

}  // namespace bidsim::evaluation
