// The core's conversions for the page (web_conversions.cpp):
// Module.readFile(blob): a Promise of the file's first bytes, once the whole file is in the core,
//   read piece by piece; rejected when the file could not be read.
// Module.setInput(bytes): the same from a Uint8Array, at once.
// Module.convert(options): one conversion of that file; options {direction: 'csv2pdb'|'pdb2csv',
//   language: 'fr'|'en', utf8: bool, separator: ','|';', format: 'csv'|'ods'|'xlsx'}; returns
//   {exitStatus, output: a Uint8Array over the core's memory (empty unless written), valid until
//   the next call into the core, entries: [{line, pattern, arguments, severity, row}, oldest
//   first], log: [English lines, oldest first]}: severity 0 information, 1 warning, 2 error;
//   row the sheet's row of an imported record, or 0.
// A file read into the core; a read started later takes the room, and this one stops.
var fileReads = 0;
Module['readFile'] = function (blob) {
  var mine = ++fileReads;
  Module['makeInputRoom'](blob.size);
  var offset = 0;
  var reader = blob.stream().getReader();
  function step(piece) {
    if (mine !== fileReads) {
      reader.cancel();
      throw new Error('another file was picked');
    }
    if (piece.done) {
      if (offset !== blob.size) throw new Error('the file changed while it was read');
      return Module['inputView']().slice(0, 68);
    }
    if (offset + piece.value.length > blob.size) throw new Error('the file grew while it was read');
    Module['inputView']().set(piece.value, offset);
    offset += piece.value.length;
    return reader.read().then(step);
  }
  return reader.read().then(step);
};

Module['setInput'] = function (bytes) {
  ++fileReads;
  Module['makeInputRoom'](bytes.length);
  Module['inputView']().set(bytes);
};

Module['convert'] = function (options) {
  var result = Module['convertInput'](options);
  result.log = result.entries.map(function (entry) { return entry.line; });
  return result;
};
