// A full cellar through LibreOffice and Gnumeric both ways: our file, their re-save, and the same cells read back. Slow: `make slow-test`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "../foundation/scratch_folder.h"
#include "sheet_fixtures.h"
#include "spreadsheet/spreadsheet.h"

namespace {

using Texts = std::vector<std::vector<std::string>>;

// 32,767 bottles as the export writes them: accents, notes over several
// lines, most bottles with dated notes and one with 127.
Texts fullCellar() {
  // The one row made here is the heading; the bottles are appended after it.
  Texts rows(1);
  for (const char* name : {"Quantité", "Appellation", "Cru", "Type", "Millésime", "Contenance",
                           "Région", "A boire dès", "A boire jusqu'à", "Appréciation", "Classe",
                           "Producteur", "Cépage", "Date d'achat", "Lieu d'achat", "Prix",
                           "Casier", "Commentaire"}) {
    rows[0].emplace_back(name);
  }
  // With 18 fixed columns and 127 pairs the heading is 18 + 254 = 272 columns wide.
  for (int j = 0; j < 127; ++j) {
    rows[0].push_back("Date" + std::to_string(j));
    rows[0].push_back("Note" + std::to_string(j));
  }
  // The seed is fixed and the standard prescribes what mt19937 yields, so the cellar is the same
  // on every run and a failing row can be found again.
  std::mt19937 random(7);
  const char* const words[] = {"Château", "Côte", "fût", "élevé", "rosé", "très", "bien", "à",
                               "boire", "garde", "fruité", "tannins", "\"souple\"", "3/4", "007"};
  // All phrases draw from the one generator, so an extra draw anywhere changes every text after
  // it.
  const auto phrase = [&](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      // Separators go only between words, and about one in nine is a line break, so no phrase
      // begins or ends with a blank.
      if (i > 0) text += random() % 9 == 0 ? "\n" : " ";
      text += words[random() % std::size(words)];
    }
    return text;
  };
  for (int b = 0; b < 32767; ++b) {
    // Columns that are not filled below stay empty, and as later ones are filled, the gaps must
    // survive the re-save.
    std::vector<std::string> row(18);
    row[0] = std::to_string(b % 24);
    row[1] = phrase(3);
    row[4] = std::to_string(1950 + b % 70);
    row[6] = phrase(2);
    row[13] = "15-03-" + std::to_string(1990 + b % 30);
    // The price is text with a decimal comma: bottle 150 gets "150,50".
    row[15] = std::to_string(b % 200) + "," + std::to_string(b % 100);
    row[17] = phrase(1 + static_cast<int>(random() % 12));
    // Bottle 1000 fills all 127 pairs and so is as wide as the heading; the others get none to
    // three.
    const int events = b == 1000 ? 127 : static_cast<int>(random() % 4);
    for (int j = 0; j < events; ++j) {
      // The day runs from 1 to 28 and starts over, so pair 27 has day 28 and pair 28 has day 1.
      row.push_back(std::to_string(1 + j % 28) + "-06-2001");
      row.push_back(phrase(2));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

Texts readBack(const std::string& path) {
  std::vector<SheetRow> rows;
  std::string reason;
  // The string from readWholeFile lives until the end of this whole expression, so the view that
  // asBytes takes of it holds during the read.
  EXPECT_TRUE(readSpreadsheet(asBytes(readWholeFile(path)), rows, reason)) << path << ": " << reason;
  return textsOf(rows);
}

bool run(const std::string& command, const ScratchFolder& folder) {
  // Each run overwrites the log, so it has to be read before the next command.
  return std::system((command + " > " + folder.file("log") + " 2>&1").c_str()) == 0;
}

TEST(FullCellar, ComesBackFromLibreOfficeAndGnumericBothWays) {
  // A tool that was not found fails the test rather than skipping it.
  ASSERT_STRNE(SOFFICE_PATH, "") << "soffice not found: install libreoffice-calc-nogui";
  ASSERT_STRNE(SSCONVERT_PATH, "") << "ssconvert not found: install gnumeric";
  ScratchFolder folder;
  const Texts cellar = fullCellar();
  for (const SheetFormat format : {SheetFormat::Ods, SheetFormat::Xlsx}) {
    std::string bytes;
    ASSERT_TRUE(writeSpreadsheet(format, "Cave", cellar, bytes));
    writeWholeFile(folder.file(format == SheetFormat::Ods ? "ours.ods" : "ours.xlsx"), bytes);
  }
  ASSERT_TRUE(run(std::string(SOFFICE_PATH) + " -env:UserInstallation=file://" +
                      folder.file("profile") + " --headless --norestore --convert-to xlsx --outdir " +
                      folder.file("lo") + " " + folder.file("ours.ods"),
                  folder))
      << readWholeFile(folder.file("log"));
  // This shares the lo folder with the run before; the results differ in extension, so neither
  // overwrites the other.
  ASSERT_TRUE(run(std::string(SOFFICE_PATH) + " -env:UserInstallation=file://" +
                      folder.file("profile") + " --headless --norestore --convert-to ods --outdir " +
                      folder.file("lo") + " " + folder.file("ours.xlsx"),
                  folder))
      << readWholeFile(folder.file("log"));
  ASSERT_TRUE(run(std::string(SSCONVERT_PATH) + " " + folder.file("ours.xlsx") + " " +
                      folder.file("gnumeric.ods"),
                  folder))
      << readWholeFile(folder.file("log"));
  ASSERT_TRUE(run(std::string(SSCONVERT_PATH) + " " + folder.file("ours.ods") + " " +
                      folder.file("gnumeric.xlsx"),
                  folder))
      << readWholeFile(folder.file("log"));
  for (const char* resaved : {"lo/ours.xlsx", "lo/ours.ods", "gnumeric.ods", "gnumeric.xlsx"}) {
    SCOPED_TRACE(resaved);
    const Texts back = readBack(folder.file(resaved));
    ASSERT_EQ(back.size(), cellar.size());
    for (size_t r = 0; r < cellar.size(); ++r) {
      // This is a copy because empty cells at the end of a row are not expected back and get cut
      // off; empty cells in the middle stay.
      std::vector<std::string> expected = cellar[r];
      while (!expected.empty() && expected.back().empty()) expected.pop_back();
      // ASSERT stops at the first row that differs, as one fault could otherwise print thousands
      // of rows.
      ASSERT_EQ(back[r], expected) << "row " << r;
    }
  }
}

}  // namespace
