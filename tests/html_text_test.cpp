// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/html_text.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Feeds small pieces of HTML to PlainTextOfHtml and compares the plain text that comes back, one
// named case for each rule about tags, line breaks, blanks and character references.
struct HtmlCase {
    const char* name;
    std::string html;
    std::string text;
    friend void PrintTo(const HtmlCase& c, std::ostream* os) { *os << c.name; }
};

class PlainTextOfHtmlTest : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(PlainTextOfHtmlTest, KeepsTheTextAndItsLineBreaks) {
    EXPECT_EQ(PlainTextOfHtml(GetParam().html), GetParam().text);
}

// The end of one paragraph and the start of the next make a single \r\n, not two, and breaks at
// either end of the text are dropped. Runs of blanks and line ends shrink to one space, but the
// no-break space from &nbsp; stays as U+00A0. References to no valid character, such as 0 or the
// surrogate D800, remain as typed. Tags are matched by their whole name: <pre> and <param> begin
// with p yet break no line.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlainTextOfHtmlTest,
    ::testing::Values(HtmlCase{"Plain", "Просто текст", "Просто текст"},
                      HtmlCase{"TagsRemoved", "<b>Жирный</b> и <span style=\"color: red\">красный</span>",
                               "Жирный и красный"},
                      HtmlCase{"Paragraphs", "<p>Один</p><p>Два</p>", "Один\r\nДва"},
                      HtmlCase{"Breaks", "Один<br>Два<BR/>Три<br />Четыре", "Один\r\nДва\r\nТри\r\nЧетыре"},
                      HtmlCase{"BreaksAtTheEndsGo", "<br><p> Текст </p><br>", "Текст"},
                      HtmlCase{"BlanksOfTheHtml", "Много\n   пробелов\t и\r\nстрок", "Много пробелов и строк"},
                      HtmlCase{"NamedReferences", "&lt;b&gt; &amp; &quot;x&quot; &laquo;ё&raquo; &mdash; 5&nbsp;кг",
                               "<b> & \"x\" «ё» — 5\u00A0кг"},
                      HtmlCase{"NumericReferences", "&#1081;&#x439;&#X419;&#128512;", "ййЙ😀"},
                      HtmlCase{"UnknownAndBrokenReferencesStay", "&foo; &#xZZ; &#0; &#xD800; & a; AT&T",
                               "&foo; &#xZZ; &#0; &#xD800; & a; AT&T"},
                      HtmlCase{"ALessThanThatOpensNoTag", "3 < 5", "3 < 5"},
                      HtmlCase{"ParagraphWithAttributes", "<p class=\"x\">a</p>\n<p>b</p>", "a\r\nb"},
                      HtmlCase{"NotAParagraph", "<pre>a</pre><param>b", "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
