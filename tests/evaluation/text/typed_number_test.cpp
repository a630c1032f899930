// The one reader of numbers typed or pasted into parameter fields.
#include <gtest/gtest.h>

#include "evaluation/text/price_text.h"
#include "evaluation/text/typed_number.h"

using namespace bidsim::evaluation;

namespace {

// One input per case; a null read marks an input that readTypedDecimal must refuse.
struct TypedCase {
    const char* typed;
    const char* read;  // nullptr: refused
};

// Lets gtest name a failing parameter by its typed text rather than by the raw struct bytes.
void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.typed; }

class TypedDecimal : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedDecimal, ReadsExactlyOrRefuses) {
    const TypedCase& c = GetParam();
    const std::optional<std::string> read = readTypedDecimal(c.typed);
    if (c.read == nullptr) {
        // gtest streams the message only when the expectation fails, that is when read holds a
        // value, so *read prints the text that was wrongly accepted.
        EXPECT_FALSE(read.has_value()) << *read;
    } else {
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, c.read);
    }
}

// Ideographic and fullwidth points, digits and signs fold to ASCII, and whole comma groups of
// three are dropped. A decimal comma, an exponent, a unit, an inner blank and malformed or
// overlong UTF-8 are all refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedDecimal,
    ::testing::Values(TypedCase{"0.95", "0.95"}, TypedCase{"0。95", "0.95"}, TypedCase{"0．95", "0.95"},
                      TypedCase{"０．９５", "0.95"}, TypedCase{"1000。5", "1000.5"}, TypedCase{".95", ".95"},
                      TypedCase{"1.", "1."}, TypedCase{"  0.7\u3000", "0.7"}, TypedCase{"-10", "-10"},
                      TypedCase{"－10", "-10"}, TypedCase{"+3", "3"}, TypedCase{"12,000,000.00", "12000000.00"},
                      TypedCase{"１２，０００", "12000"}, TypedCase{"1,5", nullptr}, TypedCase{"12,34", nullptr},
                      TypedCase{",123", nullptr}, TypedCase{"1234,567", nullptr}, TypedCase{"0.9.5", nullptr},
                      TypedCase{"12万", nullptr}, TypedCase{"1e5", nullptr}, TypedCase{".", nullptr},
                      TypedCase{"", nullptr}, TypedCase{"0 95", nullptr}, TypedCase{"\xff\x30", nullptr},
                      // An overlong form of "." and of "5" is no UTF-8, not "1.5".
                      TypedCase{"1\xC0\xAE" "5", nullptr}, TypedCase{"1.\xC0\xB5", nullptr},
                      TypedCase{"1\xED\xA0\x80", nullptr}));

// Each fullwidth or ideographic digit or mark becomes its ASCII counterpart, and everything else
// is kept, unit words included. Text that is not UTF-8 comes back unchanged.
TEST(PlainNumberText, FoldsOneCodePointForOneAndLeavesTheRest) {
    EXPECT_EQ(plainNumberText("０．９５，１；２：３"), "0.95,1;2:3");
    EXPECT_EQ(plainNumberText("0。95\u3000万元"), "0.95 万元");
    EXPECT_EQ(plainNumberText("\xff\xfe" "１"), "\xff\xfe" "１");  // a text that is no UTF-8 stays whole
}

// Prices read the input method's point as the parameter fields do.
TEST(PlainNumberText, PricesShareTheFold) {
    // normalizePriceText applies the same fold, so 。 reads as a decimal point here too.
    EXPECT_EQ(normalizePriceText("1234567。50"), "1234567.50");
    EXPECT_EQ(normalizePriceText("￥１，２３４．５"), "1234.5");
}

}  // namespace
