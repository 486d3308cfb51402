// Module.convert(direction, bytes, options): one conversion of the page's bytes, run by the wasm core.
// direction 'csv2pdb' or 'pdb2csv'; options {language: 'fr'|'en', utf8: bool};
// returns {exitStatus, output: Uint8Array (empty unless it succeeded), log: [English lines, oldest
// first], entries: [{line, pattern, arguments, severity, row}, oldest first]}: severity 0 information,
// 1 warning, 2 error; row the sheet's row of an imported record, or 0.
Module['convert'] = function (direction, bytes, options) {
  var input = _malloc(Math.max(bytes.length, 1));
  HEAPU8.set(bytes, input);
  var exitStatus = _csv2vinorel_convert(direction === 'csv2pdb' ? 1 : 0, input, bytes.length,
                                        options.language === 'en' ? 1 : 0, options.utf8 ? 1 : 0);
  _free(input);
  // The heap may have grown during the call: HEAPU8 is read afresh.
  var output = HEAPU8.slice(_csv2vinorel_output(), _csv2vinorel_output() + _csv2vinorel_output_size());
  var logBytes = HEAPU8.subarray(_csv2vinorel_log(), _csv2vinorel_log() + _csv2vinorel_log_size());
  var lines = new TextDecoder('utf-8').decode(logBytes).split('\n');
  lines.pop();
  var entries = lines.map(function (line) { return JSON.parse(line); });
  return { exitStatus: exitStatus, output: output, entries: entries,
           log: entries.map(function (entry) { return entry.line; }) };
};
