// The rules every window follows around a conversion, once, as tables: the request, the replace question,
// the verdict, the messages in French and the run off the window's thread.
#include "app/window_model.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <string>
#include <vector>

#include "../foundation/scratch_folder.h"
#include "app/french_texts.h"
#include "app/message_text.h"
#include "app/run_verdict.h"
#include "front_end_stand_ins.h"
#include "window_thread.h"

namespace {

// Drives the window's model and its conversion worker without a window. WindowThread takes the
// place of the window's thread: a run works on a thread of its own and posts its reports, and the
// test's thread carries them out inside runUntil. Tests of a run therefore start it, call runUntil
// with a flag that the last callback sets, and only then check the results. The verdicts and
// message texts need no thread and are plain tables, while the replace question is tried on real
// files in a scratch folder.
void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

const std::string kHeader = "Quantite,Appelation\r\n";

TEST(WindowModel, TheRequestIsMadeFromTheSettingsAndTheButton) {
  RememberedSettings settings;
  settings.pdbPath = "cave.pdb";
  settings.csvPath = "cave.ods";
  settings.language = English;
  settings.utf8Csv = true;
  settings.csvSeparator = ';';
  WindowThread thread;
  // The false picks English for the window's own texts. It is separate from settings.language,
  // which goes into the request.
  WindowModel model(settings, false, thread.post());
  struct Case {
    Direction direction;
    const char* input;
    const char* output;
  };
  // The same two paths serve both directions; only their roles as input and output change places.
  for (const Case& c : {Case{Direction::CsvToPdb, "cave.ods", "cave.pdb"},
                        Case{Direction::PdbToCsv, "cave.pdb", "cave.ods"}}) {
    const ConversionRequest request = model.request(c.direction);
    EXPECT_EQ(request.direction, c.direction);
    EXPECT_EQ(request.inputPath, c.input);
    EXPECT_EQ(request.outputPath, c.output);
    EXPECT_EQ(request.language, English);
    EXPECT_TRUE(request.utf8Csv);
    EXPECT_EQ(request.csvSeparator, ';');
    // The output's name tells its format, as the command line's does.
    EXPECT_FALSE(request.outputFormat.has_value());
  }
  // What the user typed or chose is what the next request takes.
  model.setCsvPath("other.csv");
  // Semicolons are a yes or no in the window but a character in the request: false has to become a
  // comma, not just remove the semicolon.
  model.chooseLanguage(French);
  model.setSemicolons(false);
  model.setUtf8Csv(false);
  const ConversionRequest request = model.request(Direction::CsvToPdb);
  EXPECT_EQ(request.inputPath, "other.csv");
  EXPECT_EQ(request.language, French);
  EXPECT_EQ(request.csvSeparator, ',');
  EXPECT_FALSE(request.utf8Csv);
  EXPECT_EQ(model.settings().csvPath, "other.csv");
}

// Runs csv2pdb through the model's worker, on the test's thread as the window's.
ConversionResult runThrough(WindowModel& model, WindowThread& thread, Direction direction) {
  RecordingSink sink;
  ConversionResult got;
  bool ended = false;
  WindowModel::RunView view;
  view.sink = &sink;
  // These callbacks hold references to this function's locals, so it must not return before the
  // run has ended.
  view.ended = [&](const ConversionResult& result, const RunVerdict&) {
    got = result;
    ended = true;
  };
  EXPECT_TRUE(model.run(model.request(direction), view));
  // Without this the posted reports would never be carried out, and got would be returned as it
  // was created.
  thread.runUntil([&] { return ended; });
  return got;
}

TEST(WindowModel, AFileIsReplacedWithoutAskingOnlyWhileItIsAsThisWindowWroteIt) {
  ScratchFolder folder;
  const std::string csv = folder / "cave.csv";
  const std::string pdb = folder / "cave.pdb";
  writeFile(csv, kHeader + "1,Margaux\r\n");
  RememberedSettings settings;
  settings.csvPath = csv;
  settings.pdbPath = pdb;
  WindowThread thread;
  WindowModel model(settings, false, thread.post());
  const auto asks = [&] { return model.asksBeforeReplacing(model.request(Direction::CsvToPdb)); };

  EXPECT_FALSE(asks()) << "a new file";
  ASSERT_TRUE(runThrough(model, thread, Direction::CsvToPdb).written);
  EXPECT_FALSE(asks()) << "written by this window, unchanged";

  // The same size and time, but another file in its place.
  struct stat written {};
  ASSERT_EQ(stat(pdb.c_str(), &written), 0);
  // A filler of exactly the database's length, so the size can't give the exchange away.
  std::string bytes(static_cast<size_t>(written.st_size), 'x');
  // The old file is renamed, not deleted: while it exists, the file system can't give its inode
  // number to the new one, so the two files stay distinguishable.
  ASSERT_EQ(std::rename(pdb.c_str(), (folder / "old.pdb").c_str()), 0);
  writeFile(pdb, bytes);
  // Access and modification times are copied from the old file, so after this neither size nor
  // modification time tells the two apart and the model has to notice by something else.
  const timespec times[2] = {written.st_atim, written.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, pdb.c_str(), times, 0), 0);
  EXPECT_TRUE(asks()) << "another file by the same name";

  // Running again writes over the foreign file and makes it this window's own once more, the
  // starting point for the next check. The model's run itself doesn't ask; asking is left to its
  // caller.
  ASSERT_TRUE(runThrough(model, thread, Direction::CsvToPdb).written);
  EXPECT_FALSE(asks());
  // Changed since, the size kept: only its time tells.
  const timespec later[2] = {written.st_atim, {written.st_mtim.tv_sec + 5, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, pdb.c_str(), later, 0), 0);
  EXPECT_TRUE(asks()) << "written, then changed";

  // Never written by this window, even under another spelling of a written one.
  WindowModel fresh(settings, false, thread.post());
  // Same settings and same file, yet this model asks: what a window has written is known only to
  // the model that wrote it. The question names the file without its folder.
  EXPECT_TRUE(fresh.asksBeforeReplacing(fresh.request(Direction::CsvToPdb))) << "never written";
  EXPECT_EQ(fresh.replaceQuestion(fresh.request(Direction::CsvToPdb)), "cave.pdb already exists. Replace it?");
  WindowModel french(settings, true, thread.post());
  EXPECT_EQ(french.replaceQuestion(french.request(Direction::CsvToPdb)), "cave.pdb existe déjà. Le remplacer ?");
}

TEST(WindowModel, NoQuestionWhereTheRunWritesNothingItCouldLose) {
  ScratchFolder folder;
  writeFile(folder / "cave.csv", kHeader);
  WindowThread thread;
  struct Case {
    const char* label;
    std::string csv;
    std::string pdb;
  };
  // Some outputs here do exist, so existence alone must not bring up the question. In the third
  // row the empty path is derived as cave.pdb beside the input, and no such file is there yet.
  const Case cases[] = {
      {"no input named", "", folder / "cave.csv"},
      // The conversion refuses it, and says so.
      {"the output is the input", folder / "cave.csv", folder / "./cave.csv"},
      {"the derived output is missing", folder / "cave.csv", ""},
      {"a folder", folder / "cave.csv", folder.path()},
  };
  for (const Case& c : cases) {
    RememberedSettings settings;
    settings.csvPath = c.csv;
    settings.pdbPath = c.pdb;
    WindowModel model(settings, false, thread.post());
    EXPECT_FALSE(model.asksBeforeReplacing(model.request(Direction::CsvToPdb))) << c.label;
  }
}

TEST(RunVerdict, AnIncompleteRunNamesEachCountThereIs) {
  struct Case {
    const char* label;
    bool written;
    int leftOut;
    int valuesChanged;
    int cellsNotImported;
    Direction direction;
    RunVerdict::Kind kind;
    std::string box;
  };
  const std::string head = "Written, but not everything came through as it stood:\n";
  // The failed row has counts as well, and its box is still empty: a run that wrote nothing is
  // judged before its counts are looked at. What was left out is called rows when reading a table
  // and records when reading a database, so the direction changes the wording of the same number.
  const Case cases[] = {
      {"whole", true, 0, 0, 0, Direction::CsvToPdb, RunVerdict::Kind::Done, ""},
      {"failed", false, 3, 1, 2, Direction::CsvToPdb, RunVerdict::Kind::Failed, ""},
      {"rows", true, 2, 0, 0, Direction::CsvToPdb, RunVerdict::Kind::Incomplete,
       head + "Rows left out: 2\nSee the messages."},
      {"records", true, 4, 0, 0, Direction::PdbToCsv, RunVerdict::Kind::Incomplete,
       head + "Records left out: 4\nSee the messages."},
      {"values", true, 0, 3, 0, Direction::PdbToCsv, RunVerdict::Kind::Incomplete,
       head + "Values changed or left empty: 3\nSee the messages."},
      {"cells", true, 0, 0, 7, Direction::CsvToPdb, RunVerdict::Kind::Incomplete,
       head + "Cells of unknown or repeated columns not imported: 7\nSee the messages."},
      {"all three, in the log's order", true, 2, 1, 7, Direction::CsvToPdb, RunVerdict::Kind::Incomplete,
       head + "Values changed or left empty: 1\nRows left out: 2\n"
              "Cells of unknown or repeated columns not imported: 7\nSee the messages."},
  };
  for (const Case& c : cases) {
    ConversionResult result;
    result.written = c.written;
    result.leftOut = c.leftOut;
    result.valuesChanged = c.valuesChanged;
    result.cellsNotImported = c.cellsNotImported;
    const RunVerdict verdict = verdictOf(result, c.direction, false);
    EXPECT_EQ(verdict.kind, c.kind) << c.label;
    EXPECT_EQ(verdict.boxText, c.box) << c.label;
    // Ties the verdict to the exit status: a window calls a run incomplete exactly where the
    // command line would end with 3.
    EXPECT_EQ(verdict.kind == RunVerdict::Kind::Incomplete, result.exitStatus() == 3) << c.label;
  }
  ConversionResult result;
  result.written = true;
  result.leftOut = 2;
  result.cellsNotImported = 1;
  // The counts are the same lines that the box shows between its first and last sentence, and a
  // count of zero gets no line.
  EXPECT_EQ(verdictOf(result, Direction::CsvToPdb, false).counts,
            (std::vector<std::string>{"Rows left out: 2", "Cells of unknown or repeated columns not imported: 1"}));
  result.cellsNotImported = 0;
  EXPECT_EQ(verdictOf(result, Direction::CsvToPdb, true).boxText,
            "Écrit, mais tout n'est pas passé tel quel :\nLignes laissées de côté : 2\nVoir les messages.");
}

// An entry of kind with arguments of its pattern's types: 7 for each %d, "x" for each %s.
LogEntry sampleOf(Message kind) {
  LogEntry entry;
  entry.kind = kind;
  entry.severity = messageInfo(kind).severity;
  size_t numbers = 0;
  size_t texts = 0;
  // Fills the arguments in the order of the English pattern. A pattern must not ask for more
  // numbers or texts than the entry has room for, as the indexes are not checked.
  for (const char* p = messageInfo(kind).english; *p != '\0'; ++p) {
    // The check for the end keeps a % in last place from leading past the string. The step that
    // follows skips the character after the %, so the second half of a %% is not taken for the
    // start of another argument.
    if (p[0] != '%' || p[1] == '\0') continue;
    ++p;
    if (*p == 'd') entry.numbers[numbers++] = 7;
    if (*p == 's') {
      // Texts are numbered x0, x1 and so on, so each can be looked for by itself in the translated
      // sentence.
      entry.texts[texts] = "x" + std::to_string(texts);
      ++texts;
    }
  }
  return entry;
}

TEST(MessageText, EveryMessageHasItsFrenchTextWithEveryArgument) {
  for (const MessageInfo& info : kMessages) {
    const LogEntry entry = sampleOf(info.kind);
    const std::string english = messageText(entry, false);
    EXPECT_EQ(english, renderEnglish(entry)) << info.english;
    // Both checks are needed: a null here shows a missing translation, and the inequality below
    // shows a French text that merely repeats the English one.
    EXPECT_NE(frenchText("Message", info.english), nullptr) << "no French for " << info.english;
    const std::string french = messageText(entry, true);
    EXPECT_NE(french, english) << info.english;
    // Stopping at the first empty text is enough, because sampleOf fills them from the front
    // without gaps.
    for (size_t i = 0; i < kMaxMessageTexts && !entry.texts[i].empty(); ++i) {
      EXPECT_NE(french.find(entry.texts[i]), std::string::npos) << french;
    }
    // Compares where the first % stands in both texts. When neither has one, both searches give
    // npos and are equal; an argument left unfilled in French alone gives a position against npos.
    EXPECT_EQ(french.find("%"), english.find("%")) << "an argument left unfilled: " << french;
  }
}

TEST(MessageText, TheRecordOfAnImportedRowNamesItsRowAndTheSystemsReasonIsTranslated) {
  struct Case {
    LogEntry entry;
    bool french;
    std::string text;
  };
  // A row is the record plus one, as the header takes row 1: record 5 is row 6. The record has a
  // type of its own, which is how it is told from a plain 5 beside it, and the French sentence can
  // put it first though it comes second in the entry. A system reason without a translation is
  // kept as it is.
  const Case cases[] = {
      {makeLogEntry(Message::WrongValueCount, 3, Record{5}, 18), false,
       "There is 3 values for the records #5 (row 6) while waiting for 18"},
      // The number before it equals the record, and is left alone.
      {makeLogEntry(Message::WrongValueCount, 5, Record{5}, 18), true,
       "La fiche n° 5 (ligne 6) a 5 valeurs au lieu de 18"},
      // A PDB record is no row of a sheet.
      {makeLogEntry(Message::RecordCutShort, Record{5}), false, "The record #5 is cut short"},
      {makeLogEntry(Message::FileNotOpened, "/tmp/cave.csv", "No such file or directory"), true,
       "Impossible d'ouvrir /tmp/cave.csv : fichier ou dossier introuvable"},
      {makeLogEntry(Message::FileNotOpened, "/tmp/cave.csv", "Some rarer reason"), true,
       "Impossible d'ouvrir /tmp/cave.csv : Some rarer reason"},
      // A cell's bytes are the handheld's Windows-1252.
      {makeLogEntry(Message::ColumnNotFound, "Ann\xE9" "e"), false, "The column 'Année' can not be found. Ignoring."},
  };
  for (const Case& c : cases) EXPECT_EQ(messageText(c.entry, c.french), c.text);
}

TEST(ConversionWorker, ARunReportsOnTheWindowsThreadInOrderAndWaitsForItsBox) {
  WindowThread thread;
  const std::thread::id windowThread = std::this_thread::get_id();
  // Atomic because the window's thread sets it while the run's thread reads it.
  std::atomic<bool> boxSeen{false};
  ConversionWorker worker(thread.post(), [&](const ConversionRequest& request, Log& log, const ShowMessage& show) {
    EXPECT_NE(std::this_thread::get_id(), windowThread);
    log.clear();
    log.add(Message::CsvEmpty);
    request.progress(Progress{500, 1000});
    show(makeLogEntry(Message::CsvOpenFailed));
    // The box has been seen by the time show returns.
    EXPECT_TRUE(boxSeen);
    log.add(Message::PdbStored);
    ConversionResult result;
    result.written = true;
    return result;
  });
  RecordingSink sink;
  std::vector<std::string> events;
  // One set of receivers for the whole run. They refer to events, finished and sink, which have to
  // stay alive until runUntil has returned.
  ConversionWorker::Receivers receivers;
  receivers.sink = &sink;
  receivers.progress = [&](Progress p) { events.push_back("progress " + std::to_string(p.done)); };
  receivers.showMessage = [&](const LogEntry& entry) {
    EXPECT_EQ(std::this_thread::get_id(), windowThread);
    // The number of lines shows the order: at the box only CsvEmpty has reached the sink, since
    // PdbStored is logged after show returns, and both are there at the end.
    events.push_back("box " + renderEnglish(entry) + " after " + std::to_string(sink.lines.size()));
    boxSeen = true;
  };
  bool finished = false;
  receivers.finished = [&](const ConversionResult& result) {
    EXPECT_TRUE(result.written);
    events.push_back("finished after " + std::to_string(sink.lines.size()));
    finished = true;
  };
  ASSERT_TRUE(worker.start(ConversionRequest(), receivers));
  // No race here or in the next check: the run can't end before its box is shown, and that happens
  // only once this thread enters runUntil.
  EXPECT_TRUE(worker.running());
  EXPECT_FALSE(worker.start(ConversionRequest(), receivers)) << "a second run at once";
  thread.runUntil([&] { return finished; });
  EXPECT_FALSE(worker.running());
  // The clear asked for by the run reaches the sink too, and just once.
  EXPECT_EQ(sink.clears, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"progress 500", "box Can't open the CSV file after 1",
                                               "finished after 2"}));
}

TEST(ConversionWorker, AWorkerDestroyedWhileItsRunWaitsForABoxEndsAndReceivesNothingMore) {
  WindowThread thread;
  std::atomic<bool> asked{false};
  RecordingSink sink;
  bool received = false;
  {
    // The inner block ends the worker's life while its run is under way. This thread is then busy
    // in the destructor and can't show the box, so the destructor has to release the waiting run
    // itself, or both would wait forever.
    ConversionWorker worker(thread.post(), [&](const ConversionRequest&, Log& log, const ShowMessage& show) {
      asked = true;
      show(makeLogEntry(Message::CsvOpenFailed));
      log.add(Message::PdbStored);
      return ConversionResult();
    });
    ConversionWorker::Receivers receivers;
    receivers.sink = &sink;
    receivers.showMessage = [&](const LogEntry&) { received = true; };
    receivers.finished = [&](const ConversionResult&) { received = true; };
    // Waiting for asked makes sure that the run has really begun, so the worker is not destroyed
    // before there is anything to interrupt.
    ASSERT_TRUE(worker.start(ConversionRequest(), receivers));
    while (!asked) std::this_thread::yield();
  }
  // The tasks the run posted meanwhile find the worker gone.
  bool drained = false;
  // A marker posted behind the run's own tasks: once it has been carried out they have had their
  // turn, and the checks below can't pass just because a report was still waiting. This relies on
  // tasks being taken in the order they were posted.
  thread.post()([&] { drained = true; });
  thread.runUntil([&] { return drained; });
  EXPECT_FALSE(received);
  EXPECT_TRUE(sink.lines.empty());
}

TEST(WindowModel, ARunEndsWithItsVerdictItsDerivedPathAndWhatToOpen) {
  ScratchFolder folder;
  // The second row has one value where the header names two, so it is left out. That is the single
  // row behind the incomplete verdict.
  writeFile(folder / "cave.csv", kHeader + "1,Margaux\r\n2\r\n");
  RememberedSettings settings;
  // The database path stays empty on purpose: the run derives cave.pdb from the input and puts it
  // into the settings, where the second run finds its input.
  settings.csvPath = folder / "cave.csv";
  WindowThread thread;
  WindowModel model(settings, true, thread.post());
  RecordingSink sink;
  RunVerdict verdict;
  bool ended = false;
  WindowModel::RunView view;
  view.sink = &sink;
  view.ended = [&](const ConversionResult&, const RunVerdict& told) {
    verdict = told;
    ended = true;
  };
  ASSERT_TRUE(model.run(model.request(Direction::CsvToPdb), view));
  EXPECT_TRUE(model.running());
  thread.runUntil([&] { return ended; });
  EXPECT_EQ(verdict.kind, RunVerdict::Kind::Incomplete);
  EXPECT_NE(verdict.boxText.find("Lignes laissées de côté : 1"), std::string::npos) << verdict.boxText;
  EXPECT_EQ(model.settings().pdbPath, folder / "cave.pdb");
  // Only a table written can be opened.
  EXPECT_EQ(model.lastOutput(), "");

  model.setCsvPath(folder / "back.ods");
  // The view and its flag are used again; left true, the flag would let runUntil return before the
  // second run had ended.
  ended = false;
  ASSERT_TRUE(model.run(model.request(Direction::PdbToCsv), view));
  thread.runUntil([&] { return ended; });
  EXPECT_EQ(model.lastOutput(), folder / "back.ods");
  // French because the model was made with true, and worded for a spreadsheet because the last
  // output is an .ods file.
  EXPECT_EQ(model.openLabel(), "Ou&vrir le tableur");
}

}  // namespace
