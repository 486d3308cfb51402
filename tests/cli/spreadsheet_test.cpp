// Real spreadsheets in the loop: LibreOffice and Gnumeric open, re-save and make the files the converter reads back.
#include <gtest/gtest.h>

#include <string>

#include "cli_runner.h"

namespace {

using cli::Lines;
using cli::readFile;
using cli::runCli;
using cli::writeFile;

const std::string kSample = std::string(TEST_DATA_DIR) + "/../../examples/cellar.pdb";

// LibreOffice with a profile of its own, so that no user's settings count.
cli::Result libreOffice(const cli::ScratchFolder& folder, const Lines& args, const char* locale = "C.UTF-8") {
  cli::Options options;
  options.environment = {{"HOME", folder.path().c_str()}, {"DISPLAY", nullptr}, {"LC_ALL", locale}};
  Lines all = {"120", "soffice", "-env:UserInstallation=file://" + folder.path() + "/profile",
               "--headless"};
  all.insert(all.end(), args.begin(), args.end());
  return cli::runProgram("timeout", all, options);
}

cli::Result gnumeric(const cli::ScratchFolder& folder, const Lines& args) {
  cli::Options options;
  options.environment = {{"HOME", folder.path().c_str()}, {"DISPLAY", nullptr}, {"LC_ALL", "C.UTF-8"}};
  Lines all = {"120", "ssconvert"};
  all.insert(all.end(), args.begin(), args.end());
  return cli::runProgram("timeout", all, options);
}

// The database's CSV export with every CR LF as LF: spreadsheets know one
// kind of line break inside a cell.
std::string exportedWithLineFeeds(const std::string& pdb, const cli::ScratchFolder& folder) {
  const std::string csv = folder / "reference.txt";
  EXPECT_EQ(runCli({"pdb2csv", pdb, csv}).exitCode, 0);
  std::string text = readFile(csv);
  std::string lines;
  for (size_t i = 0; i < text.size(); ++i) {
    // Row ends are CR LF after a closing quote; inside a cell, a CR LF is a line break.
    if (text.compare(i, 2, "\r\n") == 0 && i > 0 && text[i - 1] != '"') continue;
    lines.push_back(text[i]);
  }
  return lines;
}

std::string exported(const std::string& pdb, const cli::ScratchFolder& folder) {
  const std::string csv = folder / "exported.txt";
  EXPECT_EQ(runCli({"pdb2csv", pdb, csv}).exitCode, 0);
  return readFile(csv);
}

// The trip the issue of spreadsheets is about: our file, the spreadsheet's
// re-save, and back, for the sample cellar and one full of traps ("89 €",
// "3/4", "007", "=2 bouteilles offertes", quotes, line breaks, accents).
TEST(Spreadsheets, ReSavedByLibreOfficeAndGnumericTheyGiveBackTheDatabase) {
  cli::ScratchFolder folder;
  ASSERT_EQ(runCli({"csv2pdb", TEST_DATA_DIR "/spreadsheet_traps.csv", folder / "traps.pdb"}).exitCode, 0);
  struct Trip {
    const char* ours;
    const char* spreadsheet;
    const char* resaved;
  };
  const Trip trips[] = {{"ods", "libreoffice", "ods"},
                        {"ods", "libreoffice", "xlsx"},
                        {"xlsx", "gnumeric", "xlsx"},
                        {"xlsx", "gnumeric", "ods"}};
  for (const std::string& cellar : {folder / "traps.pdb", kSample}) {
    for (const Trip& trip : trips) {
      // Gnumeric writes the sample's carriage return into the .ods as it
      // stands, where OpenDocument reads it as a space.
      if (cellar == kSample && std::string(trip.spreadsheet) == "gnumeric" &&
          std::string(trip.resaved) == "ods") {
        continue;
      }
      const std::string label = cellar + " " + trip.ours + " -> " + trip.spreadsheet + " -> " + trip.resaved;
      cli::ScratchFolder work;
      const std::string ours = work / (std::string("ours.") + trip.ours);
      // The sample's CR LF note comes back from .ods with LF alone, which the export tells.
      const int told = cellar == kSample && std::string(trip.ours) == "ods" ? 3 : 0;
      ASSERT_EQ(runCli({"pdb2csv", cellar, ours}).exitCode, told) << label;
      ASSERT_EQ(readFile(ours).compare(0, 4, "PK\x03\x04"), 0) << label;
      const std::string resaved = work / (std::string("resaved.") + trip.resaved);
      if (std::string(trip.spreadsheet) == "libreoffice") {
        const cli::Result run =
            libreOffice(work, {"--convert-to", trip.resaved, "--outdir", work / "out", ours});
        ASSERT_EQ(run.exitCode, 0) << label << run.err;
        ASSERT_EQ(std::rename((work / (std::string("out/ours.") + trip.resaved)).c_str(), resaved.c_str()), 0)
            << label;
      } else {
        const cli::Result run = gnumeric(work, {ours, resaved});
        ASSERT_EQ(run.exitCode, 0) << label << run.err;
      }
      ASSERT_NE(readFile(resaved), readFile(ours)) << label << ": the spreadsheet wrote its own file";

      const cli::Result back = runCli({"csv2pdb", resaved, work / "back.pdb"});
      EXPECT_EQ(back.exitCode, 0) << label;
      EXPECT_EQ(back.messages.back(), "OK, that's done.") << label;
      // Spreadsheets keep no carriage return in a cell: the sample's CR LF
      // notes come back with LF. Everything else comes back byte for byte.
      EXPECT_EQ(exported(work / "back.pdb", work), exportedWithLineFeeds(cellar, work)) << label;
      if (cellar != kSample) {
        EXPECT_EQ(readFile(work / "back.pdb"), readFile(cellar)) << label;
      }
    }
  }
}

// A sheet the spreadsheet made itself, from a CSV file, holds numbers and
// dates, not texts: they come in with the right values.
TEST(Spreadsheets, MadeByLibreOfficeFromACsvFileTheyImportTheirTypedCells) {
  cli::ScratchFolder folder;
  writeFile(folder / "typed.csv",
            "Quantity,Appelation,Vintage,Purchase,Price,Note\n"
            "6,Pauillac,1998,1998-12-25,14.5,first\n"
            "12,Chablis,2015,2013-02-01,9,second\n");
  for (const char* format : {"xlsx", "ods"}) {
    const cli::Result run = libreOffice(folder, {"--convert-to", format, "--outdir", folder / "out", folder / "typed.csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string sheet = folder / (std::string("out/typed.") + format);
    const cli::Result toPdb = runCli({"csv2pdb", sheet, folder / "typed.pdb"});
    EXPECT_EQ(toPdb.exitCode, 0) << format;
    ASSERT_EQ(runCli({"pdb2csv", "--lang", "en", folder / "typed.pdb", folder / "typed.txt"}).exitCode, 0);
    const std::string csv = readFile(folder / "typed.txt");
    EXPECT_NE(csv.find("\"6\",\"Pauillac\",\"\",\"\",\"1998\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"25-12-1998\",\"\",\"14.5\",\"\",\"first\""),
              std::string::npos)
        << format << "\n" << csv;
    EXPECT_NE(csv.find("\"12\",\"Chablis\",\"\",\"\",\"2015\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"01-02-2013\",\"\",\"9\",\"\",\"second\""),
              std::string::npos)
        << format << "\n" << csv;
  }
}

// A French user's trip through CSV: export, LibreOffice in fr_FR with its
// default CSV filter, and back. Every bottle, text and date of the sample
// comes back (the traps file shows what CSV can't carry: "007" becomes 7 and
// "=2 bouteilles" a formula; spreadsheet files are for those).
TEST(Spreadsheets, LibreOfficeInFrenchKeepsEveryBottleOfTheCsvFile) {
  cli::ScratchFolder folder;
  for (const std::string& pdb : {kSample}) {
    ASSERT_EQ(runCli({"pdb2csv", "--utf8", pdb, folder / "export.csv"}).exitCode, 0);
    const cli::Result run = libreOffice(
        folder, {"--convert-to", "csv", "--outdir", folder / "out", folder / "export.csv"}, "fr_FR.UTF-8");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_NE(readFile(folder / "out/export.csv"), readFile(folder / "export.csv"));
    const cli::Result back = runCli({"csv2pdb", folder / "out/export.csv", folder / "back.pdb"});
    EXPECT_EQ(back.exitCode, 0) << pdb;
    EXPECT_EQ(exported(folder / "back.pdb", folder), exportedWithLineFeeds(pdb, folder)) << pdb;
  }
}

}  // namespace
