// Assertions on generated report pages (support_reports): a page holds or lacks a text on one of
// its dump lines, and the page count of PDF bytes. Failures print the whole page dump.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "reports/ppPage.h"

// Some line of page.Text() contains `text`.
[[nodiscard]] ::testing::AssertionResult PageHasLine(const TppPage& page, const std::string& text);
// No line of page.Text() contains `text`.
[[nodiscard]] ::testing::AssertionResult PageLacksLine(const TppPage& page, const std::string& text);
// The pages of a PDF file's bytes, counted by their page objects.
[[nodiscard]] int PdfPageCount(const std::string& pdf);
