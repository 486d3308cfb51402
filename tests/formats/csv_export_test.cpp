// Tests of the CSV export: header lines in both languages, row cells, quoting, event cells and UTF-8 output.
#include "formats/csv_export.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/windows1252.h"
#include "model/cellar.h"

namespace {

// n empty cells, each after a comma.
std::string emptyCells(int n) {
  // Each cell brings its own leading comma, so the result is appended straight after a cell that
  // is already written; n = 2 gives ,"","" and n = 0 gives nothing.
  std::string cells;
  for (int i = 0; i < n; ++i) cells += ",\"\"";
  return cells;
}

// The separator stays at the default of CsvExportOptions, which the expected rows take to be a
// comma. The output string starts empty, so the result holds one export and nothing before it.
std::string exported(const Cellar& cellar, Language language = French, bool utf8 = false) {
  CsvExportOptions options;
  options.language = language;
  options.utf8 = utf8;
  std::string out;
  exportCsv(cellar, options, out);
  return out;
}

// The lines after the header, each with its CR LF.
std::vector<std::string> rows(const std::string& csv) {
  std::vector<std::string> lines;
  // The first CR LF ends the header, because none of the column names holds a line break. Text
  // without a CR LF gives no rows.
  size_t start = csv.find("\r\n");
  if (start == std::string::npos) return lines;
  start += 2;
  // A note may hold CR LF itself: rows are told apart by the quote before it.
  while (start < csv.size()) {
    // A text that has a quote directly before CR LF would end its row here too early, since its
    // doubled quote looks like the closing one. Tests that use rows() must keep that combination
    // out of their texts.
    size_t end = csv.find("\"\r\n", start);
    if (end == std::string::npos) break;
    // The three bytes are the closing quote, CR and LF, so each returned row is complete and the
    // next search starts at the opening quote of the following row.
    end += 3;
    lines.push_back(csv.substr(start, end - start));
    start = end;
  }
  return lines;
}

// The text is stored in the cellar and the bottle keeps what storeText returns, so the bottle must
// belong to that same cellar.
void setText(Cellar& cellar, Bottle& bottle, TextField field, std::string_view text) {
  bottle.texts[static_cast<size_t>(field)] = cellar.storeText(text);
}

// A bottle that only carries n events, so that the header has n pairs.
void addBottleWithEvents(Cellar& cellar, int n) {
  // addEvent takes no bottle: the events go to the bottle added last, so this must run before
  // another bottle is added.
  cellar.addBottle();
  for (int i = 0; i < n; ++i) cellar.addEvent(PackedDate(), cellar.storeText(""));
}

TEST(CsvExport, HeaderInBothLanguages) {
  struct Case {
    Language language;
    int maxEvents;
    std::string expected;
  };
  // The names are compared byte for byte, accents left out and "Appelation" spelled the same in
  // both languages. There are 18 columns, the number that the cell counts in the other tests add
  // up to.
  const std::string french =
      "\"Quantite\",\"Appelation\",\"Cru\",\"Type\",\"Millesime\",\"Contenance\",\"Region\","
      "\"A boire des\",\"A boire jusqu'a\",\"Appreciation\",\"Classe\",\"Producteur\","
      "\"Cepage\",\"Date d'achat\",\"Lieu d'achat\",\"Prix\",\"Casier\",\"Commentaire\"";
  const std::string english =
      "\"Quantity\",\"Appelation\",\"Blend\",\"Type\",\"Vintage\",\"Capacity\",\"Region\","
      "\"To drink from\",\"To drink to\",\"Rating\",\"Classification\",\"Producer\","
      "\"Grape variety\",\"Purchase\",\"Purchase by\",\"Price\",\"Rack\",\"Note\"";
  // Eleven events take the pair numbers to 10, so a number with two digits is covered as well.
  // Numbering starts at 0.
  const Case cases[] = {
      {French, 0, french + "\r\n"},
      {English, 0, english + "\r\n"},
      {French, 2, french + ",\"Date0\",\"Note0\",\"Date1\",\"Note1\"\r\n"},
      {English, 11, english + ",\"Date0\",\"Note0\",\"Date1\",\"Note1\",\"Date2\",\"Note2\","
                              "\"Date3\",\"Note3\",\"Date4\",\"Note4\",\"Date5\",\"Note5\","
                              "\"Date6\",\"Note6\",\"Date7\",\"Note7\",\"Date8\",\"Note8\","
                              "\"Date9\",\"Note9\",\"Date10\",\"Note10\"\r\n"},
  };
  for (const Case& c : cases) {
    Cellar cellar;
    // The header has as many pairs as the bottle with the most events.
    addBottleWithEvents(cellar, c.maxEvents / 2);
    // The largest count sits between a smaller one and none: for 11 the bottles have 5, 11 and 0
    // events. Taking the first or the last bottle's count would give the wrong header.
    addBottleWithEvents(cellar, c.maxEvents);
    addBottleWithEvents(cellar, 0);
    const std::string csv = exported(cellar, c.language);
    EXPECT_EQ(csv.substr(0, csv.find("\r\n") + 2), c.expected)
        << "language " << c.language << ", events " << c.maxEvents;
    EXPECT_EQ(maxEventCount(cellar), static_cast<uint32_t>(c.maxEvents));
  }
  EXPECT_EQ(exported(Cellar(), English), english + "\r\n") << "an empty cellar is its header";
}

TEST(CsvExport, PauillacRow) {
  Cellar cellar;
  Bottle& bottle = cellar.addBottle();
  bottle.quantity = 6;
  setText(cellar, bottle, TextField::Appellation, "Pauillac");
  bottle.vintage = 1998;
  // Quantity, appellation, two empty cells and the vintage make 5 cells, and 13 empty ones
  // complete the 18. The drinking years and the purchase date were not set and come out empty.
  EXPECT_EQ(rows(exported(cellar)), std::vector<std::string>{"\"6\",\"Pauillac\",\"\",\"\",\"1998\"" +
                                                             emptyCells(13) + "\r\n"});
}

TEST(CsvExport, NumbersOfEveryWidth) {
  Cellar cellar;
  Bottle& bottle = cellar.addBottle();
  // The lowest value of the 8-bit quantity and, below, the highest of the 16-bit vintage are the
  // longest numbers with a sign and without one that these two fields can give.
  bottle.quantity = -128;
  bottle.vintage = 32767;
  bottle.drinkFrom = 1901;
  bottle.drinkTo = 9999;
  const std::string row = rows(exported(cellar)).at(0);
  // Appelation and Cru are both empty, so the first pair of empty cells begins right after the
  // quantity and the part before it is the quantity cell alone.
  EXPECT_EQ(row.substr(0, row.find(",\"\",\"\"")), "\"-128\"");
  EXPECT_NE(row.find(",\"32767\","), std::string::npos) << row;
  EXPECT_NE(row.find(",\"1901\",\"9999\","), std::string::npos) << row;
}

TEST(CsvExport, ValuesAreWrittenAsTheyAreExceptDoubledQuotes) {
  struct Case {
    const char* value;
    const char* cell;
  };
  const Case cases[] = {
      {"Ch. \"Margaux\"", "\"Ch. \"\"Margaux\"\"\""},
      {"\"", "\"\"\"\""},
      {"a,b;c", "\"a,b;c\""},
      {"line\nbreak\r\nand CR\r", "\"line\nbreak\r\nand CR\r\""},
      {"  spaced\t", "\"  spaced\t\""},
      {"Ros\xE9 \x80", "\"Ros\xE9 \x80\""},
  };
  for (const Case& c : cases) {
    Cellar cellar;
    Bottle& bottle = cellar.addBottle();
    setText(cellar, bottle, TextField::Note, c.value);
    const std::string csv = exported(cellar);
    // The note is the last of the 18 columns: the quantity, which is written as 0 and not left
    // empty, then 16 empty cells, then the note.
    const std::string expected = "\"0\"" + emptyCells(16) + "," + c.cell + "\r\n";
    // Without this check a shorter output would make the unsigned subtraction below wrap around,
    // and substr would throw instead of reporting the value.
    ASSERT_GE(csv.size(), expected.size()) << c.value;
    EXPECT_EQ(csv.substr(csv.size() - expected.size()), expected) << c.value;
  }
}

// Texts are copied several bytes at a time: a quote or an accent must come
// out right wherever it falls in a text of any length, and so must two of
// them in the same few bytes, whatever follows the text.
TEST(CsvExport, QuotesAndAccentsAtEveryPosition) {
  struct Special {
    char byte;
    std::string_view inBytes;
    std::string_view inUtf8;
  };
  // Each special grows differently: a quote becomes two bytes in both encodings, \xE9 stays one
  // byte or becomes two, and \x80, the euro sign, becomes three in UTF-8.
  const Special specials[] = {
      {'"', "\"\"", "\"\""}, {'\xE9', "\xE9", "\xC3\xA9"}, {'\x80', "\x80", "\xE2\x82\xAC"}};
  for (const bool utf8 : {false, true}) {
    for (const Special& special : specials) {
      for (size_t length = 1; length <= 40; ++length) {
        for (size_t at = 0; at < length; ++at) {
          // The value `at` alone means a single special byte; the others add a direct neighbour
          // and one five bytes further. Lengths 1 to 40 give 820 positions, so with 3 distances, 3
          // specials and 2 encodings 14,760 cellars are exported.
          for (const size_t second : {at, at + 1, at + 5}) {
            std::string value(length, 'a');
            std::string cell;
            value[at] = special.byte;
            // A second position past the end is dropped, which leaves the text with its single
            // special byte.
            if (second < length) value[second] = special.byte;
            for (const char c : value) {
              cell += c == special.byte ? (utf8 ? special.inUtf8 : special.inBytes) : "a";
            }
            Cellar cellar;
            Bottle& bottle = cellar.addBottle();
            setText(cellar, bottle, TextField::Note, value);
            // Bytes after the text that a whole-word read sees and must not
            // take for the text's own.
            cellar.storeText(std::string(32, special.byte));
            const std::string expected = emptyCells(16) + ",\"" + cell + "\"\r\n";
            const std::vector<std::string> lines = rows(exported(cellar, French, utf8));
            ASSERT_EQ(lines.size(), 1u);
            // ASSERT ends the test at the first wrong text, which keeps one error from being
            // reported for thousands of combinations.
            ASSERT_EQ(lines[0], "\"0\"" + expected)
                << "length " << length << ", at " << at << ", " << second << (utf8 ? ", UTF-8" : "");
          }
        }
      }
    }
  }
}

// A cell as the export quotes it, written the slow way.
std::string quoted(std::string_view text, bool utf8) {
  std::string cell = "\"";
  for (const char c : text) {
    // The quote is doubled in both encodings. The cast in the next condition is needed where char
    // is signed: \xE9 would be -23 there and would not count as a high byte.
    if (c == '"') {
      cell += "\"\"";
    } else if (utf8 && static_cast<uint8_t>(c) >= 0x80) {
      // writeHighByteAsUtf8 fills the buffer and returns the number of bytes it wrote, which
      // append takes as its length; no terminator is needed.
      char character[4];
      cell.append(character, writeHighByteAsUtf8(character, static_cast<uint8_t>(c)));
    } else {
      cell += c;
    }
  }
  return cell + "\"";
}

// The fast line writer against the cells that spreadsheet files get, on
// random bottles: numbers and years of every width and both sides of the
// empty year, zero and other dates, texts of every length with quotes,
// accents, separators and line breaks anywhere, events of every count.
TEST(CsvExport, LinesAreTheQuotedCellsOfEveryBottle) {
  // The standard fixes the sequence of mt19937 for a given seed, and the plain remainder below
  // adds nothing that depends on the library, so a failing bottle number means the same bottle on
  // the next run.
  std::mt19937 random(20270102);
  const auto below = [&random](uint32_t n) { return static_cast<uint32_t>(random() % n); };
  const auto text = [&]() {
    // The many letters make long runs without a special byte likely, while the bytes at the end
    // still turn up often. Lengths go from 0 to 40.
    constexpr std::string_view kBytes = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"\xE9\x80\xFF,;\r\n ";
    std::string value(below(41), ' ');
    for (char& c : value) c = kBytes[below(static_cast<uint32_t>(kBytes.size()))];
    return value;
  };
  const int16_t years[] = {-32768, -1, 0, 99, 999, 1000, 1899, 1900, 1901, 2027, 9999, 10000, 32767};
  Cellar cellar;
  for (int i = 0; i < 400; ++i) {
    Bottle& bottle = cellar.addBottle();
    // All 256 values are drawn and the cast maps them onto -128 to 127; 200, for example, becomes
    // -56.
    bottle.quantity = static_cast<int8_t>(below(256));
    bottle.vintage = years[below(std::size(years))];
    bottle.drinkFrom = years[below(std::size(years))];
    bottle.drinkTo = static_cast<int16_t>(below(65536));
    // About a quarter of the dates are zero. The others are arbitrary 16-bit patterns, so days and
    // months outside the calendar occur too, and both writers must agree on them.
    bottle.purchaseDate = PackedDate(static_cast<uint16_t>(below(4) == 0 ? 0 : below(65536)));
    for (TextField field : kTextFields) setText(cellar, bottle, field, text());
    // A bottle gets 0 to 4 events, which leaves most rows to be padded up to the largest count.
    for (uint32_t e = below(5); e > 0; --e) {
      const auto date = static_cast<uint16_t>(below(3) == 0 ? 0 : below(65536));
      cellar.addEvent(PackedDate(date), cellar.storeText(text()));
    }
  }
  const uint32_t events = maxEventCount(cellar);
  for (const bool utf8 : {false, true}) {
    for (const char separator : {',', ';'}) {
      CsvExportOptions options;
      options.utf8 = utf8;
      options.separator = separator;
      std::string csv;
      exportCsv(cellar, options, csv);
      const auto line = [&](const std::vector<std::string>& cells) {
        std::string expected;
        for (const std::string& cell : cells) {
          // An empty `expected` marks the first cell. This works for empty cells too, because
          // quoted() returns at least the two quotes.
          if (!expected.empty()) expected += separator;
          expected += quoted(cell, utf8);
        }
        return expected + "\r\n";
      };
      std::string expected = utf8 ? "\xEF\xBB\xBF" : "";
      // The options above set no language, so this also expects French to be their default.
      expected += line(csvHeaderCells(cellar, French));
      size_t at = expected.size();
      ASSERT_EQ(csv.substr(0, at), expected) << "header, UTF-8 " << utf8 << ", '" << separator << "'";
      std::vector<std::string> cells;
      for (size_t b = 0; b < cellar.bottles().size(); ++b) {
        csvRowCells(cellar, cellar.bottles()[b], events, cells);
        const std::string row = line(cells);
        // Rows are compared at a running offset and not split by rows(), since the random texts
        // may hold a quote followed by CR LF.
        ASSERT_EQ(csv.substr(at, row.size()), row) << "bottle " << b << ", UTF-8 " << utf8 << ", '" << separator << "'";
        at += row.size();
      }
      // The offset must land exactly on the end: anything written after the last bottle would show
      // here.
      EXPECT_EQ(at, csv.size());
    }
  }
}

TEST(CsvExport, EventCells) {
  Cellar cellar;
  cellar.addBottle();
  // 0xC6EE is 14 + (7 << 5) + (99 << 9): day 14, month 7, and 99 years after 1900, hence
  // 14-07-1999.
  cellar.addEvent(PackedDate(0xC6EE), cellar.storeText("Ouverte"));
  // An empty date gives an empty cell, and the event still takes its pair and keeps its note.
  cellar.addEvent(PackedDate(), cellar.storeText("sans \"date\""));
  const std::string columns = "\"0\"" + emptyCells(17);
  const std::string twoEvents = columns + ",\"14-07-1999\",\"Ouverte\",\"\",\"sans \"\"date\"\"\"";
  EXPECT_EQ(rows(exported(cellar)), std::vector<std::string>{twoEvents + "\r\n"});

  // A bottle with more events widens every row; one without gets empty pairs.
  addBottleWithEvents(cellar, 4);
  addBottleWithEvents(cellar, 0);
  const std::vector<std::string> wide = rows(exported(cellar));
  ASSERT_EQ(wide.size(), 3u);
  // The widest bottle now has 4 events, so each row has 8 event cells. The first bottle fills 4 of
  // them and gets 4 empty ones.
  EXPECT_EQ(wide[0], twoEvents + emptyCells(4) + "\r\n");
  EXPECT_EQ(wide[2], columns + emptyCells(8) + "\r\n");

  // Fewer event cells than the bottle's events give only the first events.
  std::vector<std::string> cells = {"stale"};
  // The third argument is the number of event pairs to produce. One pair gives 18 + 2 cells, and
  // the old content of the vector must be gone.
  csvRowCells(cellar, cellar.bottles()[0], 1, cells);
  std::vector<std::string> expected(18, "");
  expected[0] = "0";
  expected.insert(expected.end(), {"14-07-1999", "Ouverte"});
  EXPECT_EQ(cells, expected);
  csvRowCells(cellar, cellar.bottles()[2], 2, cells);
  // Cutting back to 18 removes the pair of the first bottle. The other bottle also has quantity 0
  // and no texts, so the same first 18 cells fit it.
  expected.resize(18);
  expected.insert(expected.end(), {"", "", "", ""});
  EXPECT_EQ(cells, expected);
}

TEST(CsvExport, Utf8OutputTranscodesEveryCell) {
  Cellar cellar;
  Bottle& bottle = cellar.addBottle();
  setText(cellar, bottle, TextField::Appellation, "C\xF4te \"R\xF4tie\"");
  cellar.addEvent(PackedDate(0xC6EE), cellar.storeText("\x80 9"));
  const std::string columns = "\"0\",\"C\xC3\xB4te \"\"R\xC3\xB4tie\"\"\"" + emptyCells(16);
  const std::string utf8 = exported(cellar, French, true);
  EXPECT_EQ(utf8.substr(0, 3), "\xEF\xBB\xBF") << "the byte-order mark comes first";
  // The mark takes 3 bytes, so the header's first quote is at offset 3.
  EXPECT_EQ(utf8.substr(3, 12), "\"Quantite\",\"");
  EXPECT_EQ(rows(utf8), std::vector<std::string>{columns + ",\"14-07-1999\",\"\xE2\x82\xAC 9\"\r\n"});

  const std::string bytes = exported(cellar, French, false);
  EXPECT_EQ(bytes.substr(0, 11), "\"Quantite\",") << "no mark";
  EXPECT_EQ(rows(bytes), std::vector<std::string>{"\"0\",\"C\xF4te \"\"R\xF4tie\"\"\"" +
                                                  emptyCells(16) + ",\"14-07-1999\",\"\x80 9\"\r\n"});
}

}  // namespace
