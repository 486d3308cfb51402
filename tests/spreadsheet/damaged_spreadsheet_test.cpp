// Damaged and hostile files: each one fails, quickly, with a reason, and without expanding in memory.
#include <gtest/gtest.h>

#include <cstring>

#include "sheet_fixtures.h"
#include "spreadsheet/spreadsheet.h"
#include "spreadsheet/zip_archive.h"

namespace {

// The archives of the truncated, halved and flipped-byte cases are cut from this one, so they
// differ from a file our own writer makes only by the damage done to them.
std::string validOds() {
  std::string bytes;
  writeSpreadsheet(SheetFormat::Ods, "Cave", trickyCellar(), bytes);
  return bytes;
}

// The whole length is reserved first, so that the 65 MB of blanks below are built without the
// string growing and copying itself over and over.
std::string repeated(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Text that deflates about as well as XML does, so that no ratio bound trips.
std::string noise(size_t bytes) {
  std::string out;
  out.reserve(bytes);
  // The fixed seed gives the same text on every run, so a size or ratio that passes once keeps
  // passing.
  uint32_t state = 12345;
  while (out.size() < bytes) {
    // Unsigned arithmetic wraps modulo 2^32, which this generator relies on.
    state = state * 1103515245 + 12345;
    // The letter comes from the bits above the 16th, as the low bits of such a generator repeat
    // after a short period.
    out += static_cast<char>('a' + (state >> 16) % 26);
    // About one letter in eight is followed by the same word, which gives deflate something to
    // match. The text holds only small letters and blanks, so it can stand in XML without
    // escaping.
    if ((state >> 8) % 8 == 0) out += " cellar ";
  }
  // The last round may overshoot by the eight characters of the word, so the text is cut to the
  // exact length asked for.
  out.resize(bytes);
  return out;
}

// Overwrites every 32-bit little-endian size equal to from with to; returns how many.
int understateSizes(std::string& zip, uint32_t from, uint32_t to) {
  int changed = 0;
  // The search moves byte by byte because ZIP fields are not aligned. Writing the bound as i + 4
  // keeps it from wrapping below zero when the string is shorter than four bytes.
  for (size_t i = 0; i + 4 <= zip.size(); ++i) {
    uint32_t value;
    // Copying the four bytes avoids reading an integer through an unaligned pointer.
    std::memcpy(&value, zip.data() + i, 4);
    if (value == from) {
      std::memcpy(zip.data() + i, &to, 4);
      ++changed;
    }
  }
  return changed;
}

// This leaves three elements open. Most cases below never close them, because the reader is
// expected to give up before it gets to the end of the text.
const std::string kOdsOpen =
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>";

std::string odsContent(const std::string& content) {
  return zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                {"content.xml", content}});
}

const std::string kTextCell =
    "<table:table-cell office:value-type=\"string\"><text:p>x</text:p></table:table-cell>";

TEST(DamagedSpreadsheet, FailsWithAReason) {
  const std::string ods = validOds();
  // Blanks deflate to almost nothing, so this text goes far beyond the ratio of 200 that the zip
  // bomb case expects to trip.
  const std::string bomb = repeated(" ", 65 * 1024 * 1024);
  // Every element is closed here, so the XML is well-formed to its end and only the false size is
  // left to object to.
  const std::string wholeBomb = kOdsOpen + "<table:table>" + bomb +
                                "</table:table></office:spreadsheet></office:body>"
                                "</office:document-content>";
  std::string lyingBomb = odsContent(wholeBomb);
  // The local header and the central directory both claim 1000 bytes.
  ASSERT_EQ(understateSizes(lyingBomb, static_cast<uint32_t>(wholeBomb.size()), 1000), 2);
  // This makes 34,000 strings of 1000 characters, 34,000,000 in all. That is above 32 MB even when
  // a MB counts 1,048,576 bytes (33,554,432), while each string alone stays small.
  std::string manyStrings;
  const std::string text = noise(34 * 1000 * 1000);
  for (size_t at = 0; at < text.size(); at += 1000) manyStrings += "<si><t>" + text.substr(at, 1000) + "</t></si>";
  std::string flippedByte = ods;
  // An exclusive or with a mask other than zero changes the byte whatever it held.
  flippedByte[flippedByte.size() / 2] ^= 0x55;
  // The sheet is read before the end of content.xml shows the damage: both
  // headers claim another CRC.
  std::string damagedTail = odsWithTable("<table:table-row>" + kTextCell + "</table:table-row>");
  // An archive holds each name twice, first in the local header before the data and again in the
  // central directory, so the second search starts one past the first hit.
  const size_t localName = damagedTail.find("content.xml");
  const size_t centralName = damagedTail.find("content.xml", localName + 1);
  // In a local header the CRC starts at byte 14 and the name at byte 30, hence 16 back from the
  // name.
  damagedTail[localName - 16] ^= 0x01;
  // In a central directory record the CRC starts at byte 16 and the name at byte 46, hence 30
  // back. The same bit is flipped in both places, so the headers still agree with each other and
  // only the data contradicts them.
  damagedTail[centralName - 30] ^= 0x01;

  // Each case is sized to meet one limit and stay under the others. The often used shared string
  // has 900,000 characters, below the 1 MB of a cell, but five of them make a row of 4,500,000,
  // above 4 MB (4,194,304). The repeated cell of 1,000,000 characters does the same 300 times
  // over.
  const struct {
    const char* label;
    std::string bytes;
    // The reason is compared word for word, so changing a limit or a message in the reader means
    // changing it here too.
    const char* reason;
  } cases[] = {
      {"empty", "", "the file is too short for a ZIP archive"},
      {"csv", repeated("Quantity,Appellation\n", 10), "the file is not a ZIP archive"},
      {"truncated", ods.substr(0, ods.size() - 30), "the ZIP archive is cut short: its directory is missing"},
      {"cut in half", ods.substr(0, ods.size() / 2), "the ZIP archive is cut short: its directory is missing"},
      {"other zip", zipOf({{"readme.txt", "hello"}}),
       "the ZIP archive is neither an OpenDocument spreadsheet nor an Excel workbook"},
      {"no content", zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}}),
       "the archive has no content.xml"},
      {"not xml", odsContent("Quantity,Appellation\n"),
       "content.xml is not well-formed XML (syntax error)"},
      {"cut xml", odsContent(kOdsOpen + "<table:table><table:table-row>"),
       "content.xml is not well-formed XML (no element found)"},
      {"no sheet", odsContent(kOdsOpen + "</office:spreadsheet></office:body></office:document-content>"),
       "content.xml holds no sheet"},
      {"zip bomb", odsContent(kOdsOpen + "<table:table>" + bomb),
       "content.xml unpacks to more than 200 times its size, which no sheet does"},
      {"long attribute",
       odsContent(kOdsOpen + "<table:table><table:table-row><table:table-cell office:value-type="
                  "\"string\" office:string-value=\"" + noise(2 * 1024 * 1024) + "\"/>"),
       "content.xml: the XML holds a tag or a comment of more than 1 MB"},
      {"long comment", odsContent(kOdsOpen + "<table:table><!--" + noise(2 * 1024 * 1024) + "-->"),
       "content.xml: the XML holds a tag or a comment of more than 1 MB"},
      {"deep xml", odsContent(kOdsOpen + repeated("<a>", 100000)),
       "content.xml: the XML is nested too deeply"},
      {"entities", odsContent("<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>" +
                              kOdsOpen),
       "content.xml: the XML declares a document type"},
      {"rows repeated", odsContent(kOdsOpen + "<table:table><table:table-row table:number-rows-repeated="
                                   "\"999999999999\">" + kTextCell + "</table:table-row>"),
       "content.xml: the sheet has more than 1048576 rows"},
      // Row numbers past any integer type are far rows all the same.
      {"far row", xlsxWithSheet("<row r=\"1\"><c><v>1</v></c></row><row r=\"9223372036854775807\">"
                                "<c><v>2</v></c></row><row><c><v>3</v></c></row>"),
       "xl/worksheets/first.xml: the sheet has more than 1048576 rows"},
      {"columns repeated",
       odsContent(kOdsOpen + "<table:table><table:table-row><table:table-cell "
                  "office:value-type=\"string\" table:number-columns-repeated=\"1000000000\">"
                  "<text:p>x</text:p></table:table-cell>"),
       "content.xml: a row has content past column 1000"},
      // A reference of many letters names a far column, never a near one.
      {"far lettered column",
       xlsxWithSheet("<row r=\"2\"><c r=\"AAAAAAAAAAAAAAAAAAAAAAA2\"><v>7</v></c></row>"),
       "xl/worksheets/first.xml: a row has content past column 1000"},
      {"far column", odsContent(kOdsOpen + "<table:table><table:table-row><table:table-cell "
                                "table:number-columns-repeated=\"99999999999999999999\"/>" + kTextCell),
       "content.xml: a row has content past column 1000"},
      {"long text", odsContent(kOdsOpen + "<table:table><table:table-row><table:table-cell><text:p>" +
                               repeated("<text:s text:c=\"1000000\"/>", 2000)),
       "content.xml: a cell holds more than 1 MB of text"},
      {"big repeated cells",
       odsContent(kOdsOpen + "<table:table><table:table-row><table:table-cell office:value-type="
                  "\"string\" table:number-columns-repeated=\"300\"><text:p>" +
                  repeated("x", 1000000) + "</text:p></table:table-cell></table:table-row>"),
       "content.xml: a row holds more than 4 MB"},
      {"shared string used often",
       xlsxWithSheet(repeated("<row>" + repeated("<c t=\"s\"><v>0</v></c>", 5) + "</row>", 3),
                     "<si><t>" + noise(900000) + "</t></si>"),
       "xl/worksheets/first.xml: a row holds more than 4 MB"},
      {"many shared strings", xlsxWithSheet("", manyStrings),
       "xl/sharedStrings.xml: the shared strings come to more than 32 MB"},
      {"missing shared string", xlsxWithSheet("<row><c t=\"s\"><v>3</v></c></row>", "<si><t>a</t></si>"),
       "xl/worksheets/first.xml: a cell refers to a shared string that does not exist"},
      {"damage after the sheet", damagedTail, "content.xml is damaged"},
      {"workbook without sheet", zipOf({{"xl/workbook.xml", "<workbook/>"}}),
       "the workbook holds no sheet"},
  };
  for (const auto& c : cases) {
    // Rows and reason are new for each case, so that a reason left by the case before cannot pass
    // for this one's.
    std::vector<SheetRow> rows;
    std::string reason;
    // EXPECT lets the remaining cases run after a failure, and the label tells which one it was.
    EXPECT_FALSE(readSpreadsheet(asBytes(c.bytes), rows, reason)) << c.label;
    EXPECT_EQ(reason, c.reason) << c.label;
  }

  std::vector<SheetRow> rows;
  std::string reason;
  EXPECT_FALSE(readSpreadsheet(asBytes(lyingBomb), rows, reason));
  // Both headers agree on 1000 bytes, so the lie shows only once the data unpacks to more than
  // that.
  EXPECT_EQ(reason, "content.xml is damaged");
  // What a damaged byte breaks depends on where it falls; it is refused all the same.
  EXPECT_FALSE(readSpreadsheet(asBytes(flippedByte), rows, reason));
  EXPECT_FALSE(reason.empty());
}

TEST(DamagedSpreadsheet, StopsAtAGigabyteUnpackedInAll) {
  // Entries read again and again add up as entries read once do.
  ZipReader zip;
  // One read unpacks 4 MB, so 256 reads come to exactly 1024 MB, which is still allowed, and the
  // 257th is refused.
  const std::string bytes = zipOf({{"part.xml", noise(4 * 1024 * 1024)}});
  std::string reason;
  ASSERT_TRUE(passReason(zip.open(asBytes(bytes)), reason)) << reason;
  // The pieces are dropped as they come, so the test unpacks a gigabyte without holding it.
  const auto ignore = [](const char*, size_t) { return true; };
  int reads = 0;
  while (passReason(zip.read("part.xml", ignore), reason)) ++reads;
  // The loop has no bound of its own: it ends at the first read that fails, and reads counts those
  // that succeeded before it.
  EXPECT_EQ(reads, 256);
  EXPECT_EQ(reason, "the file unpacks to more than 1 GB");
}

}  // namespace
