/*
 * Checks how spreadsheet bytes become rows of text, using small .ods and .xlsx archives built in
 * memory. XML snippets pass through a helper that wraps them into an archive, then through
 * readSpreadsheet, and the rows come back as plain strings to compare with literal tables. Other
 * tests drive SheetReader through its order of calls: open, next until it returns false,
 * nextSheet, close. The last ones hand sniffSpreadsheet bytes of several kinds and follow the
 * string buffers that RowAssembler recycles.
 */
#include <gtest/gtest.h>

#include "sheet_fixtures.h"
#include "spreadsheet/row_assembler.h"
#include "spreadsheet/spreadsheet.h"

namespace {

using Texts = std::vector<std::vector<std::string>>;

// Uses EXPECT rather than ASSERT because a fatal assertion cannot sit in a function that returns a
// value. After a failed read the test goes on and compares whatever rows were delivered.
Texts readTexts(const std::string& bytes) {
  std::vector<SheetRow> rows;
  std::string reason;
  EXPECT_TRUE(readSpreadsheet(asBytes(bytes), rows, reason)) << reason;
  return textsOf(rows);
}

// Both arguments are pasted in unescaped, so they must already be valid XML. Without content the
// cell has no paragraph, and any text must come from its attributes.
std::string odsCell(const std::string& attributes, const std::string& content = "") {
  return "<table:table-cell " + attributes + ">" + content + "</table:table-cell>";
}

TEST(ReadOds, GivesEachKindOfCellItsText) {
  // The typed attribute wins over the shown paragraph: "1 998,00" reads as 1998 and 1.45E1 as
  // 14.5. The error cell is the exception, since its value attribute says 0 while its paragraph
  // holds #DIV/0!. In the long string cell the annotation is skipped, leading blanks go, the
  // newline and blank before "here" fold into one space, and text:s with a count of 2 gives two.
  // The covered cell must still yield an empty text, or 0.5 would move one column left.
  const std::string row =
      "<table:table-row>" +
      odsCell("office:value-type=\"float\" office:value=\"1998\"", "<text:p>1 998,00</text:p>") +
      odsCell("office:value-type=\"float\" office:value=\"1.45E1\"", "<text:p>14,5</text:p>") +
      odsCell("office:value-type=\"currency\" office:value=\"89\"", "<text:p>89,00 €</text:p>") +
      odsCell("office:value-type=\"date\" office:date-value=\"2024-03-15T10:00:00\"",
              "<text:p>15/03/24</text:p>") +
      odsCell("office:value-type=\"boolean\" office:boolean-value=\"true\"", "<text:p>VRAI</text:p>") +
      odsCell("table:formula=\"of:=1+1\" office:value-type=\"float\" office:value=\"2\"",
              "<text:p>2</text:p>") +
      odsCell("table:formula=\"of:=1/0\" office:value-type=\"float\" office:value=\"0\" "
              "calcext:value-type=\"error\"",
              "<text:p>#DIV/0!</text:p>") +
      odsCell("office:value-type=\"string\"",
              "<office:annotation><text:p>a comment</text:p></office:annotation>"
              "<text:p>  <text:span>two</text:span><text:s text:c=\"2\"/>spaces\n here</text:p>"
              "<text:p>tab<text:tab/>break<text:line-break/>end</text:p>") +
      odsCell("office:value-type=\"string\" office:string-value=\"from the attribute\"") +
      "<table:covered-table-cell/>" +
      odsCell("office:value-type=\"percentage\" office:value=\"0.5\"", "<text:p>50 %</text:p>") +
      "</table:table-row>";
  EXPECT_EQ(readTexts(odsWithTable(row)),
            (Texts{{"1998", "14.5", "89", "date:2024-03-15", "TRUE", "2", "#DIV/0!",
                    "two  spaces here\ntab\tbreak\nend", "from the attribute", "", "0.5"}}));
}

TEST(ReadOds, ExpandsRepeatsAndDropsWhatIsEmpty) {
  // The repeat counts are as large as real files carry, so blank cells and rows at the end must be
  // dropped rather than built. The filler of 16000 cells after "Head" leaves a row of one cell,
  // while the two blanks between "x" and "y" stay because a value follows them.
  const std::string text = "office:value-type=\"string\"";
  const std::string table =
      "<table:table-header-rows><table:table-row>" +
      odsCell(text, "<text:p>Head</text:p>") +
      "<table:table-cell table:number-columns-repeated=\"16000\"/></table:table-row>"
      "</table:table-header-rows>"
      "<table:table-row table:number-rows-repeated=\"3\">" +
      odsCell(text + " table:number-columns-repeated=\"2\"", "<text:p>x</text:p>") +
      "<table:table-cell table:number-columns-repeated=\"2\"/>" + odsCell(text, "<text:p>y</text:p>") +
      "<table:table-cell table:number-columns-repeated=\"1000000\"/></table:table-row>"
      "<table:table-row table:number-rows-repeated=\"5000\"><table:table-cell "
      "table:number-columns-repeated=\"1024\"/></table:table-row>"
      "<table:table-row><table:table-cell/></table:table-row>"
      "<table:table-row>" + odsCell(text, "<text:p>after a blank run</text:p>") + "</table:table-row>"
      "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell "
      "table:number-columns-repeated=\"1024\"/></table:table-row>";
  // Empty rows count as rows, as in CSV, but those at the end do not.
  Texts expected = {{"Head"}, {"x", "x", "", "", "y"}, {"x", "x", "", "", "y"}, {"x", "x", "", "", "y"}};
  // 5001 is the run of 5000 blank rows plus the single blank row after it. They count because a
  // filled row follows; the 1048000 at the end have none after them and vanish.
  expected.resize(expected.size() + 5001);
  expected.push_back({"after a blank run"});
  EXPECT_EQ(readTexts(odsWithTable(table)), expected);
}

// Some writers store a part without deflating it; it reads as a deflated one
// does, piece after piece, and is checked all the same.
TEST(ReadOds, ReadsAStoredPartLikeADeflatedOne) {
  std::string table;
  Texts expected;
  for (int i = 0; i < 3000; ++i) {
    const std::string text = "row " + std::to_string(i) + " of a part longer than one piece";
    table += "<table:table-row>" + odsCell("office:value-type=\"string\"", "<text:p>" + text + "</text:p>") +
             "</table:table-row>";
    expected.push_back({text});
  }
  // The fixture's own archive is unpacked first, so that the stored copy below holds exactly the
  // same XML and only the packing differs.
  ZipReader deflated;
  std::string reason;
  const std::string deflatedBytes = odsWithTable(table);
  ASSERT_TRUE(passReason(deflated.open(asBytes(deflatedBytes)), reason)) << reason;
  std::string content;
  ASSERT_TRUE(passReason(deflated.readAll("content.xml", SIZE_MAX, content), reason)) << reason;
  // Guards the test itself: were the part to shrink to 196608 bytes or less, it might no longer
  // span several pieces and the comparison would prove little.
  ASSERT_GT(content.size(), 3u * 64 * 1024);

  std::string stored;
  ByteOutput out(stored);
  ZipWriter zip(out);
  // The last argument asks for the entry to be stored as is. That also leaves the row texts
  // findable in the archive's bytes further down.
  ASSERT_TRUE(zip.add("mimetype", "application/vnd.oasis.opendocument.spreadsheet", true));
  ASSERT_TRUE(zip.add("content.xml", content, true));
  ASSERT_TRUE(zip.finish());
  EXPECT_EQ(readTexts(stored), expected);

  // Flipping the lowest bit turns the "r" of the last row into "s". The XML stays well formed, so
  // only the entry's checksum can reveal the change.
  stored[stored.find("row 2999")] ^= 0x01;
  std::vector<SheetRow> rows;
  EXPECT_FALSE(readSpreadsheet(asBytes(stored), rows, reason));
  EXPECT_EQ(reason, "content.xml is damaged");
}

TEST(ReadXlsx, GivesEachKindOfCellItsText) {
  // A cell's s attribute is a position in cellXfs, counted from 0, not a format number: s="2"
  // leads to format 164, a date, and s="3" to 165, a time of day. Only formats that show a date
  // turn the number into one, so 0.5 under h:mm stays 0.5.
  const std::string styles =
      "<numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
      "<numFmt numFmtId=\"165\" formatCode=\"h:mm\"/>"
      "<numFmt numFmtId=\"166\" formatCode=\"#,##0.00\\ [$€-40C]\"/></numFmts>"
      "<cellXfs count=\"5\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
      "<xf numFmtId=\"165\"/><xf numFmtId=\"166\"/></cellXfs>";
  // Cells with t="s" name these by position from 0. The runs of a rich text are joined, the
  // phonetic hint is left out, and the _x000D_ escape becomes a carriage return.
  const std::string strings =
      "<si><t>plain</t></si>"
      "<si><r><rPr><b/></rPr><t>rich </t></r><r><t xml:space=\"preserve\">runs</t></r>"
      "<rPh><t>phonetic</t></rPh></si>"
      "<si><t>line 1\nline 2_x000D_</t></si>";
  // D1 is left out and must come back as an empty text, since the cell references set the columns.
  // O1 has a style but no value and ends the row, so it is dropped. Serial 45366 is 15 March 2024,
  // and the half day in 45366.5 is cut off. Formula cells give their stored result, not the
  // formula.
  const std::string sheet =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
      "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"E1\" t=\"inlineStr\"><is><t>inline &amp; more</t></is></c>"
      "<c r=\"F1\"><v>1.998E3</v></c><c r=\"G1\" s=\"4\"><v>14.5</v></c>"
      "<c r=\"H1\" s=\"1\"><v>45366</v></c><c r=\"I1\" s=\"2\"><v>45366.5</v></c>"
      "<c r=\"J1\" s=\"3\"><v>0.5</v></c><c r=\"K1\" t=\"b\"><v>0</v></c>"
      "<c r=\"L1\" t=\"str\"><f>A1&amp;\"!\"</f><v>plain!</v></c>"
      "<c r=\"M1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c><c r=\"N1\" t=\"d\"><v>2024-03-15T00:00:00</v></c>"
      "<c r=\"O1\" s=\"1\"/></row>";
  EXPECT_EQ(readTexts(xlsxWithSheet(sheet, strings, styles)),
            (Texts{{"plain", "rich runs", "line 1\nline 2\r", "", "inline & more", "1998", "14.5",
                    "date:2024-03-15", "date:2024-03-15", "0.5", "FALSE", "plain!", "#DIV/0!",
                    "date:2024-03-15"}}));
}

TEST(ReadXlsx, CountsDatesFrom1904WhenTheWorkbookSaysSo) {
  const std::string styles = "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>";
  // The 1904 count starts 1462 days later than the usual one, so 43904 here is the same day as
  // 45366 there. Neither the row nor the cell carries a reference, so both take the first place.
  EXPECT_EQ(readTexts(xlsxWithSheet("<row><c s=\"1\"><v>43904</v></c></row>", "", styles, true)),
            (Texts{{"date:2024-03-15"}}));
}

TEST(ReadXlsx, RowsLeftOutAreEmptyRows) {
  // Row 1 is missing before the first row given, and rows 4 to 8 are missing between 3 and 9: each
  // gap becomes empty rows, which keeps row numbers true. Rows 10 and 11 are present but hold no
  // value, so the result ends at row 9.
  const std::string sheet =
      "<row r=\"2\"><c r=\"B2\"><v>1</v></c></row><row r=\"3\"><c r=\"A3\"><v>2</v></c></row>"
      "<row r=\"9\"><c r=\"A9\"><v>3</v></c></row><row r=\"10\"/><row r=\"11\"><c r=\"C11\"/></row>";
  EXPECT_EQ(readTexts(xlsxWithSheet(sheet)), (Texts{{}, {"", "1"}, {"2"}, {}, {}, {}, {}, {}, {"3"}}));
}

TEST(ReadSpreadsheet, StopsWhenTheSinkSaysSo) {
  const std::string table =
      "<table:table-row table:number-rows-repeated=\"100000\"><table:table-cell "
      "office:value-type=\"string\"><text:p>x</text:p></table:table-cell></table:table-row>";
  int delivered = 0;
  std::string reason;
  // The sink returns false on its tenth row, in the middle of a repeated run. Stopping is not a
  // failure: the call still returns true, and the other 99990 copies are not delivered.
  EXPECT_TRUE(readSpreadsheet(
      asBytes(odsWithTable(table)), [&](const SheetRow&) { return ++delivered < 10; }, reason));
  EXPECT_EQ(delivered, 10);
}

// Takes whole table elements, so that a test can lay out several sheets. A table that names the
// style "ta2" is hidden, because that style sets its display to false.
std::string odsTables(const std::string& tables) {
  return zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                {"content.xml",
                 "<office:document-content"
                 " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
                 " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
                 " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
                 " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
                 "<office:automatic-styles><style:style style:name=\"ta2\" style:family=\"table\">"
                 "<style:table-properties table:display=\"false\"/></style:style></office:automatic-styles>"
                 "<office:body><office:spreadsheet>" + tables +
                     "</office:spreadsheet></office:body></office:document-content>"}});
}

// An empty text gives a row with one cell that has no type, which reads as a blank row.
std::string odsRow(const std::string& text) {
  return text.empty() ? "<table:table-row><table:table-cell/></table:table-row>"
                      : "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>" + text +
                            "</text:p></table:table-cell></table:table-row>";
}

TEST(SheetReader, ChoosesTheFirstShownSheetWithAHeaderInItsFirstRows) {
  std::string late;
  // Exactly as many blank rows as the search covers, so the "Quantity" that follows them sits one
  // row too deep to be found.
  for (int i = 0; i < kHeaderSearchRows; ++i) late += odsRow("");
  const std::string empty = "<table:table table:name=\"Empty\"></table:table>";
  const std::string file = odsTables(
      empty +
      "<table:table table:name=\"Hidden\" table:style-name=\"ta2\">" + odsRow("Quantity") +
      odsRow("hidden") + "</table:table>"
      "<table:table table:name=\"Late\">" + late + odsRow("Quantity") + odsRow("late") + "</table:table>"
      "<table:table table:name=\"Cellar\">" + odsRow("My cellar") + odsRow("") + odsRow("Quantity") +
      odsRow("6") + odsRow("") + odsRow("12") + "</table:table>");
  // Blank rows arrive with no cells at all, so the size has to be checked before the first cell is
  // looked at.
  const auto isHeader = [](const SheetRow& row) { return !row.empty() && row[0].text == "Quantity"; };
  SheetReader reader;
  std::string reason;
  ASSERT_TRUE(reader.open(asBytes(file), isHeader, reason)) << reason;
  EXPECT_EQ(reader.sheetName(), "Cellar");
  // The index counts from 0 over all sheets, the empty and the hidden one included: Empty 0,
  // Hidden 1, Late 2, Cellar 3.
  EXPECT_EQ(reader.sheetIndex(), 3u);
  EXPECT_EQ(reader.rowsAboveHeader(), 2);
  // "My cellar" is the value above the header; the blank row between them counts only as a row.
  EXPECT_TRUE(reader.valueAboveHeader());
  std::vector<std::pair<int64_t, std::string>> rows;
  SheetRow row;
  int64_t number = 0;
  while (reader.next(row, number, reason)) rows.emplace_back(number, row.empty() ? "" : row[0].text);
  // The reader's next returns false at the end as well as on an error, and only an empty reason
  // tells the two apart.
  EXPECT_EQ(reason, "");
  // Rows start at the header but keep their number in the sheet, counted from 1, so the header is
  // 3. The blank row 5 is delivered since row 6 has a value.
  EXPECT_EQ(rows, (std::vector<std::pair<int64_t, std::string>>{
                      {3, "Quantity"}, {4, "6"}, {5, ""}, {6, "12"}}));

  // No header anywhere: the first sheet shown, from its first row.
  const std::string none = odsTables(
      "<table:table table:name=\"Hidden\" table:style-name=\"ta2\">" + odsRow("x") + "</table:table>"
      "<table:table table:name=\"Shown\">" + odsRow("Quantité?") + odsRow("6") + "</table:table>");
  // The same reader is opened again without a close, and must forget the previous sheet's name and
  // header position.
  ASSERT_TRUE(reader.open(asBytes(none), isHeader, reason)) << reason;
  EXPECT_EQ(reader.sheetName(), "Shown");
  EXPECT_EQ(reader.rowsAboveHeader(), 0);
  ASSERT_TRUE(reader.next(row, number, reason));
  EXPECT_EQ(row[0].text, "Quantité?");
  EXPECT_EQ(number, 1);
}

TEST(SheetReader, SeeksTheLaterSheetsWithoutUnpackingTheFileAgain) {
  // The sheets of an .ods file share content.xml: unpacked twice, a large
  // cellar passes the bound on what a file unpacks to.
  const std::string file = odsTables(
      "<table:table table:name=\"Cellar\">" + odsRow("Quantity") + odsRow("6") + odsRow("12") +
      "</table:table><table:table table:name=\"Notes\">" + odsRow("none") +
      "</table:table><table:table table:name=\"More\">" + odsRow("Quantity") + odsRow("3") +
      "</table:table>");
  const auto isHeader = [](const SheetRow& row) { return !row.empty() && row[0].text == "Quantity"; };
  SheetReader reader;
  std::string reason;
  ASSERT_TRUE(reader.open(asBytes(file), isHeader, reason)) << reason;
  SheetRow row;
  int64_t number = 0;
  int rows = 0;
  while (reader.next(row, number, reason)) ++rows;
  EXPECT_EQ(rows, 3);
  // Notes has no header and is passed over, so the next sheet is More.
  ASSERT_TRUE(reader.nextSheet(isHeader, false, reason)) << reason;
  EXPECT_EQ(reader.sheetName(), "More");
  // With no sheet left the result is false while the reason stays empty: an end, not an error.
  EXPECT_FALSE(reader.nextSheet(isHeader, false, reason));
  EXPECT_EQ(reason, "");
  EXPECT_TRUE(reader.close(reason)) << reason;

  // A second reader measures both parts unpacked. The sum matches only if content.xml was counted
  // once, although two sheets were read from it.
  ZipReader zip;
  ASSERT_TRUE(zip.open(asBytes(file)).ok());
  std::string mimetype, content;
  ASSERT_TRUE(zip.readAll("mimetype", 256, mimetype).ok());
  ASSERT_TRUE(zip.readAll("content.xml", 1 << 20, content).ok());
  EXPECT_EQ(reader.inflatedBytes(), mimetype.size() + content.size());
}

TEST(SniffSpreadsheet, TellsTheFormatByContent) {
  std::string ods;
  std::string xlsx;
  ASSERT_TRUE(writeSpreadsheet(SheetFormat::Ods, "S", {{"a"}}, ods));
  ASSERT_TRUE(writeSpreadsheet(SheetFormat::Xlsx, "S", {{"a"}}, xlsx));
  // The near misses matter most: the text document has the same entry names as an .ods but another
  // mimetype, and the cut file loses the ZIP directory, which lies at an archive's end.
  const struct {
    const char* label;
    std::string bytes;
    std::optional<SheetFormat> format;
  } cases[] = {
      {"ods", ods, SheetFormat::Ods},
      {"xlsx", xlsx, SheetFormat::Xlsx},
      {"text document", zipOf({{"mimetype", "application/vnd.oasis.opendocument.text"},
                               {"content.xml", "<a/>"}}),
       std::nullopt},
      {"other zip", zipOf({{"xl/other.xml", "<a/>"}}), std::nullopt},
      {"csv", "Quantity,Appellation\n1,Margaux\n", std::nullopt},
      {"empty", "", std::nullopt},
      {"cut ods", ods.substr(0, ods.size() / 2), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(sniffSpreadsheet(asBytes(c.bytes)), c.format) << c.label;
}

}  // namespace

TEST(RowAssembler, GivesTheRoomOfTheTextsTakenToTheNextCells) {
  // Without it, each long text of each row is allocated anew.
  const std::string longText(200, 'x');
  RowAssembler rows;
  // Declared outside the loop on purpose: each take receives the row filled by the previous one,
  // and that is how old texts get back to the assembler.
  SheetRow row;
  int64_t number = 0;
  for (const std::string& text : {longText, std::string("short")}) {
    SheetCell cell;
    cell.text = rows.spareText();
    // Copying into the spare string keeps its buffer, where moving a new string in would replace
    // it.
    cell.text.assign(text);
    // Only column 1 is set, so the assembler has to fill column 0 with an empty cell; hence the
    // two cells expected below.
    ASSERT_TRUE(rows.setCell(1, std::move(cell)));
    ASSERT_TRUE(rows.endRow());
    ASSERT_TRUE(rows.ready());
    rows.take(row, number);
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0].text, "");
    EXPECT_EQ(row[1].text, text);
  }
  // The long text's room came back once the row holding it was taken again.
  const std::string spare = rows.spareText();
  EXPECT_EQ(spare, "");
  EXPECT_GE(spare.capacity(), longText.size());
}
