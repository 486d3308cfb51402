// The byte-buffer conversions over the file commands, until the core has its own.
#include "web/interim_conversions.h"

#include <sys/stat.h>

#include <cstdio>

#include "app/converter.h"
#include "app/front_end.h"

namespace {

// Fixed names on the memory file system; each conversion overwrites the input and removes the
// former output.
constexpr char kInput[] = "/input";
constexpr char kOutput[] = "/output";

// Stands in for the window: gives the converter its two paths, swapped according to the direction,
// and passes messages to the caller's log.
class Paths : public FrontEnd {
 public:
  Paths(bool toPdb, LogSink& sink) : toPdb_(toPdb), sink_(sink) {}
  void takeFromWindow(Converter& converter) override {
    converter.csvPath = TextString(toPdb_ ? kInput : kOutput);
    converter.pdbPath = TextString(toPdb_ ? kOutput : kInput);
  }
  void showMessage(const char* text) override { sink_.insertLineAtTop(text); }

 private:
  bool toPdb_;
  LogSink& sink_;
};

bool writeAll(const char* path, std::string_view bytes) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first in the condition so that the file is closed even after a short write; its
  // result counts because buffered bytes may fail only then.
  return std::fclose(file) == 0 && written;
}

// Appends, and leaves bytes as they are when the file cannot be opened.
void readAll(const char* path, std::string& bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return;
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
  std::fclose(file);
}

ConversionResult convert(bool toPdb, std::string_view input, const ConversionOptions& options,
                         Log& log, std::string& output) {
  umask(022);  // emscripten starts at 0777, which would give the output mode 000
  setLogSink(&log.sink);
  fillColumnNames();
  // Leaves no output of an earlier run to be taken for this one's.
  std::remove(kOutput);
  ConversionResult result;
  // succeeded is still false here, so the caller gets exit status 1.
  if (!writeAll(kInput, input)) return result;
  Paths paths(toPdb, log.sink);
  Converter converter(paths);
  converter.language = options.language;
  converter.utf8Output = options.utf8Csv;
  result.succeeded = toPdb ? converter.convertCsvToPdb() : converter.convertPdbToCsv();
  result.incomplete = converter.incomplete();
  result.leftOut = converter.leftOut;
  // output is touched only after success, so a failure leaves its former content.
  if (result.succeeded) readAll(kOutput, output);
  setLogSink(nullptr);
  return result;
}

}  // namespace

ConversionResult convertCsvBytesToPdb(std::string_view csv, const ConversionOptions& options, Log& log,
                                      std::string& pdb) {
  return convert(true, csv, options, log, pdb);
}

ConversionResult convertPdbBytesToCsv(std::string_view pdb, const ConversionOptions& options, Log& log,
                                      std::string& csv) {
  return convert(false, pdb, options, log, csv);
}
