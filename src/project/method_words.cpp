#include "project/method_words.h"

#include <map>
#include <utility>

namespace bidsim::project {

QString methodWordCaption(const std::string& parameter, const std::string& word) {
    static const std::map<std::pair<std::string, std::string>, const char*> kCaptions = {
        {{"limitRule", "above"}, "高于限价无效"},
        {{"limitRule", "atOrAbove"}, "达到或高于限价无效"},
        {{"floor", "none"}, "不设低价下限"},
        {{"floor", "ratio"}, "低于限价的比例无效"},
        {{"floor", "warning"}, "低于成本警戒值无效"},
        {{"tieAtCut", "keep"}, "同价者保留"},
        {{"tieAtCut", "drop"}, "同价者一并去掉"},
        {{"score", "two-slope"}, "高低两侧按比例扣分"},
        {{"score", "curve"}, "按得分折点"},
        {{"score", "ratio"}, "按基准价与报价之比"},
        {{"percentStep", "linear"}, "不取整"},
        {{"percentStep", "ceil"}, "向上取整"},
        {{"percentStep", "floor"}, "向下取整"},
        {{"award", "score"}, "得分高者优先"},
        {{"award", "lowest"}, "报价低者优先"},
        {{"award", "closest"}, "最接近基准价者优先"},
        {{"awardRule", "highest-score"}, "商务标得分最高者中标"},
        {{"awardRule", "lowest-price"}, "有效标中最低价者中标"},
    };
    const auto it = kCaptions.find({parameter, word});
    return it == kCaptions.end() ? QString::fromStdString(word) : QString::fromUtf8(it->second);
}

}  // namespace bidsim::project
