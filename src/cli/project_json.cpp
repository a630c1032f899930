/*
 * Reads a project document from JSON text, checks it against what a project can hold, and reports
 * the first problem as a FileError naming the source and a JSON path. parseProjectJson caps the
 * byte size and nesting depth, then parses with DocumentWalk as the callback. DocumentWalk checks
 * the top-level keys, turns each bid row into a BidRow through Reader::row as soon as the row
 * ends, and drops it from the tree. What remains is then read key by key with Reader.
 */
#include "cli/project_json.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "cli/cli_error.h"
#include "cli/color_text.h"
#include "cli/parameter_names.h"
#include "cli/project_texts.h"
#include "evaluation/text/json_text.h"
#include "storage/grid_stream.h"
#include "storage/project_file.h"
#include "storage/storage_error.h"
#include "storage/text_encoding.h"

namespace bidsim::cli {

namespace {

using Json = nlohmann::json;
using evaluation::quotedText;

// Place named in errors about the document as a whole rather than one key.
constexpr const char* kDocument = "（文档）";

// Values held at once while the document is read (rows are let go one by one):
// the texts, the method with a count table for every bid count, and a row.
constexpr std::size_t kMaxHeldValues = 500'000;

// The project texts that hold a choice or a number, with what a project can hold.
constexpr std::size_t kWarningRuleText = 7;    // CBoxCost
// These indexes are positions in kProjectTextNames, and checkText compares against them, so they
// must follow that array's order.
constexpr std::size_t kBaseRuleText = 9;       // CBoxNorm
constexpr std::size_t kScoreDecimalsText = 12; // SpinDecimal
constexpr std::size_t kBidDateText = 4;        // DateTimePicker1

// Turns parts of the parsed document into project values. Each failed check throws through fail
// with the offending path.
class Reader {
public:
    // Only a reference to source is kept, so that string must outlive the Reader.
    explicit Reader(const std::string& source) : source_(source) {}

    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw FileError(source_ + ": " + where + ": " + what);
    }

    // The JSON type must match exactly, so the number 1 is refused where a string is expected.
    void expect(const Json& value, Json::value_t type, const std::string& where, const char* typeName) const {
        if (value.type() != type) fail(where, std::string("应为") + typeName);
    }

    // A text's slot is its position in kProjectTextNames. Names not given stay empty optionals,
    // and an unknown name fails.
    std::array<std::optional<std::string>, 17> texts(const Json& value) const {
        expect(value, Json::value_t::object, "texts", "对象");
        std::array<std::optional<std::string>, 17> result;
        for (const auto& [name, text] : value.items()) {
            const auto known = std::find(kProjectTextNames.begin(), kProjectTextNames.end(), name);
            if (known == kProjectTextNames.end()) fail("texts." + name, "不是工程文字的名称");
            const auto index = static_cast<std::size_t>(known - kProjectTextNames.begin());
            expect(text, Json::value_t::string, "texts." + name, "文字");
            result[index] = text.get<std::string>();
            checkText(index, *result[index]);
        }
        return result;
    }

    // Empty as a window's field may be (it counts as 1); otherwise a number.
    std::string kFactor(const Json& value) const {
        // "0.95" passes and "abc" fails with its text quoted.
        expect(value, Json::value_t::string, "kFactor", "文字");
        const std::string text = value.get<std::string>();
        if (!text.empty() && !isKFactorNumber(text)) fail("kFactor", quotedText(text) + "不是数值");
        return text;
    }

    // The method by id with its values as texts (a number or a table may also
    // stand as itself).
    ProjectDocument::Method method(const Json& value) const {
        // Strings are kept as they are, and any other value is stored as its compact dump, so 0.97
        // becomes "0.97". Json here is nlohmann::json, whose objects yield keys in sorted order,
        // and that is the order of method.values.
        expect(value, Json::value_t::object, "method", "对象");
        ProjectDocument::Method method;
        for (const auto& [key, field] : value.items()) {
            if (key == "id") {
                expect(field, Json::value_t::string, "method.id", "文字");
                method.id = field.get<std::string>();
            } else if (key == "parameters") {
                expect(field, Json::value_t::object, "method.parameters", "对象");
                // The document nests no deeper than kMaxJsonDepth: dump() recurses no further.
                for (const auto& [name, setting] : field.items())
                    method.values.emplace_back(name, setting.is_string() ? setting.get<std::string>() : setting.dump());
            } else {
                fail("method." + key, "不是 method 的键");
            }
        }
        if (method.id.empty()) fail("method", "缺少“id”");
        return method;
    }

    evaluation::AwardRule award(const Json& value) const {
        expect(value, Json::value_t::string, "award", "文字");
        const auto rule = awardRuleNamed(value.get<std::string>());
        if (!rule) fail("award", "应为 \"highest\" 或 \"lowest\"，而不是" + quotedText(value.get<std::string>()));
        return *rule;
    }

    // Keys left out keep the BidRow defaults.
    BidRow row(const Json& value, const std::string& where) const {
        expect(value, Json::value_t::object, where, "对象");
        BidRow bid;
        for (const auto& [key, field] : value.items()) {
            const std::string at = where + "." + key;
            if (key == "cells") cells(field, at, bid);
            else if (key == "colors") colors(field, at, bid);
            else if (key == "strike") strike(field, at, bid);
            else fail(at, "不是行的键（cells、colors、strike）");
        }
        return bid;
    }

private:
    // A text a project cannot hold is refused here, where its field can be
    // named; opening a file keeps its own, forgiving rules for these fields.
    void checkText(std::size_t index, const std::string& text) const {
        // Rule texts must match one listed string exactly, so "05" or " 1" fail. Decimals must be
        // one digit from 0 to 6. For the date, parseShortDate's StorageError is replaced by a
        // message naming the field.
        const std::string where = "texts." + std::string(kProjectTextNames[index]);
        if (index == kWarningRuleText || index == kBaseRuleText) {
            static const std::set<std::string> kRules = {"-1", "0", "1", "2", "3", "4", "5"};
            if (!kRules.contains(text))
                fail(where, quotedText(text) + "不是计算方法的序号（0 到 5，-1 为未选）");
        } else if (index == kScoreDecimalsText) {
            if (text.size() != 1 || text[0] < '0' || text[0] > '6')
                fail(where, quotedText(text) + "不是得分保留的小数位数（0 到 6）");
        } else if (index == kBidDateText) {
            try {
                storage::parseShortDate(text);
            } catch (const storage::StorageError&) {
                fail(where, quotedText(text) + "不是日期（年/月/日，如 2007/4/20）");
            }
        }
    }

    // A list shorter than the row's fixed size leaves the remaining entries at their defaults.
    void checkLength(const Json& list, const std::string& where, std::size_t most) const {
        expect(list, Json::value_t::array, where, "列表");
        if (list.size() > most) fail(where, "最多 " + std::to_string(most) + " 项");
    }

    void cells(const Json& list, const std::string& where, BidRow& bid) const {
        checkLength(list, where, bid.cells.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            expect(list[i], Json::value_t::string, at, "文字");
            bid.cells[i] = list[i].get<std::string>();
            // A UTF-8 text never has fewer bytes than UTF-16 units, so the conversion is needed
            // only when the bytes exceed the limit. For example, ten three-byte characters are 30
            // bytes but 10 units.
            if (bid.cells[i].size() > static_cast<std::size_t>(storage::kMaxCellTextUnits)) {
                const std::size_t units = storage::utf8ToUtf16(bid.cells[i]).size();
                if (units > static_cast<std::size_t>(storage::kMaxCellTextUnits))
                    fail(at, "文字有 " + std::to_string(units) + " 个字符，一个单元格最多只能保存 " +
                                 std::to_string(storage::kMaxCellTextUnits) + " 个字符");
            }
        }
    }

    void colors(const Json& list, const std::string& where, BidRow& bid) const {
        checkLength(list, where, bid.colors.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            if (list[i].is_null()) continue;
            expect(list[i], Json::value_t::string, at, "颜色文字或 null");
            const auto color = parseColorText(list[i].get<std::string>());
            if (!color) fail(at, quotedText(list[i].get<std::string>()) + "不是颜色（#RRGGBB、system:N、none 或 null）");
            bid.colors[i] = *color;
        }
    }

    void strike(const Json& list, const std::string& where, BidRow& bid) const {
        checkLength(list, where, bid.strike.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            expect(list[i], Json::value_t::boolean, where + "[" + std::to_string(i) + "]", "true 或 false");
            bid.strike[i] = list[i].get<bool>();
        }
    }

    const std::string& source_;
};

// Follows the parser through the document: each bid row is read as soon as it
// is complete and then let go, so that the rows never stand as JSON values all
// at once, and a row beyond what a project holds is refused before it is read.
// The "run" object of show's output is passed over without being kept.
class DocumentWalk {
public:
    DocumentWalk(const Reader& reader, ProjectDocument& document) : reader_(reader), document_(document) {}

    // Called by the parser for each event. Returning false drops the value just read from the
    // tree; for a key, it drops that key and its value.
    bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
        using Event = Json::parse_event_t;
        const bool opens = event == Event::object_start || event == Event::array_start || event == Event::value;
        if (depth == 0) {
            // A top-level array is refused at once. A scalar top level passes here and then fails
            // the object check after parsing.
            if (event == Event::array_start) reader_.fail(kDocument, "应为 JSON 对象");
            return true;
        }
        // Keys at depth 1 are the document's own. Returning false for "run" makes the parser
        // discard its whole value, so nothing under it is counted or checked.
        if (depth == 1 && event == Event::key) {
            key_ = parsed.get<std::string>();
            static const std::set<std::string> kKeys = {"texts", "kFactor", "award", "method", "rows", "run"};
            if (!kKeys.contains(key_)) reader_.fail(key_, "不是工程文档的键");
            if (!keys_.insert(key_).second) reader_.fail(key_, "出现了两次");
            return key_ != "run";
        }
        if (key_ == "run") return true;  // under a key that is not kept
        // Only the rows value's own array at depth 1 sets inRows_. A "rows" given as an object
        // stays in the tree and fails the check after parsing.
        if (key_ == "rows" && depth == 1) {
            if (event == Event::array_start) inRows_ = true;
            if (event == Event::array_end) inRows_ = false;
        }
        const bool row = inRows_ && depth == 2;
        // A row is refused as it opens, before its values are read: with 65,535 rows stored, the
        // next one fails. The held count is noted so the row's values can be given back when it
        // ends.
        if (row && opens) {
            if (document_.rows.size() == kMaxBidRows)
                reader_.fail("rows", "超过了 " + std::to_string(kMaxBidRows) + " 行（一个工程最多保存 " +
                                         std::to_string(kMaxBidRows) + " 家投标单位）");
            heldBeforeRow_ = held_;
        }
        // Each object, array or scalar counts once against the cap; keys are not counted.
        if (opens && ++held_ > kMaxHeldValues)
            reader_.fail(key_, "内容过多（超过 " + std::to_string(kMaxHeldValues) + " 个值）");
        // Depth 2 matches only the row's own end, not its nested lists; a scalar row ends in its
        // value event and fails in Reader::row. For {"cells":["a","b"]}, held_ rises by 4 and
        // drops back by 4.
        if (row && (event == Event::object_end || event == Event::array_end || event == Event::value)) {
            document_.rows.push_back(reader_.row(parsed, "rows[" + std::to_string(document_.rows.size()) + "]"));
            held_ = heldBeforeRow_;
            return false;
        }
        return true;
    }

private:
    const Reader& reader_;
    ProjectDocument& document_;
    std::string key_;
    std::set<std::string> keys_;
    bool inRows_ = false;
    std::size_t held_ = 0;
    std::size_t heldBeforeRow_ = 0;
};

}  // namespace

// The size is checked before any parsing, and the message shows the limit in MB.
ProjectDocument parseProjectJson(std::string_view json, const std::string& source) {
    const Reader reader(source);
    if (json.size() > kMaxProjectJsonBytes)
        reader.fail(kDocument, "大小为 " + std::to_string(json.size()) + " 字节，超过了上限 " +
                                   std::to_string(kMaxProjectJsonBytes >> 20) + " MB");
    ProjectDocument document;
    Json root;
    try {
        // The depth is checked before the parser runs, so neither parsing nor the dump() of method
        // values recurses past the allowed depth.
        evaluation::checkJsonDepth(json);
        DocumentWalk walk(reader, document);
        // A FileError thrown from the walk is not caught below and reaches the caller unchanged.
        root = Json::parse(json, std::ref(walk));
    } catch (const evaluation::JsonTextError& e) {
        reader.fail(evaluation::placeText(e.place()), e.problem());
    } catch (const Json::parse_error& e) {
        const evaluation::JsonTextError error = evaluation::jsonTextError(json, e);
        reader.fail(evaluation::placeText(error.place()), error.problem());
    } catch (const Json::out_of_range& e) {
        const evaluation::JsonTextError error = evaluation::jsonTextError(json, e);
        reader.fail(evaluation::placeText(error.place()), error.problem());
    }
    reader.expect(root, Json::value_t::object, kDocument, "JSON 对象");
    // Rows are already stored and "run" was discarded, so for rows only the shape is checked here.
    for (const auto& [key, value] : root.items()) {
        if (key == "texts") document.texts = reader.texts(value);
        else if (key == "kFactor") document.kFactor = reader.kFactor(value);
        else if (key == "award") document.awardRule = reader.award(value);
        else if (key == "method") document.method = reader.method(value);
        else if (key == "rows") reader.expect(value, Json::value_t::array, "rows", "列表");
    }
    return document;
}

}  // namespace bidsim::cli
