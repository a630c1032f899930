/*
 * Tests TextPool, which keeps short texts inside the TextRef itself and longer ones in its own
 * storage, together with the grid texts built on it. The checks cover exact round trips on each
 * side of the size limits, a text longer than 2^24 bytes, and views staying in place while other
 * texts come and go. They also cover released room being reused, copies owning separate texts, and
 * a random run in which the grid must read the same as a plain table of strings after every step.
 */
#include "grid/text_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "grid/grid.h"

using namespace bidsim::grid;

namespace {

// The bytes cycle through 23 characters starting at first, so textOf(3) is "abc"; texts of
// different sizes or first characters differ, and a mix-up between them shows.
std::string textOf(std::size_t size, char first = 'a') {
    std::string text(size, first);
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(first + i % 23);
    return text;
}

}  // namespace

TEST(TextPool, KeepsTextsOfEverySizeExactly) {
    // Sizes sit on each side of kInlineBytes and kLargeText. The text with embedded NUL bytes
    // checks that lengths are stored rather than found from a terminator.
    const std::vector<std::string> texts{"",
                                         "1",
                                         textOf(TextRef::kInlineBytes),
                                         textOf(TextRef::kInlineBytes + 1),
                                         "投标单位00001",
                                         std::string("a\0b\0c\0d\0", 8),
                                         textOf(TextPool::kLargeText),
                                         textOf(TextPool::kLargeText + 1),
                                         textOf(70000)};
    TextPool pool;
    std::vector<TextRef> refs;
    for (const std::string& text : texts) refs.push_back(pool.store(text));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].size());
        EXPECT_EQ(pool.view(refs[i]), texts[i]);
        // A text is inline exactly when it fits within kInlineBytes, including the empty text.
        EXPECT_EQ(refs[i].isInline(), texts[i].size() <= TextRef::kInlineBytes);
        EXPECT_EQ(refs[i].empty(), texts[i].empty());
    }
    // A default TextRef is empty and views as an empty string.
    EXPECT_TRUE(TextRef().empty());
    EXPECT_EQ(pool.view(TextRef()), "");
}

TEST(TextPool, ATextLongerThanTheLengthFieldKeepsItsLength) {
    const std::string text = textOf((std::size_t{1} << 24) + 3);
    TextPool pool;
    const TextRef ref = pool.store(text);
    EXPECT_EQ(pool.view(ref), text);
    pool.release(ref);
}

TEST(TextPool, AViewStaysWhereItIsWhileOtherTextsComeAndGo) {
    TextPool pool;
    const TextRef kept = pool.store("第一个单位的名称");
    // The view is taken before 20000 stores, the release of every even-indexed text and 5000
    // stores of about 2000 bytes. Its data pointer must not move, so a stored text is never moved
    // while others change.
    const std::string_view view = pool.view(kept);
    std::vector<TextRef> others;
    for (int i = 0; i < 20000; ++i) others.push_back(pool.store(textOf(8 + i % 300, static_cast<char>('A' + i % 7))));
    for (std::size_t i = 0; i < others.size(); i += 2) pool.release(others[i]);
    for (int i = 0; i < 5000; ++i) others.push_back(pool.store(textOf(2000 + i % 5)));
    EXPECT_EQ(view.data(), pool.view(kept).data());
    EXPECT_EQ(view, "第一个单位的名称");
    // The odd-indexed texts were never released, so each must still read exactly as stored.
    for (std::size_t i = 1; i < 20000; i += 2) ASSERT_EQ(pool.view(others[i]), textOf(8 + i % 300, static_cast<char>('A' + i % 7)));
}

TEST(TextPool, TextsWrittenAgainAndAgainReuseTheirRoom) {
    TextPool pool;
    std::vector<TextRef> cells;
    for (int i = 0; i < 10000; ++i) cells.push_back(pool.store(textOf(9 + i % 40)));
    // Large texts are stored and released before the baseline is taken, so the room for large
    // blocks is already counted in it.
    for (int i = 0; i < 200; ++i) pool.release(pool.store(textOf(5000)));  // large blocks come and go
    const std::size_t afterFirstRound = pool.memoryBytes();
    // Thirty rounds replace all 10000 texts with sizes that shift each round. Each new text is
    // stored before the old one is released, so both are held at once; memory may grow by at most
    // 70000 bytes.
    for (int round = 0; round < 30; ++round) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const TextRef old = cells[i];
            cells[i] = pool.store(textOf(9 + (i + static_cast<std::size_t>(round)) % 40, 'k'));
            pool.release(old);
        }
        const TextRef large = pool.store(textOf(5000));
        pool.release(large);
    }
    // One chunk of slack for texts cut while their old slots were still held.
    EXPECT_LE(pool.memoryBytes(), afterFirstRound + 70000);
    // In the last round, 29, cell 17 got textOf(9 + 46 % 40) = textOf(15) starting at 'k'.
    EXPECT_EQ(pool.view(cells[17]), textOf(9 + (17 + 29) % 40, 'k'));
}

TEST(TextPool, ACopyHasTextsOfItsOwn) {
    TextPool pool;
    const TextRef shortText = pool.store("12345678.50");
    const TextRef longText = pool.store(textOf(3000));
    TextPool copy = pool;
    EXPECT_EQ(copy.view(shortText), "12345678.50");
    EXPECT_EQ(copy.view(longText), textOf(3000));
    // Different data pointers show the copy holds its own bytes even for a short text.
    EXPECT_NE(copy.view(shortText).data(), pool.view(shortText).data());
    copy.release(shortText);
    copy.release(longText);
    // The copy's released room is reused here; the original's texts must stay untouched.
    const TextRef reused = copy.store("87654321.50");
    EXPECT_EQ(copy.view(reused), "87654321.50");
    EXPECT_EQ(pool.view(shortText), "12345678.50");
    EXPECT_EQ(pool.view(longText), textOf(3000));
    copy = pool;  // assignment replaces the copy's texts
    EXPECT_EQ(copy.view(longText), textOf(3000));
}

// The grid keeps texts in place or in its pool; a grid of plain strings,
// moved the same way, must read the same after every kind of change.
TEST(GridTexts, FollowEveryRowAndColumnChangeAsPlainStringsWould) {
    // The fixed seed makes each run take the same steps, so a failing step can be repeated.
    std::mt19937 random(11);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto randomText = [&] {
        const int kind = pick(0, 9);
        // One text in ten is empty, three are 1..7 bytes, five are 8..60 bytes and one is
        // 1000..3000 bytes, so every storage size gets used.
        const std::size_t size = kind == 0 ? 0 : kind < 4 ? pick(1, 7) : kind < 9 ? pick(8, 60) : pick(1000, 3000);
        return textOf(size, static_cast<char>('a' + pick(0, 20)));
    };
    Grid grid(4, 6, 1, 1);
    std::vector<std::vector<std::string>> plain(6, std::vector<std::string>(4));
    for (int step = 0; step < 3000; ++step) {
        const int rows = grid.rowCount();
        switch (pick(0, 9)) {
        case 0: {
            // at may equal the row count, which appends at the end; a count of 0 inserts nothing.
            const int at = pick(0, rows);
            const int count = pick(0, 3);
            grid.insertRows(at, count);
            plain.insert(plain.begin() + at, static_cast<std::size_t>(count), std::vector<std::string>(grid.colCount()));
            break;
        }
        case 1:
            if (rows > 2) {
                const int first = pick(0, rows - 1);
                const int count = pick(1, 3);
                grid.deleteRows(first, count);
                // The deletion may run past the last row; std::min cuts the plain table at the
                // same point the grid cuts itself.
                plain.erase(plain.begin() + first, plain.begin() + std::min(rows, first + count));
            }
            break;
        case 2: {
            std::vector<int> order(static_cast<std::size_t>(rows));
            for (int i = 0; i < rows; ++i) order[static_cast<std::size_t>(i)] = i;
            std::shuffle(order.begin(), order.end(), random);
            // The shuffled order is a full permutation of rows starting at row 0.
            grid.reorderRows(0, order);
            std::vector<std::vector<std::string>> moved;
            for (int source : order) moved.push_back(plain[static_cast<std::size_t>(source)]);
            plain = moved;
            break;
        }
        case 3: {
            const int count = pick(1, 6);
            grid.setColCount(count);
            for (auto& row : plain) row.resize(static_cast<std::size_t>(count));
            break;
        }
        case 4: {
            const int count = pick(0, 12);
            grid.setRowCount(count);
            plain.resize(static_cast<std::size_t>(count), std::vector<std::string>(grid.colCount()));
            break;
        }
        case 5: {
            // The copy is destroyed at the end of this case, and later steps keep using the
            // original, so destroying a copy must leave the original's texts intact.
            const Grid copy = grid;  // the copy reads the same, and the original goes on after it is gone
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < grid.colCount(); ++c) ASSERT_EQ(copy.text(c, r), grid.text(c, r));
            break;
        }
        case 6:
            if (pick(0, 20) == 0) {
                // Reset is picked only about once in 21 visits; it empties every cell but keeps
                // the counts, as the plain table does here.
                grid.reset();
                for (auto& row : plain) std::fill(row.begin(), row.end(), std::string());
            }
            break;
        default:
            if (rows > 0) {
                const int r = pick(0, rows - 1);
                const int c = pick(0, grid.colCount() - 1);
                // Sometimes a cell is given another cell's text, read from the grid itself.
                const std::string text = pick(0, 3) == 0 ? std::string(grid.text(pick(0, grid.colCount() - 1), r)) : randomText();
                if (pick(0, 1) == 0)
                    grid.setText(c, r, text);
                else
                    grid.setCell(c, r, CellView{text, kColorWindowText, 0, 0});
                plain[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = text;
            }
        }
        // After every step the whole grid is compared, so a wrong text shows at the step that
        // caused it.
        ASSERT_EQ(grid.rowCount(), static_cast<int>(plain.size()));
        for (int r = 0; r < grid.rowCount(); ++r)
            for (int c = 0; c < grid.colCount(); ++c)
                ASSERT_EQ(grid.text(c, r), plain[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) << "step " << step;
    }
}

TEST(GridTexts, ACellTakesItsOwnTextBackFromAView) {
    Grid grid(3, 3, 0, 0);
    grid.setText(1, 1, "一个足够长的单位名称");
    // The argument is a view into the very text being replaced, so setText must read it before
    // giving up the old text. Dropping the first three bytes removes one UTF-8 character.
    grid.setText(1, 1, grid.text(1, 1).substr(3));  // the view points at the text being replaced
    EXPECT_EQ(grid.text(1, 1), "个足够长的单位名称");
}
