// Tests of the UTF-16 rows: split as the CSV reader splits their UTF-8, one row decoded at a time, the header within its limits.
#include "formats/utf16_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/bottle_record.h"

namespace {

using Cells = std::vector<std::string>;

std::string bytesOf(const std::u16string& text, Utf16Order order) {
  std::string bytes;
  for (const char16_t u : text) {
    const auto high = static_cast<char>(u >> 8);
    const auto low = static_cast<char>(u & 0xFF);
    bytes += order == Utf16Order::BigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

struct Rows {
  std::vector<Cells> cells;
  std::vector<size_t> counts;
  RowStatus last;
};

Rows readAll(TableRows& rows, size_t headerCells) {
  Rows result;
  TableRow row;
  while ((result.last = rows.next(row)) == RowStatus::Row) {
    if (result.cells.empty()) rows.startRows(headerCells);
    result.cells.emplace_back(row.cells.begin(), row.cells.end());
    result.counts.push_back(row.cellCount());
  }
  return result;
}

// The CSV reader on the same text as UTF-8, with the limits the import sets.
Rows readUtf8(const std::string& text, size_t headerCells) {
  struct Utf8Rows : TableRows {
    explicit Utf8Rows(const std::string& text) : reader(text, kMaxHeaderCells + 1) {}
    RowStatus next(TableRow& row) override { return reader.readRow(row); }
    void startRows(size_t cells) override { reader.setMaxCells(cells); }
    bool cellsKeepTheirColumns() const override { return false; }
    TableKind kind() const override { return TableKind::Csv; }
    size_t likelyRows(const TableRow&) const override { return 0; }
    CsvReader reader;
  } rows(text);
  return readAll(rows, headerCells);
}

TEST(Utf16Rows, SplitAsTheirUtf8) {
  const std::u16string cases[] = {
      u"Prix;Casier\r\n14,5;A1\r\n\"3;5\";\"B\"\"2\"\r\n",
      u"a,b\n\"line\nbreak\",x\ry,\"z\"tail\r\n\r\n  \nlast",
      u"Note\n5\" bottle,\"\"\n\"open\nto the end",
      u"Caf\u00E9,\U0001F377\n\u0141\u00F3d\u017A,x\n",
      // An unpaired surrogate.
      std::u16string(u"a,b\n") + char16_t{0xD800} + u"x,y\n",
      u"\n\n\"a\"\"\",\tb\n1,2,3,4\n",
  };
  for (const std::u16string& text : cases) {
    for (const Utf16Order order : {Utf16Order::LittleEndian, Utf16Order::BigEndian}) {
      const std::string bytes = bytesOf(text, order);
      std::string utf8;
      appendUtf16AsUtf8(utf8, bytes.data(), bytes.size(), order);
      Utf16Rows rows(bytes, order);
      const Rows got = readAll(rows, 2);
      const Rows expected = readUtf8(utf8, 2);
      EXPECT_EQ(got.cells, expected.cells) << utf8;
      EXPECT_EQ(got.counts, expected.counts) << utf8;
      EXPECT_EQ(got.last, expected.last) << utf8;
    }
  }
}

// A header that can only fail is not read past its first cell too many,
// nor further into a cell than it takes to be too large.
TEST(Utf16Rows, TheHeaderIsReadWithinItsLimits) {
  const Utf16Order order = Utf16Order::LittleEndian;
  const std::string commas = bytesOf(std::u16string(5000, u',') + u"\n1\n", order);
  Utf16Rows wide(commas, order);
  TableRow row;
  ASSERT_EQ(wide.next(row), RowStatus::Row);
  EXPECT_EQ(row.cellCount(), static_cast<size_t>(kMaxHeaderCells) + 1);
  EXPECT_EQ(wide.next(row), RowStatus::End);

  for (const std::u16string& cell : {std::u16string(600000, u'x'), u"\"" + std::u16string(600000, u'"')}) {
    const std::string bytes = bytesOf(u"Prix," + cell + u"\n1\n", order);
    Utf16Rows large(bytes, order);
    ASSERT_EQ(large.next(row), RowStatus::Row);
    ASSERT_EQ(row.cells.size(), 2u);
    EXPECT_GT(row.cells[1].size(), kMaxRecordSize);
    EXPECT_LT(row.cells[1].size(), 300000u);
    EXPECT_EQ(large.next(row), RowStatus::End);
  }
}

}  // namespace
