/*
 * Turns the evaluation layer's caption for a parameter's word into a QString, decoding exactly its
 * bytes as UTF-8.
 */
#include "project/method_words.h"

#include "evaluation/method/method_options.h"

namespace bidsim::project {

QString methodWordCaption(const std::string& parameter, const std::string& word) {
    const std::string_view caption = evaluation::optionWordCaption(parameter, word);
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

}  // namespace bidsim::project
