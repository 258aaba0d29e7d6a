// The texts the programs print other than their results, from the one
// header the programs, the tests and the C floors all read, checked by the
// forms they must have rather than against a second copy: the lines of each
// usage text with their leading, inner and trailing spaces, and each
// message one line naming its program, the limit message naming maxElem.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bow_shape.h"
#include "program_texts.h"

namespace {

// The lines of text, each without its newline; a last line with no newline
// is kept as "unterminated: ...", which no expectation matches.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    size_t end;
    while ((end = text.find('\n', start)) != std::string::npos) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start != text.size()) {
        lines.push_back("unterminated: " + text.substr(start));
    }
    return lines;
}

// Where a run of two or more spaces stands between two words of a line:
// the index of the word each run follows, counting from 0.
std::vector<int> wideGaps(const std::string& line)
{
    std::vector<int> gaps;
    const size_t first = line.find_first_not_of(' ');
    const size_t last = line.find_last_not_of(' ');
    int word = 0;
    for (size_t i = first; i != std::string::npos && i < last; ++i) {
        if (line[i] != ' ' && line[i + 1] == ' ') {
            const size_t next = line.find_first_not_of(' ', i + 1);
            if (next - (i + 1) >= 2) {
                gaps.push_back(word);
            }
            ++word;
        }
    }
    return gaps;
}

// One usage line's form: its leading spaces, its trailing spaces, and the
// words after which two or more spaces stand (word 0 is the first).
struct LineForm {
    int leading;
    int trailing;
    std::vector<int> wideGaps;
};

struct UsageCase {
    const char* program;
    const char* text;
    std::vector<LineForm> lines;
};

void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << c.program;
}

class UsageText : public testing::TestWithParam<UsageCase> {};

// Every line: printable ASCII, its leading and trailing spaces, and wide
// gaps only where they belong; a line of spaces alone is its leading
// spaces. The first two lines start with the program's name after one
// space; after it, one space on line 1 and two on line 2.
TEST_P(UsageText, HasItsLinesAndSpaces)
{
    const UsageCase& c = GetParam();
    const std::string text = c.text;
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_EQ(lines.size(), c.lines.size()) << text;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const LineForm& form = c.lines[i];
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": \"" + line + "\"");
        for (const char ch : line) {
            EXPECT_TRUE(ch >= ' ' && ch <= '~') << "a character other than printable ASCII: " << int(ch);
        }
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) {
            EXPECT_EQ(line.size(), static_cast<size_t>(form.leading));
            EXPECT_EQ(form.trailing, 0);
            continue;
        }
        EXPECT_EQ(first, static_cast<size_t>(form.leading));
        EXPECT_EQ(line.size() - 1 - line.find_last_not_of(' '), static_cast<size_t>(form.trailing));
        EXPECT_EQ(wideGaps(line), form.wideGaps);
    }
    const std::string name = std::string(" ") + c.program + " ";
    ASSERT_GT(lines[0].size(), name.size());
    ASSERT_GT(lines[1].size(), name.size() + 1);
    EXPECT_EQ(lines[0].substr(0, name.size()), name);
    EXPECT_NE(lines[0][name.size()], ' ');
    EXPECT_EQ(lines[1].substr(0, name.size() + 1), name + " ");
    EXPECT_NE(lines[1][name.size() + 1], ' ');
}

// The forms of the usage texts, line by line, as their users' tools expect
// them: flatsag's fourteen lines, with one trailing space on lines 3, 9, 12
// and 14 and seven on line 11, two spaces after the name on line 2 and
// after the full stop on line 13; hangsag's eight, with one trailing space
// on lines 3 and 8 and two spaces after the name on line 2.
INSTANTIATE_TEST_SUITE_P(
    Programs, UsageText,
    testing::Values(UsageCase{"flatsag",
                              FLATSAG_USAGE,
                              {{1, 0, {}},
                               {1, 0, {0}},
                               {3, 1, {}},
                               {8, 0, {}},
                               {11, 0, {}},
                               {11, 0, {}},
                               {11, 0, {}},
                               {9, 0, {}},
                               {10, 1, {}},
                               {10, 0, {}},
                               {3, 7, {}},
                               {10, 1, {}},
                               {10, 0, {3}},
                               {10, 1, {}}}},
                    UsageCase{"hangsag",
                              HANGSAG_USAGE,
                              {{1, 0, {}},
                               {1, 0, {0}},
                               {3, 1, {}},
                               {8, 0, {}},
                               {11, 0, {}},
                               {11, 0, {}},
                               {9, 0, {}},
                               {10, 1, {}}}}),
    [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.program); });

struct MessagesCase {
    const char* program;
    std::vector<std::string> messages;  // the limit, no layout, out of range
};

void PrintTo(const MessagesCase& c, std::ostream* os)
{
    *os << c.program;
}

class Messages : public testing::TestWithParam<MessagesCase> {};

// Each message is one line: a space, the program's name, a space, lower-case
// words one space apart, and a newline; the three differ from each other.
TEST_P(Messages, AreOneLineNamingTheProgram)
{
    const MessagesCase& c = GetParam();
    const std::string name = std::string(" ") + c.program + " ";
    for (const std::string& message : c.messages) {
        SCOPED_TRACE("\"" + message + "\"");
        ASSERT_GT(message.size(), name.size() + 1);
        EXPECT_EQ(message.substr(0, name.size()), name);
        EXPECT_EQ(message.find('\n'), message.size() - 1);
        const std::string words = message.substr(name.size(), message.size() - name.size() - 1);
        EXPECT_EQ(words.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789 "), std::string::npos);
        EXPECT_NE(words.front(), ' ');
        EXPECT_NE(words.back(), ' ');
        EXPECT_EQ(words.find("  "), std::string::npos);
    }
    EXPECT_NE(c.messages[0], c.messages[1]);
    EXPECT_NE(c.messages[0], c.messages[2]);
    EXPECT_NE(c.messages[1], c.messages[2]);
}

// The limit message names the limit the program keeps, maxElem, in decimal,
// whatever it is.
TEST_P(Messages, LimitMessageNamesMaxElem)
{
    const MessagesCase& c = GetParam();
    EXPECT_EQ(c.messages[0], std::string(" ") + c.program + " limited to " + std::to_string(maxElem) + " elements\n");
}

INSTANTIATE_TEST_SUITE_P(
    Programs, Messages,
    testing::Values(MessagesCase{"flatsag", {FLATSAG_LIMIT, FLATSAG_TOO_LARGE, FLATSAG_OUT_OF_RANGE}},
                    MessagesCase{"hangsag", {HANGSAG_LIMIT, HANGSAG_TOO_LARGE, HANGSAG_OUT_OF_RANGE}}),
    [](const testing::TestParamInfo<MessagesCase>& info) { return std::string(info.param.program); });

// The two programs word each message alike, each with its own name.
TEST(MessageWords, AlikeForBothPrograms)
{
    const auto words = [](const std::string& message, const std::string& program) {
        return message.substr(0, program.size() + 2) == " " + program + " " ? message.substr(program.size() + 2)
                                                                              : "not " + program + "'s: " + message;
    };
    EXPECT_EQ(words(FLATSAG_LIMIT, "flatsag"), words(HANGSAG_LIMIT, "hangsag"));
    EXPECT_EQ(words(FLATSAG_TOO_LARGE, "flatsag"), words(HANGSAG_TOO_LARGE, "hangsag"));
    EXPECT_EQ(words(FLATSAG_OUT_OF_RANGE, "flatsag"), words(HANGSAG_OUT_OF_RANGE, "hangsag"));
}

}  // namespace
