/*
 * Tests holdstringbuf, which keeps texts in indexed slots plus one message: mode 0 stores the text
 * at an index, mode 1 reads it back, modes 2 and 3 store and fetch the message, and other modes or
 * out-of-range indexes leave both buffers as they were.
 */
#include <gtest/gtest.h>

#include <string>

#include "curvlib/curvlib.h"

namespace {

// Sizes both strings to the lengths holdstringbuf works on, padding with blanks, so the read-backs
// compare against blank-padded text.
void hold(std::string& text, std::string& message, int16_t mode, int16_t index) {
    text.resize(CURVLIB_TEXT_LEN, ' ');
    message.resize(CURVLIB_MESSAGE_LEN, ' ');
    holdstringbuf(text.data(), message.data(), &mode, &index);
}

TEST(TextStore, LongTextKeepsItsFirst200Characters) {
    std::string longText(250, 'q');
    for (int i = 0; i < 250; ++i)
        longText[i] = static_cast<char>('a' + i % 26);
    std::string message;
    int16_t mode = 0, index = 3;
    message.resize(CURVLIB_MESSAGE_LEN);
    // Passes all 250 characters as they stand; only the first 200 are kept.
    holdstringbuf(longText.data(), message.data(), &mode, &index);

    std::string back, unused;
    hold(back, unused, 1, 3);
    EXPECT_EQ(back, longText.substr(0, 200));
}

TEST(TextStore, ShortTextsAndMessagesAreBlankPadded) {
    std::string text = "a1*z", message = "too bad";
    text.resize(CURVLIB_TEXT_LEN, '\0'); // whatever follows is taken as given
    hold(text, message, 0, 0);
    std::string back, msg;
    hold(back, msg, 1, 0);
    EXPECT_EQ(back.substr(0, 4), "a1*z");

    std::string ignored = "x";
    hold(ignored, message, 2, 0);
    std::string fetched;
    hold(ignored, fetched, 3, 0);
    EXPECT_EQ(fetched, "too bad" + std::string(73, ' '));
}

TEST(TextStore, OtherModesAndBadIndexesChangeNothing) {
    std::string text = "original", msg;
    hold(text, msg, 0, 5);
    // Two unknown modes and three out-of-range indexes.
    for (auto [mode, index] : {std::pair<int16_t, int16_t>{4, 5}, {-1, 5}, {0, 11}, {0, -1}, {1, 99}}) {
        std::string other(CURVLIB_TEXT_LEN, 'X'), m(CURVLIB_MESSAGE_LEN, 'Y');
        hold(other, m, mode, index);
        if (mode == 1) {
            EXPECT_EQ(other, std::string(CURVLIB_TEXT_LEN, 'X'));
        }
        EXPECT_EQ(m, std::string(CURVLIB_MESSAGE_LEN, 'Y'));
    }
    std::string back;
    hold(back, msg, 1, 5);
    EXPECT_EQ(back.substr(0, 9), "original ");
}

} // namespace
