/*
 * Checks conversions between UTF-8, code page 936 and UTF-16. It covers exact round trips, refusal
 * of malformed UTF-8, U+FFFD in place of bad input when decoding, and prefix lengths that never
 * split a character.
 */
#include <gtest/gtest.h>

#include "storage/storage_error.h"
#include "storage/text_encoding.h"

namespace bidsim::storage {
namespace {

TEST(TextEncoding, CodePage936RoundTrip) {
    struct Case {
        std::string utf8;
        std::string gbk;
    };
    for (const Case& c : {Case{"宋体", "\xCB\xCE\xCC\xE5"}, Case{"工程 A1", "\xB9\xA4\xB3\xCC A1"}, Case{"€", "\xA2\xE3"},
                          Case{"😀", "\x94\x39\xFC\x36"}, Case{"", ""}}) {
        EXPECT_EQ(utf8ToGbk(c.utf8), c.gbk) << c.utf8;
        EXPECT_EQ(gbkToUtf8(c.gbk), c.utf8) << c.utf8;
    }
}

TEST(TextEncoding, InvalidInputIsRefusedOrReplaced) {
    for (const std::string bad : {"\xFF", "a\xC0\x80", "\xED\xA0\x80", "\xE5\xAE"}) {
        // Both encoders refuse each malformed UTF-8 input by throwing instead of substituting.
        EXPECT_THROW(utf8ToGbk(bad), StorageError);
        EXPECT_THROW(utf8ToUtf16(bad), StorageError);
    }
    // Each byte that starts no valid sequence becomes U+FFFD; the rest is kept.
    EXPECT_EQ(gbkToUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(gbkToUtf8("\xCB\xCE\xCC"), "宋\xEF\xBF\xBD");
}

TEST(TextEncoding, Utf16PairsAndUnpairedSurrogates) {
    EXPECT_EQ(utf8ToUtf16("a宋😀"), u"a宋😀");
    EXPECT_EQ(utf16ToUtf8(u"a宋😀"), "a宋😀");
    const std::u16string unpaired{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)};
    // Each unpaired surrogate, high or low, becomes one U+FFFD, and the units around it are kept.
    EXPECT_EQ(utf16ToUtf8(unpaired), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    const std::u16string highAtEnd{char16_t(0xD83D)};
    EXPECT_EQ(utf16ToUtf8(highAtEnd), "\xEF\xBF\xBD");
}

TEST(TextEncoding, PrefixesEndOnCharacterBoundaries) {
    const std::string gbk = "ab\xCB\xCE\x94\x39\xFC\x36" "c";
    struct Case {
        std::size_t max;
        std::size_t length;
    };
    // By these cases the string's characters end after bytes 1, 2, 4, 8 and 9. A limit between two
    // ends falls back to the lower one: 7 gives 4, and 3 gives 2.
    for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{3, 2}, Case{4, 4}, Case{7, 4}, Case{8, 8}, Case{9, 9}, Case{99, 9}}) {
        EXPECT_EQ(gbkPrefixLength(gbk, c.max), c.length) << c.max;
    }
}

}  // namespace
}  // namespace bidsim::storage
