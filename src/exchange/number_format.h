#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace bidsim::exchange {

// The text a spreadsheet program shows for a number stored in a cell with the
// given number format code (such as "General", "0.00", "#,##0.00", "0%",
// "yyyy/m/d", "[$¥-804]#,##0.00"). Numbers are first rounded to what the user
// sees, never to the binary noise of the stored value: 1234567.4999999998 in
// "General" is "1234567.5". Dates count days from 1899-12-30 (or from
// 1904-01-01 when `date1904`). Fractions, scientific and unusual formats fall
// back to the general form.
std::string shownNumberText(double value, std::string_view formatCode, bool date1904 = false);

// A number format parsed once, for the many cells that share it.
class NumberFormat {
public:
    explicit NumberFormat(std::string_view code = "General");
    ~NumberFormat();
    NumberFormat(NumberFormat&&) noexcept;
    NumberFormat& operator=(NumberFormat&&) noexcept;

    // As shownNumberText.
    std::string show(double value, bool date1904) const;
    // The same for a number stored as a plain decimal text ("1234567.5",
    // "-3"), without going through a double where the text itself can be
    // shown: that is most cells of a bid table, and much faster.
    std::string showStored(std::string_view stored, bool date1904) const;
    // Whether the format shows a number as something else than an amount: a
    // date or time, or a percentage.
    bool showsDateOrPercent() const;

private:
    struct Pattern;
    std::unique_ptr<Pattern> pattern_;
};

// What a date or time format shows of a serial number: its date, its time of
// day, or both; neither for a number format.
struct DateTimeParts {
    bool date = false;
    bool time = false;
};
DateTimeParts dateTimePartsOf(std::string_view formatCode);

// The format code of a built-in number format id of the .xlsx and .xls
// formats, as a Chinese-language Excel shows it; "General" for unknown ids.
std::string_view builtInNumberFormat(int id);

}  // namespace bidsim::exchange
