// The conversions on bytes, which the window, the command line and the web page all run.
#include "conversions.h"

#include "foundation/byte_output.h"
#include "foundation/log.h"
#include "formats/csv_export.h"
#include "formats/csv_import.h"
#include "formats/pdb_file.h"
#include "model/cellar.h"

// Turns CSV or spreadsheet bytes into a handheld database and back, with a Cellar in between: one
// side's reader fills it, the other side's writer empties it into a ByteOutput. The string
// overloads wrap their arguments and pass them to the SharedBytes ones, which do the work. The
// convert functions add the success lines that the make functions leave out, so a caller that
// stores the output itself logs those only after storing.
ConversionResult makePdbFromCsv(std::string_view csv, const ConversionOptions& options, Log& log,
                                std::string& pdb) {
  ByteOutput output(pdb);
  return makePdbFromCsv(SharedBytes::copyOf(csv), options, log, output);
}

// Copies the input once, since the reader takes SharedBytes and a string_view owns nothing; the
// bytes made go into the caller's string.
ConversionResult makeCsvFromPdb(std::string_view pdb, const ConversionOptions& options, Log& log,
                                std::string& csv) {
  ByteOutput output(csv);
  return makeCsvFromPdb(SharedBytes::copyOf(pdb), options, log, output);
}

ConversionResult makePdbFromCsv(const SharedBytes& csv, const ConversionOptions& options, Log& log,
                                ByteOutput& pdb) {
  ConversionResult result;
  Cellar cellar;
  CsvImportReport report;
  // The content decides between the two importers, so a spreadsheet under a .csv name is still
  // read as one. Both fill the same cellar and report.
  const bool imported = looksLikeSpreadsheet(csv.view())
                            ? importSpreadsheet(csv.view(), options.language, cellar, log, report)
                            : importCsv(csv, options.language, cellar, log, report);
  // A default result has succeeded false and zero counts, so a failed run tells nothing of rows
  // left out.
  if (!imported) return result;
  if (!writePdb(cellar, log, pdb)) return result;
  result.succeeded = true;
  result.bottles = report.bottlesRead;
  result.leftOut = report.rowsLeftOut;
  result.valuesChanged = report.valuesChanged;
  return result;
}

ConversionResult makeCsvFromPdb(const SharedBytes& pdb, const ConversionOptions& options, Log& log,
                                ByteOutput& csv) {
  ConversionResult result;
  Cellar cellar;
  PdbReadReport report;
  if (!readPdb(pdb, cellar, log, report)) {
    log.add(Message::PdbReadFailed);
    return result;
  }
  // Counted before the first failure return below, so the caller learns the number even then: 2
  // cut, 1 skipped and 0 damaged records give 3.
  result.leftOut = report.cutRecords + report.skippedRecords + report.damagedRecords;
  // Records were there but none could be read: an empty file would pass for
  // an empty cellar.
  if (cellar.bottles().empty() && result.leftOut > 0) {
    log.add(Message::NoPdbRecordRead);
    return result;
  }
  // The spreadsheet writer can fail and can change values, which it notes in the result; the CSV
  // branch does neither and leaves valuesChanged false.
  if (options.outputFormat != CellarFormat::Csv) {
    if (!exportSpreadsheet(cellar, options.outputFormat, options.language, log, csv,
                           result.valuesChanged)) {
      return result;
    }
  } else {
    CsvExportOptions exportOptions;
    exportOptions.language = options.language;
    exportOptions.utf8 = options.utf8Csv;
    exportOptions.separator = options.csvSeparator;
    exportCsv(cellar, exportOptions, csv);
  }
  result.succeeded = true;
  result.written = options.outputFormat;
  result.bottles = static_cast<int32_t>(cellar.bottles().size());
  return result;
}

void logPdbStored(const ConversionResult&, Log& log) { log.add(Message::PdbStored); }

// Takes the result for its format and bottle count, so it must come from the run whose output was
// stored.
void logCsvStored(const ConversionResult& result, Log& log) {
  log.add(result.written == CellarFormat::Csv ? Message::CsvBottlesWritten
                                              : Message::SheetBottlesWritten,
          result.bottles);
  log.add(Message::CsvStored);
}

ConversionResult convertCsvBytesToPdb(std::string_view csv, const ConversionOptions& options,
                                      Log& log, std::string& pdb) {
  const ConversionResult result = makePdbFromCsv(csv, options, log, pdb);
  if (result.succeeded) logPdbStored(result, log);
  return result;
}

ConversionResult convertPdbBytesToCsv(std::string_view pdb, const ConversionOptions& options,
                                      Log& log, std::string& csv) {
  const ConversionResult result = makeCsvFromPdb(pdb, options, log, csv);
  if (result.succeeded) logCsvStored(result, log);
  return result;
}
