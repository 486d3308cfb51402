// The page: takes one file into the core (csv2vinorel.js), runs the chosen conversion there, shows the log newest line first, offers the result.
'use strict';
(function () {
  var texts = {
    en: {
      lead: 'Converts a wine cellar between a CSV or spreadsheet file (.ods, .xlsx) and the handheld\'s PDB file, here in the browser: the file is not sent anywhere.',
      drop: 'Drop a CSV, spreadsheet or PDB file here, or click to choose one',
      language: 'CSV header',
      format: 'PDB -> CSV writes',
      separator: 'CSV separator',
      commas: 'Commas',
      semicolons: 'Semicolons',
      utf8: 'UTF-8 CSV',
      log: 'Messages',
      loading: 'Loading the converter…',
      pick: 'Choose a CSV file, a spreadsheet file or a PDB file.',
      isPdb: 'This is the handheld\'s cellar (a PDB file): PDB -> CSV makes a CSV file of it.',
      isCsv: 'This is taken for a CSV file: CSV -> PDB makes the handheld\'s cellar of it.',
      isSpreadsheet: 'This is a spreadsheet file (.ods or .xlsx): CSV -> PDB makes the handheld\'s cellar of it.',
      unreadable: 'The file could not be read.',
      done: 'Done in {took}: {name}.',
      incomplete: 'Done in {took}: {name}, but not everything came through as it stood: {counts} (see the messages).',
      incompleteOther: 'Done in {took}: {name}, but not everything came through as it stood (see the messages).',
      failed: 'The conversion failed (see the messages); nothing was written.',
      download: 'Download {name}'
    },
    fr: {
      lead: 'Convertit une cave entre un fichier CSV ou un tableur (.ods, .xlsx) et le fichier PDB de l\'agenda, ici dans le navigateur : le fichier n\'est envoyé nulle part.',
      drop: 'Déposez ici un fichier CSV, un tableur ou un fichier PDB, ou cliquez pour en choisir un',
      language: 'En-tête CSV',
      format: 'PDB -> CSV écrit',
      separator: 'Séparateur CSV',
      commas: 'Virgules',
      semicolons: 'Points-virgules',
      utf8: 'CSV en UTF-8',
      log: 'Messages',
      loading: 'Chargement du convertisseur…',
      pick: 'Choisissez un fichier CSV, un tableur ou un fichier PDB.',
      isPdb: 'C\'est la cave de l\'agenda (un fichier PDB) : PDB -> CSV en fait un fichier CSV.',
      isCsv: 'Ce fichier est pris pour un fichier CSV : CSV -> PDB en fait la cave de l\'agenda.',
      isSpreadsheet: 'C\'est un fichier de tableur (.ods ou .xlsx) : CSV -> PDB en fait la cave de l\'agenda.',
      unreadable: 'Le fichier n\'a pas pu être lu.',
      done: 'Terminé en {took} : {name}.',
      incomplete: 'Terminé en {took} : {name}, mais tout n\'est pas passé tel quel : {counts} (voir les messages).',
      incompleteOther: 'Terminé en {took} : {name}, mais tout n\'est pas passé tel quel (voir les messages).',
      failed: 'La conversion a échoué (voir les messages) ; rien n\'a été écrit.',
      download: 'Télécharger {name}'
    }
  };
  var pageLanguage = /^fr\b/i.test(navigator.language || '') ? 'fr' : 'en';
  var text = texts[pageLanguage];
  var severities = ['information', 'warning', 'error'];

  var fileInput = document.getElementById('file');
  var drop = document.getElementById('drop');
  var fileName = document.getElementById('file-name');
  var language = document.getElementById('lang');
  var format = document.getElementById('format');
  var separator = document.getElementById('separator');
  var utf8 = document.getElementById('utf8');
  var toPdb = document.getElementById('to-pdb');
  var toCsv = document.getElementById('to-csv');
  var statusLine = document.getElementById('status');
  var download = document.getElementById('download');
  var log = document.getElementById('log');

  var converter = null;
  var chosen = null;  // {name, kind}; its bytes are in the core
  var downloadUrl = null;

  document.documentElement.lang = pageLanguage;
  Array.prototype.forEach.call(document.querySelectorAll('[data-text]'), function (element) {
    element.textContent = text[element.getAttribute('data-text')];
  });

  // The header language, separator and UTF-8 start as the window's do (French,
  // commas, off), the format as CSV, then as the user last left them. Storage may be refused (a private window, a
  // browser's setting): the page then works without it.
  var settingsKey = 'csv2vinorel.settings';
  function loadSettings() {
    try {
      var saved = JSON.parse(window.localStorage.getItem(settingsKey) || '{}');
      if (saved.language === 'fr' || saved.language === 'en') language.value = saved.language;
      if (saved.format === 'csv' || saved.format === 'ods' || saved.format === 'xlsx') format.value = saved.format;
      if (saved.separator === ',' || saved.separator === ';') separator.value = saved.separator;
      if (typeof saved.utf8 === 'boolean') utf8.checked = saved.utf8;
    } catch (ignored) { /* the defaults stay */ }
  }
  function saveSettings() {
    try {
      window.localStorage.setItem(settingsKey, JSON.stringify({ language: language.value, format: format.value,
        separator: separator.value, utf8: utf8.checked }));
    } catch (ignored) { /* not remembered */ }
  }
  // The separator and UTF-8 are a CSV file's: a spreadsheet file has neither.
  function showCsvOptions() {
    separator.disabled = format.value !== 'csv';
    utf8.disabled = format.value !== 'csv';
  }
  language.value = 'fr';
  format.value = 'csv';
  separator.value = ',';
  utf8.checked = false;
  loadSettings();
  showCsvOptions();
  [language, format, separator, utf8].forEach(function (control) {
    control.addEventListener('change', function () {
      showCsvOptions();
      saveSettings();
    });
  });

  function fill(pattern, values) {
    return pattern.replace(/\{(\w+)\}/g, function (all, key) { return values[key]; });
  }

  function showStatus(message, kind) {
    statusLine.textContent = message;
    statusLine.className = 'status' + (kind ? ' ' + kind : '');
  }

  function startsWith(bytes, offset, mark) {
    if (bytes.length < offset + mark.length) return false;
    return mark.every(function (byte, i) { return bytes[offset + i] === byte; });
  }

  // Told by content, as the core tells them: a Palm database of the handheld's
  // cellar has type BOTL and creator VNRL at offset 60; .ods and .xlsx files
  // are zip archives.
  function kindOf(bytes) {
    if (startsWith(bytes, 60, [0x42, 0x4F, 0x54, 0x4C, 0x56, 0x4E, 0x52, 0x4C])) return 'pdb';
    if (startsWith(bytes, 0, [0x50, 0x4B, 0x03, 0x04])) return 'spreadsheet';
    return 'csv';
  }

  // As the window and the command line derive it: cellar.csv gives
  // cellar.pdb, cellar.pdb gives cellar.txt, or cellar.ods or cellar.xlsx.
  var written = {
    pdb: { extension: '.pdb', type: 'application/vnd.palm' },
    csv: { extension: '.txt', type: 'text/csv' },
    ods: { extension: '.ods', type: 'application/vnd.oasis.opendocument.spreadsheet' },
    xlsx: { extension: '.xlsx', type: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' }
  };
  function outputName(name, output) {
    var dot = name.lastIndexOf('.');
    var stem = dot > 0 ? name.slice(0, dot) : name;
    return stem + written[output].extension;
  }

  function showEntry(entry) {
    var item = document.createElement('li');
    // The line's time, "HH:MM:SS: ", then the message.
    // The message as the core renders it in the page's language, as the windows show it.
    item.textContent = entry.line.slice(0, 10) + entry.text;
    item.className = severities[entry.severity] || '';
    if (entry.row > 0) item.setAttribute('data-row', String(entry.row));
    log.insertBefore(item, log.firstChild);
  }

  function updateButtons() {
    var ready = converter !== null && chosen !== null;
    toPdb.disabled = !ready;
    toCsv.disabled = !ready;
    toPdb.classList.toggle('suggested', ready && chosen.kind !== 'pdb');
    toCsv.classList.toggle('suggested', ready && chosen.kind === 'pdb');
  }

  function clearResult() {
    if (downloadUrl !== null) URL.revokeObjectURL(downloadUrl);
    downloadUrl = null;
    download.hidden = true;
    download.removeAttribute('href');
    log.textContent = '';
    log.removeAttribute('data-status');
  }

  // The file goes straight into the core, piece by piece: the page keeps no
  // copy of it. A file picked while another is read wins.
  var reading = 0;
  var waiting = null;  // a file picked before the core was loaded
  function take(file) {
    if (!file) return;
    var mine = ++reading;
    clearResult();
    chosen = null;
    fileName.textContent = file.name;
    updateButtons();
    if (converter === null) {
      waiting = file;
      return;
    }
    converter.readFile(file).then(function (head) {
      if (mine !== reading) return;
      chosen = { name: file.name, kind: kindOf(head) };
      var told = { pdb: text.isPdb, csv: text.isCsv, spreadsheet: text.isSpreadsheet };
      showStatus(told[chosen.kind], '');
      updateButtons();
    }, function () {
      if (mine !== reading) return;
      showStatus(text.unreadable, 'failed');
    });
  }

  function run(direction) {
    if (converter === null || chosen === null) return;
    clearResult();
    var started = performance.now();
    var output = direction === 'csv2pdb' ? 'pdb' : format.value;
    // The output comes out of the core as a Blob, piece by piece as it is made.
    var result = converter.convert({ direction: direction, language: language.value, utf8: utf8.checked,
                                     separator: separator.value, format: format.value,
                                     french: pageLanguage === 'fr' }, written[output].type);
    result.entries.forEach(showEntry);
    log.setAttribute('data-status', String(result.exitStatus));
    if (result.output === null) {
      showStatus(text.failed, 'failed');
      return;
    }
    var name = outputName(chosen.name, output);
    downloadUrl = URL.createObjectURL(result.output);
    download.href = downloadUrl;
    download.download = name;
    download.textContent = fill(text.download, { name: name });
    download.hidden = false;
    var ms = performance.now() - started;
    statusLine.setAttribute('data-ms', String(Math.round(ms)));
    var took = ms < 1000 ? Math.max(1, Math.round(ms)) + ' ms' : (ms / 1000).toFixed(1) + ' s';
    // An incomplete run names its counts, as the windows' box does.
    var told = result.exitStatus === 0 ? text.done : result.counts.length > 0 ? text.incomplete : text.incompleteOther;
    showStatus(fill(told, { took: took, name: name, counts: result.counts.join('; ') }),
               result.exitStatus === 0 ? 'ok' : 'incomplete');
    download.click();
  }

  fileInput.addEventListener('change', function () { take(fileInput.files[0]); });
  ['dragenter', 'dragover'].forEach(function (type) {
    document.addEventListener(type, function (event) {
      event.preventDefault();
      drop.classList.add('over');
    });
  });
  ['dragleave', 'drop'].forEach(function (type) {
    document.addEventListener(type, function () { drop.classList.remove('over'); });
  });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    if (event.dataTransfer && event.dataTransfer.files.length > 0) take(event.dataTransfer.files[0]);
  });
  toPdb.addEventListener('click', function () { run('csv2pdb'); });
  toCsv.addEventListener('click', function () { run('pdb2csv'); });

  showStatus(text.loading, '');
  Csv2Vinorel().then(function (module) {
    converter = module;
    document.body.setAttribute('data-ready', 'true');
    showStatus(text.pick, '');
    updateButtons();
    if (waiting !== null) take(waiting);
  });
})();
