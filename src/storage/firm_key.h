#pragma once

#include <string>
#include <string_view>

namespace bidsim::storage {

// The form in which two spellings of one firm compare equal: full-width
// letters, digits and brackets as plain ones, every kind of blank removed,
// 【】〔〕[] as (), Latin letters in lower case. "ＸＸ建设（集团） 有限公司" and
// "XX建设(集团)有限公司" give one key. Texts are compared, never shown, in this form.
std::string firmKey(std::string_view name);

}  // namespace bidsim::storage
