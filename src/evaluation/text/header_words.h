#pragma once

#include <array>
#include <span>
#include <string_view>

namespace bidsim::evaluation {

// A column name by which a price table names the firm or the price column.
// A word marked `wholeOnly` names the column only as the whole header: inside
// a longer one it says too little ("单位" is also in "计量单位").
struct HeaderWord {
    std::string_view text;
    bool wholeOnly = false;
};

// The names the import and paste both know, best first.
inline constexpr auto kFirmHeaderWords = std::to_array<HeaderWord>({
    {"投标人名称"}, {"投标单位名称"}, {"投标单位"}, {"投标人"}, {"投标人全称"}, {"单位名称"},
    {"公司名称"}, {"企业名称"}, {"投标企业"}, {"供应商"}, {"单位", true}, {"名称", true},
});
inline constexpr auto kPriceHeaderWords = std::to_array<HeaderWord>({
    {"投标报价"}, {"报价"}, {"投标总价"}, {"总价"}, {"投标总报价"}, {"投标价"}, {"投标价格"},
    {"投标金额"}, {"报价金额"}, {"投标总金额"}, {"价格", true}, {"金额"},
});

// Whether `name` (a header without blanks and unit) is one of the words.
bool isHeaderWord(std::string_view name, std::span<const HeaderWord> words);

// How well `name` names the column: 0 not at all, higher is better. A whole
// word beats any word inside, an earlier word a later one.
int headerWordScore(std::string_view name, std::span<const HeaderWord> words);

}  // namespace bidsim::evaluation
