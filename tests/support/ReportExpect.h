// Assertions on generated report pages (support_reports): a page holds or lacks a text on one of
// its dump lines, its texts each stand in their own room, and the page count of PDF bytes.
// Failures print the whole page dump.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/ppPage.h"

// Some line of page.Text() contains `text`.
[[nodiscard]] ::testing::AssertionResult PageHasLine(const TppPage& page, const std::string& text);
// No line of page.Text() contains `text`.
[[nodiscard]] ::testing::AssertionResult PageLacksLine(const TppPage& page, const std::string& text);
// The pages of a PDF file's bytes, counted by their page objects.
[[nodiscard]] int PdfPageCount(const std::string& pdf);
// The pairs of texts of the page that overlap or touch (closer than half a millimetre side by side,
// boxes over each other), each as "\"a\" and \"b\"": a label running into its value, a value
// printed over a caption.
[[nodiscard]] std::vector<std::string> OverlappingTexts(const TppPage& page);
// The page's texts overlap nowhere.
[[nodiscard]] ::testing::AssertionResult TextsStandApart(const TppPage& page);
